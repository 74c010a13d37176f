// The stand-alone encoder: one file into an encoded block of its own, NAME.WFD in the current directory.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/console.h"

namespace wrf {

// Writes the block of `name` into PathName(name) + ".WFD", reporting on the
// console; false when a file could not be opened, read or written.
bool EncodeFile(std::string_view name, Console& console);

// The whole program: banner, usage, EncodeFile of the first argument. Gives
// the exit status: kExitAborted after an error, else kExitDone.
int RunEncoder(const std::vector<std::string>& arguments, Console& console);

}  // namespace wrf
