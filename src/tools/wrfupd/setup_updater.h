// wrfupd: appends the descriptions of the options added in version 1.58 to WRENFLD.CFG of the current directory.
#pragma once

#include <string>
#include <string_view>

#include "platform/console.h"
#include "platform/console_input.h"

namespace wrf {

// The commented block that the update appends, each line with its CR LF.
std::string SetupUpdateBlock();

// The whole program: the dialogue, the search and the update.
void RunSetupUpdater(Console& console, ConsoleInput& input);

}  // namespace wrf
