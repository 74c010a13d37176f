// wrenfld --setup: the user's configuration directory made from the installed samples.
#pragma once

#include "config/configuration.h"
#include "platform/console.h"

namespace wrf {

// The sample files copied, the configuration first.
inline constexpr std::string_view kSampleFiles[] = {"WRENFLD.CFG", "TAGLINES.TAG", "MORE.TAG"};

// Copies the samples into the directory of UserConfigurationPath, creating it,
// and ends the program: kExitDone when the configuration was made, kExitAborted
// when one is there already (nothing is changed then), when the samples are
// missing or when a file cannot be written. A taglines file that is there
// already is kept.
[[noreturn]] void RunSetup(const ConfigurationPlaces& places, Console& console);

}  // namespace wrf
