// The stand-alone decoder: restores the first encoded block found in a text into the current directory.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/console.h"

namespace wrf {

// The name a header carries, reduced to a bare name and extension that is safe
// to create in the current directory; empty when the header names none (an
// empty name, ".", "..", a hidden name or one holding a control byte).
std::string SafeOutputName(std::string_view headerName);

// Finds the first header in `name`, decodes the data lines after it up to the
// trailer or the end, and writes them, through a temporary file, to the name
// the header gives. False when the file holds no block.
bool DecodeFile(std::string_view name, Console& console);

// The whole program: banner, usage, DecodeFile of the first argument. Gives
// the exit status: kExitAborted when there was nothing to decode, else kExitDone.
int RunDecoder(const std::vector<std::string>& arguments, Console& console);

}  // namespace wrf
