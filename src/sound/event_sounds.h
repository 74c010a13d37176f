// The sounds of the five events (error, comment, save, read, help): the configured voice file, then the configured
// tune.
#pragma once

#include "records/settings.h"
#include "records/ui.h"
#include "sound/tune_player.h"
#include "sound/voice_player.h"

namespace wrf {

// Either part is silent when its setting is empty. A quiet run never calls this.
void PlayEventSound(SoundEvent event, const Settings& settings, VoicePlayer& voice, const SoundDevices& devices);

}  // namespace wrf
