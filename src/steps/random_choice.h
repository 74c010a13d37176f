// The choice of a tagline without the user: uniform draws until a Normal entry is hit.
#pragma once

#include <cstdint>

#include "records/settings.h"
#include "records/run_state.h"
#include "steps/taglines.h"
#include "records/ui.h"
#include "platform/random.h"

namespace wrf {

// The taglines file name that stops the main loop without loading anything.
inline constexpr char kQuitTaglinesFile[] = "@QUIT@";

// Draws indexes from 1 to the entry count until one holds a Normal entry.
// The list must hold one (HasNormalTagline).
std::uint32_t RandomNormalIndex(const TaglineList& list, Random& random);

// The selector's pick with /R and /Q: chosenIndex := a random Normal entry and
// runAgain := false; without one, "No taglines were found!" ends the run.
void ChooseAtRandom(const TaglineList& list, const Settings& settings, RunState& state, Ui& ui, Random& random);

}  // namespace wrf
