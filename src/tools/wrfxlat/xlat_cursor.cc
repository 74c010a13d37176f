// The selection on the table editor's page: which code is selected and which block the page starts with.
#include "tools/wrfxlat/xlat_cursor.h"

namespace wrf {
namespace {

constexpr int kLastCode = kXlatCodes - 1;
constexpr int kLastFullRowDown = kLastCode - kCodesPerBlock;                  // 237: Down still moves a row
constexpr int kLastBlockStart = kLastCode / kCodesPerBlock * kCodesPerBlock;  // 252: the short last block

// A selection that left the page takes the page one block with it.
void KeepOnPage(XlatCursor& cursor) {
  if (cursor.selectedCode < cursor.pageStart) cursor.pageStart -= kCodesPerBlock;
  if (SelectedBlockRow(cursor) > kBlocksPerPage) cursor.pageStart += kCodesPerBlock;
}

}  // namespace

void MoveUp(XlatCursor& cursor) {
  if (cursor.selectedCode < kCodesPerBlock) return;
  cursor.selectedCode -= kCodesPerBlock;
  KeepOnPage(cursor);
}

void MoveDown(XlatCursor& cursor) {
  if (cursor.selectedCode <= kLastFullRowDown) {
    cursor.selectedCode += kCodesPerBlock;
    KeepOnPage(cursor);
  } else if (cursor.selectedCode < kLastBlockStart && SelectedBlockRow(cursor) == kBlocksPerPage) {
    cursor.pageStart += kCodesPerBlock;
  }
}

void MoveLeft(XlatCursor& cursor) {
  if (cursor.selectedCode == 0) return;
  --cursor.selectedCode;
  KeepOnPage(cursor);
}

void MoveRight(XlatCursor& cursor) {
  if (cursor.selectedCode == kLastCode) return;
  ++cursor.selectedCode;
  KeepOnPage(cursor);
}

}  // namespace wrf
