// cookconv: turns a cookie file (quotations separated by empty lines) into a taglines file.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/console.h"
#include "platform/console_input.h"

namespace wrf {

// The whole program: parameters, the overwrite question, the conversion and its report.
// Gives the exit status: kExitAborted after an error or Q, else kExitDone.
int RunCookieConverter(const std::vector<std::string>& arguments, Console& console, ConsoleInput& input);

}  // namespace wrf
