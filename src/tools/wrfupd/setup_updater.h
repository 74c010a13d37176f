// wrfupd: appends the descriptions of the options added in version 1.58 to the user's WRENFLD.CFG.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/console.h"
#include "platform/console_input.h"

namespace wrf {

// The commented block that the update appends, line by line.
std::vector<std::string> SetupUpdateLines();

// The whole program: the dialogue, the search and the update of the file at
// `configPath` (found as wrenfld finds its configuration). Gives the exit
// status: kExitAborted when the file was not updated for want of it or of an
// answer, else kExitDone.
int RunSetupUpdater(Console& console, ConsoleInput& input, const std::string& configPath);

}  // namespace wrf
