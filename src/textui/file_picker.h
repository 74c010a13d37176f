// The "List:" window that the file-name prompts open with F3: browse directories, choose a file.
#pragma once

#include <string>
#include <string_view>

#include "textui/dialogs.h"

namespace wrf {

// `searchPath` is a path ending in a mask, such as "*.TAG"; it is taken in
// upper case and made absolute. Returns the full path of the chosen file, or
// the empty string after Esc or when the first listing holds nothing (then no
// window opens).
std::string FilePicker(Dialogs& dialogs, std::string_view searchPath);

}  // namespace wrf
