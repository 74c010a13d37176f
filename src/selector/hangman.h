// The tagline guessing game of Alt-G: a tagline with its letters hidden, guessed a letter at a time against a gallows
// of seven stages.
#pragma once

#include <cstddef>
#include <string_view>

#include "records/tagline_list.h"
#include "sound/tune_player.h"
#include "textui/dialogs.h"

namespace wrf {

inline constexpr int kHangmanMisses = 7;
inline constexpr std::string_view kHangmanLostTune =
    "MLO2T35L64CDD#FGD#L32GL64F#DL32F#L64FC#L32FL64CDD#FGD#GO3CO2A#GD#GL32A#";
inline constexpr std::string_view kHangmanWonTune = "T190MNO2L8G.L16GL4GDL8B.L16BL4BGL8GBO3L4DDL8CO2BL2AL8";

// Entry `index` (1-based) can be the secret: a Normal entry shorter than 77
// characters whose next entry, if any, is Normal too.
bool QualifiesForHangman(const TaglineList& list, std::size_t index);

// Plays one game with a tagline that qualifies, chosen at random; the error
// box when the list has none. Changes neither the list nor the message.
void StartHangman(const TaglineList& list, Dialogs& dialogs, const SoundDevices& sound);

// One game in its own window; returns when it is won, lost or left with Esc.
void PlayHangman(std::string_view secret, Dialogs& dialogs, const SoundDevices& sound);

}  // namespace wrf
