// Colour text memory: two pages of 80 x 50 cells, the visible page, the cursor and its shape.
// Every drawing of the programs writes here; the display renders the visible page from it.
#pragma once

#include <array>
#include <cstdint>

namespace wrf {

struct Cell {
  std::uint8_t character = ' ';
  std::uint8_t attribute = 0x07;  // background * 16 + foreground, bit 7 blink
  bool operator==(const Cell&) const = default;
};

class Video {
 public:
  static constexpr int kColumns = 80;
  static constexpr int kPageRows = 50;    // rows a page holds
  static constexpr int kScreenRows = 25;  // rows shown
  static constexpr int kPages = 2;
  using Page = std::array<Cell, kColumns * kPageRows>;

  // Cells by 1-based column and row; page 0 unless told otherwise.
  Cell& At(int column, int row, int page = 0) { return pages_[page][Index(column, row)]; }
  const Cell& At(int column, int row, int page = 0) const { return pages_[page][Index(column, row)]; }
  Page& page(int page = 0) { return pages_[page]; }
  const Page& page(int page = 0) const { return pages_[page]; }

  int visiblePage() const { return visiblePage_; }
  void SetVisiblePage(int page) { visiblePage_ = page; }

  // The hardware cursor: 1-based screen position and style 0 (hidden) to 4 (full block).
  int cursorColumn() const { return cursorColumn_; }
  int cursorRow() const { return cursorRow_; }
  int cursorStyle() const { return cursorStyle_; }
  void SetCursorPosition(int column, int row) {
    cursorColumn_ = column;
    cursorRow_ = row;
  }
  void SetCursorStyle(int style) { cursorStyle_ = style; }

 private:
  static int Index(int column, int row) { return (row - 1) * kColumns + (column - 1); }

  std::array<Page, kPages> pages_{};
  int visiblePage_ = 0;
  int cursorColumn_ = 1;
  int cursorRow_ = 1;
  int cursorStyle_ = 1;
};

}  // namespace wrf
