// cookconv: turns a cookie file (quotations separated by empty lines) into a taglines file.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/console.h"
#include "platform/console_input.h"

namespace wrf {

// A file name as the converter takes it: in upper case, with `extension`
// added when its last part holds no ".".
std::string CompleteName(std::string_view name, std::string_view extension);

// The whole program: parameters, the overwrite question, the conversion and its report.
void RunCookieConverter(const std::vector<std::string>& arguments, Console& console, ConsoleInput& input);

}  // namespace wrf
