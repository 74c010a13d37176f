// Dumps of a video page (page 0 of a Video) for tests: the characters of a rectangle and, parallel to them, its attributes.
#include "testing/screen_dump.h"

namespace wrf::testing {

namespace {

template <typename CellToChar>
std::vector<std::string> Dump(const Video::Page& page, ScreenRect rect, CellToChar toChar) {
  std::vector<std::string> rows;
  for (int row = rect.top; row <= rect.bottom; ++row) {
    std::string line;
    for (int column = rect.left; column <= rect.right; ++column)
      line += toChar(page[static_cast<std::size_t>((row - 1) * Video::kColumns + column - 1)]);
    rows.push_back(line);
  }
  return rows;
}

}  // namespace

std::vector<std::string> ScreenText(const Video::Page& page, ScreenRect rect) {
  return Dump(page, rect, [](const Cell& cell) { return static_cast<char>(cell.character); });
}

std::vector<std::string> ScreenText(const Video& video, ScreenRect rect) { return ScreenText(video.page(), rect); }

std::vector<std::string> ScreenAttributes(const Video::Page& page, const AttributeLegend& legend, ScreenRect rect) {
  return Dump(page, rect, [&legend](const Cell& cell) {
    auto found = legend.find(cell.attribute);
    return found == legend.end() ? '?' : found->second;
  });
}

std::vector<std::string> ScreenAttributes(const Video& video, const AttributeLegend& legend, ScreenRect rect) {
  return ScreenAttributes(video.page(), legend, rect);
}

}  // namespace wrf::testing
