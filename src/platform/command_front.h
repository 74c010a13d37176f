// The companions' first look at their command line: --help, --version and unknown switches, from their table.
#pragma once

#include <string>
#include <vector>

#include "base/program_switches.h"
#include "platform/console.h"

namespace wrf {

// Answers --help and --version on `console` and ends the program with status
// 0; refuses an unknown switch as a diagnostic and ends with kExitRefused.
// Otherwise gives the parameters for the program's own reader.
std::vector<std::string> CompanionParameters(const ProgramSwitches& program, const std::vector<std::string>& given,
                                             Console& console);

}  // namespace wrf
