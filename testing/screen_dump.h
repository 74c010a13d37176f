// Dumps of a video page (page 0 of a Video) for tests: the characters of a rectangle and, parallel to them, its attributes.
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
std::vector<std::string> ScreenAttributes(const Video::Page& page, const AttributeLegend& legend,
                                          ScreenRect rect = {});
std::vector<std::string> ScreenAttributes(const Video& video, const AttributeLegend& legend, ScreenRect rect = {});

}  // namespace wrf::testing
