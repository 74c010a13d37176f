// What the table editor draws: the page of eight blocks with the selection, the help line and title, the ASCII table.
#pragma once

#include "textui/screen_services.h"
#include "tools/wrfxlat/xlat_cursor.h"
#include "tools/wrfxlat/xlat_file.h"

namespace wrf {

// Where a code's field starts: its column within the block (0-17) gives the
// screen column, its block row (1-8) the first of its three screen rows.
inline int FieldColumn(int column) { return 5 + 4 * column; }
inline int FirstBlockScreenRow(int blockRow) { return 3 * blockRow - 2; }
// The row of the selected code's translation.
inline int SelectedNewRow(const XlatCursor& cursor) { return FirstBlockScreenRow(SelectedBlockRow(cursor)) + 2; }

// Row 25 with the keys, and the title down column 79; drawn once.
void DrawXlatFrame(ScreenServices& screen);

// Eight blocks of 18 codes from the page start, none past code 255: for
// each code its number, its own glyph and the glyph it becomes; the selected
// code on a blue background.
void DrawXlatPage(ScreenServices& screen, const XlatTable& table, const XlatCursor& cursor);

// All 256 codes with their glyphs in twelve columns, over the whole screen.
void DrawAsciiTable(ScreenServices& screen);

}  // namespace wrf
