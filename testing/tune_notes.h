// The note of the divisor table that a captured tone sounds, for the tests of tunes.
#pragma once

#include "sound/tune_player.h"

namespace wrf::testing {

inline constexpr int kNoNote = -1;

// The table index of the note that sounds at `hertz`; kNoNote for silence or any other tone.
inline int NoteOf(double hertz) {
  const DivisorTable table = BuildDivisorTable();
  for (std::size_t i = 0; i < table.size(); ++i)
    if (hertz == kTimerClockHertz / table[i]) return static_cast<int>(i);
  return kNoNote;
}

}  // namespace wrf::testing
