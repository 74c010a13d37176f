// Fortune files: cookies ended by lines that are a lone "%", as the fortune program keeps them.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "tools/cookconv/cookie_layout.h"

namespace wrf {

// True when the file holds a line that is exactly "%".
bool IsFortuneFile(std::string_view name);

// The fortune files that a name stands for: the file itself, or the fortune
// files of a directory in name order, once each (a link to a file already
// taken, such as Debian's .u8 names, is left out).
std::vector<std::string> FortuneFilesOf(std::string_view name);

// Feeds the lines of a fortune file to `layout`: a "%" line ends a cookie, the
// empty lines at a cookie's start and end are dropped and those inside it kept
// (a poem keeps its stanzas). Gives the number of lines read; a read error is
// a run-time error.
std::uint64_t ConvertFortunes(std::string_view name, CookieLayout& layout);

}  // namespace wrf
