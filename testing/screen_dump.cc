// The 80 x 25 cells of a page as text, one line a row: glyphs and attribute runs, for comparing screens.
#include "testing/screen_dump.h"

#include <cstdio>

#include "platform/cp437.h"
#include "platform/utf8.h"

namespace wrf::testing {

std::string DumpScreen(const Video::Page& page, int firstRow, int lastRow) {
  std::string dump;
  for (int row = firstRow; row <= lastRow; ++row) {
    const Cell* cells = &page[(row - 1) * Video::kColumns];
    char number[8];
    std::snprintf(number, sizeof number, "%02d|", row);
    dump += number;
    for (int column = 0; column < Video::kColumns; ++column) AppendUtf8(dump, Cp437Glyph(cells[column].character));
    dump += '|';
    for (int column = 0; column < Video::kColumns;) {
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
