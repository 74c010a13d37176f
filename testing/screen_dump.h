// The 80 x 25 cells of a page as text, one line a row: glyphs and attribute runs, for comparing screens.
#pragma once

#include <string>

#include "platform/video.h"

namespace wrf::testing {

// Rows `firstRow` to `lastRow` (1-based), each as
//   "RR|<80 glyphs in UTF-8>| AA:n AA:n ..."
// where AA:n is an attribute in hex and the number of cells in a row that have it.
std::string DumpScreen(const Video::Page& page, int firstRow = 1, int lastRow = Video::kScreenRows);

}  // namespace wrf::testing
