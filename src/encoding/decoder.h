// The stand-alone decoder: restores the first encoded block found in a text into the current directory.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/console.h"

namespace wrf {

// Why a header's name cannot be created in the current directory; empty when it can.
std::string RefusedNameReason(std::string_view nameExt);

// The name a header carries, reduced to a bare name and extension that is safe
// to create in the current directory; empty when it is refused (see
// RefusedNameReason: an empty name, ".", "..", a hidden name or one holding a
// control byte).
std::string SafeOutputName(std::string_view headerName);

// Replacing an existing file is asked for with -f; the input and a file of
// several hard links are never replaced.
enum class Existing { kKeep, kReplace };

enum class DecodeResult {
  kWritten,     // the block was whole: the file is there under its name
  kNotEncoded,  // no header line
  kRefused,     // the name, or the file that has it, is not to be written
  kDamaged,     // the block is not whole; nothing was kept
};

// Finds the first header in `name`, checks and decodes the block after it and
// gives the file its name only when the block is whole: every data line in
// the encoder's form, 35 bytes each but the last, and a trailer with the size.
// The system's texts go to `console`, what went wrong to `errors`.
DecodeResult DecodeFile(std::string_view name, Existing existing, Console& console, Console& errors);

// The whole program: banner, usage, -f (--force), DecodeFile of the first
// name. Gives the exit status: kExitDone when a file was written or for the
// usage, else kExitAborted.
int RunDecoder(const std::vector<std::string>& arguments, Console& console, Console& errors);

}  // namespace wrf
