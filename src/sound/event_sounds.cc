// The sounds of the five events (error, comment, save, read, help): the configured voice file, then the configured
// tune.
#include "sound/event_sounds.h"

namespace wrf {

void PlayEventSound(SoundEvent event, const Settings& settings, VoicePlayer& voice, const SoundDevices& devices) {
  const auto slot = static_cast<std::size_t>(event);  // SoundEvent and the settings' slots share one order
  voice.PlayVoiceFile(settings.vocFiles[slot]);
  PlayTune(settings.tunes[slot], devices);
}

}  // namespace wrf
