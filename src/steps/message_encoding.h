// The message step that replaces each "WRF-BIN name" line by the encoded block of that file.
#pragma once

#include <string_view>

#include "records/ui.h"

namespace wrf {

// Replaces every marker line of the message (its first 7 characters "WRF-BIN"
// in any case, the file's name from the 9th on) by the block of the file it
// names, in place and in order. When one named file cannot be opened the
// message stays exactly as it was and the error window says so. The run
// calls it after the quote header when encoding is enabled.
void EncodeMarkedFiles(std::string_view messageFile, Ui& ui);

}  // namespace wrf
