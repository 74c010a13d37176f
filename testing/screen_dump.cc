// Dumps of a video page for tests: the bytes of a rectangle with a parallel attribute dump, or whole rows as glyphs and
// attribute runs.
#include "testing/screen_dump.h"

#include <cstdio>

#include "text/cp437.h"
#include "text/utf8.h"

namespace wrf::testing {

namespace {

// Turns the cells of a page into strings a test can compare. Dump walks a rectangle with both
// corners included, and the text and attribute dumps differ only in the function that makes one
// char of a cell, so their strings line up position by position. DumpScreen works separately on
// whole rows, where a glyph may take several bytes.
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
  // The stored byte, not UTF-8, so that a string's index stays the cell's offset in the row.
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

std::string DumpScreen(const Video::Page& page, int firstRow, int lastRow) {
  std::string dump;
  for (int row = firstRow; row <= lastRow; ++row) {
    // Rows are 1-based but cells lie in one flat array: with 80 columns, row 3 starts at index
    // 160.
    const Cell* cells = &page[(row - 1) * Video::kColumns];
    char number[8];
    std::snprintf(number, sizeof number, "%02d|", row);
    dump += number;
    for (int column = 0; column < Video::kColumns; ++column) AppendUtf8(dump, Cp437Glyph(cells[column].character));
    dump += '|';
    for (int column = 0; column < Video::kColumns;) {
      // `end` starts on the run's own first cell, so a run is at least one cell long and the loop
      // moves on. Runs stop at the row's end, so the counts of a row add up to its width.
      int end = column;
      while (end < Video::kColumns && cells[end].attribute == cells[column].attribute) ++end;
      char run[16];
      std::snprintf(run, sizeof run, " %02X:%d", cells[column].attribute, end - column);
      dump += run;
      column = end;
    }
    dump += '\n';
  }
  return dump;
}

}  // namespace wrf::testing
