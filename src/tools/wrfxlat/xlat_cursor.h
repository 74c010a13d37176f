// The selection on the table editor's page: which code is selected and which block the page starts with.
#pragma once

#include <cstdint>

namespace wrf {

inline constexpr int kXlatCodes = 256;
inline constexpr int kCodesPerBlock = 18;
inline constexpr int kBlocksPerPage = 8;

// The page shows eight blocks of 18 codes from `pageStart` (a multiple of 18)
// on; the selected code is always on it.
struct XlatCursor {
  int selectedCode = 0;
  int pageStart = 0;
  bool operator==(const XlatCursor&) const = default;
};

// 0-17 within the block.
inline int SelectedColumn(const XlatCursor& cursor) { return cursor.selectedCode % kCodesPerBlock; }
// 1-8 on the page.
inline int SelectedBlockRow(const XlatCursor& cursor) {
  return (cursor.selectedCode - cursor.pageStart) / kCodesPerBlock + 1;
}

// The arrow keys. Up and Down move one block row, Left and Right one code
// (wrapping to the row above or below); a move off the page's first or last
// row scrolls the page one block. Down from 238-251 on the last row scrolls
// the page and keeps the code, so that the last codes come into view.
void MoveUp(XlatCursor& cursor);
void MoveDown(XlatCursor& cursor);
void MoveLeft(XlatCursor& cursor);
void MoveRight(XlatCursor& cursor);

}  // namespace wrf
