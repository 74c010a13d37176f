// The console unit over video memory: active region, text attribute, cursor, wrapping and scrolling output.
#include "platform/crt.h"

namespace wrf {

namespace {
// Turns text and positioning calls into cell writes and cursor moves on video memory, confined to
// a region held as two packed words. On the full screen Write sorts control bytes from glyphs;
// PutGlyph stores a cell and steps the cursor, going on to LineFeed at the right edge and from
// there to ScrollUp at the bottom. The cursor is kept in the video object in screen coordinates,
// and GotoXY, WhereX and WhereY convert to and from the region's own.
constexpr unsigned char kBell = 7;
constexpr unsigned char kBackspace = 8;
constexpr unsigned char kLineFeed = 10;
constexpr unsigned char kCarriageReturn = 13;
constexpr Cell Blank(std::uint8_t attribute) { return Cell{' ', attribute}; }
}  // namespace

Crt::Crt(Video& video, Console& terminal)
    : video_(video), terminal_(terminal), regionMax_(RegionWord(Video::kColumns, kScreenRows)) {}

// Column 80, row 25 gives 24 << 8 | 79 = 0x184F.
std::uint16_t Crt::RegionWord(int column, int row) {
  return static_cast<std::uint16_t>(((row - 1) << 8) | (column - 1));
}

void Crt::Write(std::string_view text) {
  if (!fullScreen_) {
    terminal_.Write(text);
    return;
  }
  for (char byte : text) {
    auto c = static_cast<unsigned char>(byte);
    switch (c) {
      case kBell:
        if (bell_) bell_();
        break;
      case kBackspace:
        if (video_.cursorColumn() > MinColumn())
          video_.SetCursorPosition(video_.cursorColumn() - 1, video_.cursorRow());
        break;
      case kLineFeed:
        LineFeed();
        break;
      case kCarriageReturn:
        video_.SetCursorPosition(MinColumn(), video_.cursorRow());
        break;
      default:
        PutGlyph(c);
    }
  }
}

void Crt::WriteGlyphs(std::string_view text) {
  for (char byte : text) PutGlyph(static_cast<unsigned char>(byte));
}

void Crt::WriteLine(std::string_view text) {
  if (!fullScreen_) {
    terminal_.WriteLine(text);
    return;
  }
  Write(text);
  Write("\r\n");
}

// The wrap comes at once after the last column, not before the next glyph, so filling the region's
// bottom right cell already scrolls it.
void Crt::PutGlyph(unsigned char glyph) {
  video_.At(video_.cursorColumn(), video_.cursorRow()) = Cell{glyph, textAttr_};
  if (video_.cursorColumn() < MaxColumn()) {
    video_.SetCursorPosition(video_.cursorColumn() + 1, video_.cursorRow());
    return;
  }
  video_.SetCursorPosition(MinColumn(), video_.cursorRow());
  LineFeed();
}

void Crt::LineFeed() {
  if (video_.cursorRow() < MaxRow())
    video_.SetCursorPosition(video_.cursorColumn(), video_.cursorRow() + 1);
  else
    ScrollUp();
}

// Rows are copied from the top down, so each is read before it is overwritten. A region of one row
// skips the loop and is only blanked.
void Crt::ScrollUp() {
  for (int row = MinRow(); row < MaxRow(); ++row)
    for (int column = MinColumn(); column <= MaxColumn(); ++column) video_.At(column, row) = video_.At(column, row + 1);
  BlankRow(MaxRow(), MinColumn());
}

void Crt::BlankRow(int row, int fromColumn) {
  for (int column = fromColumn; column <= MaxColumn(); ++column) video_.At(column, row) = Blank(textAttr_);
}

void Crt::ClrScr() {
  for (int row = MinRow(); row <= MaxRow(); ++row) BlankRow(row, MinColumn());
  video_.SetCursorPosition(MinColumn(), MinRow());
}

void Crt::ClrEol() { BlankRow(video_.cursorRow(), video_.cursorColumn()); }

void Crt::GotoXY(int column, int row) {
  int screenColumn = MinColumn() + column - 1;
  int screenRow = MinRow() + row - 1;
  if (column < 1 || row < 1 || screenColumn > MaxColumn() || screenRow > MaxRow()) return;
  video_.SetCursorPosition(screenColumn, screenRow);
}

// Can be below 1 or past the region's width after SetRegion, which leaves the cursor where it was.
int Crt::WhereX() const { return video_.cursorColumn() - MinColumn() + 1; }

int Crt::WhereY() const { return video_.cursorRow() - MinRow() + 1; }

bool Crt::ValidRegion(int x1, int y1, int x2, int y2) {
  return x1 >= 1 && x1 <= x2 && x2 <= Video::kColumns && y1 >= 1 && y1 <= y2 && y2 <= kScreenRows;
}

void Crt::Window(int x1, int y1, int x2, int y2) {
  // Checked here although SetRegion checks again: without this return a refused rectangle would
  // still home the cursor in the old region.
  if (!ValidRegion(x1, y1, x2, y2)) return;
  SetRegion(RegionWord(x1, y1), RegionWord(x2, y2));
  GotoXY(1, 1);
}

// The mask 0x70 keeps only the background, so a foreground up to 15 also clears an earlier blink.
// 28 gives 12 with the blink bit, 0x8C.
void Crt::TextColor(int foreground) {
  std::uint8_t colour = foreground > 15 ? ((foreground & 15) | kBlink) : (foreground & 15);
  textAttr_ = static_cast<std::uint8_t>((textAttr_ & 0x70) | colour);
}

// The mask 0x8F keeps the blink bit and the foreground; a background of 9 counts as 1.
void Crt::TextBackground(int background) {
  textAttr_ = static_cast<std::uint8_t>((textAttr_ & 0x8F) | ((background & 7) << 4));
}

void Crt::SetRegion(std::uint16_t regionMin, std::uint16_t regionMax) {
  if (!ValidRegion((regionMin & 0xFF) + 1, (regionMin >> 8) + 1, (regionMax & 0xFF) + 1, (regionMax >> 8) + 1)) return;
  regionMin_ = regionMin;
  regionMax_ = regionMax;
}

}  // namespace wrf
