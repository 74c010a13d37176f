// Dumps of a video page for tests: the bytes of a rectangle with a parallel attribute dump, or whole rows as glyphs and
// attribute runs.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "platform/video.h"

namespace wrf::testing {

// 1-based screen corners; the whole 80 x 25 screen unless told otherwise.
struct ScreenRect {
  int left = 1;
  int top = 1;
  int right = Video::kColumns;
  int bottom = Video::kScreenRows;
};

// One string a row: the character bytes of the rectangle.
std::vector<std::string> ScreenText(const Video::Page& page, ScreenRect rect = {});
std::vector<std::string> ScreenText(const Video& video, ScreenRect rect = {});

// Which character stands for which attribute in an attribute dump.
using AttributeLegend = std::map<std::uint8_t, char>;

// One string a row: each cell's attribute as its legend character, '?' for
// an attribute the legend does not name.
std::vector<std::string> ScreenAttributes(const Video::Page& page, const AttributeLegend& legend, ScreenRect rect = {});
std::vector<std::string> ScreenAttributes(const Video& video, const AttributeLegend& legend, ScreenRect rect = {});

// Rows `firstRow` to `lastRow` (1-based), each as
//   "RR|<80 glyphs in UTF-8>| AA:n AA:n ..."
// where AA:n is an attribute in hex and the number of cells in a row that have it.
std::string DumpScreen(const Video::Page& page, int firstRow = 1, int lastRow = Video::kScreenRows);

}  // namespace wrf::testing
