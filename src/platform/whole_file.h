// Reading a whole file into memory in one piece, for the files the programs take in at once.
#pragma once

#include <string>
#include <string_view>

#include "platform/files.h"

namespace wrf::files {

// The whole content of the file `name` (a DOS name, see ResolvePath) in
// `bytes`. A directory gives kAccessDenied. A file that grows while it is read
// is read to its new end. `readFailed`, when given, tells an error of reading
// the opened file from one of opening it.
ErrorCode ReadWholeFile(std::string_view name, std::string& bytes, bool* readFailed = nullptr);

}  // namespace wrf::files
