// The choice of a tagline without the user: uniform draws until a Normal entry is hit.
#pragma once

#include <cstdint>

#include "steps/taglines.h"
#include "records/ui.h"
#include "platform/random.h"

namespace wrf {

// The taglines file name that stops the main loop without loading anything.
inline constexpr char kQuitTaglinesFile[] = "@QUIT@";

// Draws indexes from 1 to the entry count until one holds a Normal entry.
// The list must hold one (HasNormalTagline).
std::uint16_t RandomNormalIndex(const TaglineList& list, Random& random);

// The pick of a run without the selector: a random Normal entry; without one,
// "No taglines were found!" ends the run.
std::uint16_t ChooseAtRandom(const TaglineList& list, Ui& ui, Random& random);

}  // namespace wrf
