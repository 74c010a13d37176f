// Overlapping framed windows: opening one keeps the screen and console state under it, closing it puts them back.
#include "textui/window_stack.h"

#include <algorithm>
#include <string>

namespace wrf {

namespace {

// Draws framed windows over the text page and takes them away newest first. Opening copies the
// whole page and the console state onto a stack before drawing anything, then draws frame, title
// and shadow and leaves the interior as the active region. Closing pops the newest copy and writes
// it back. Text goes through the Crt, whose active region decides where it lands, so the order of
// region changes matters; shadows and the lower-right corner go straight into video memory.
constexpr int kFrameStyleCount = 13;

// Rows follow the field order of FrameStyle: four corners, top, bottom, left, right, then the two
// characters around a title.
constexpr FrameStyle kFrameStyles[kFrameStyleCount] = {
    {0xC9, 0xBB, 0xC8, 0xBC, 0xCD, 0xCD, 0xBA, 0xBA, 0xB5, 0xC6},  // double lines
    {0xDA, 0xBF, 0xC0, 0xD9, 0xC4, 0xC4, 0xB3, 0xB3, 0xB4, 0xC3},  // single lines
    {0xD5, 0xB8, 0xD4, 0xBE, 0xCD, 0xCD, 0xB3, 0xB3, 0xB5, 0xC6},  // double horizontal, single vertical
    {0xD6, 0xB7, 0xD3, 0xBD, 0xC4, 0xC4, 0xBA, 0xBA, 0xB4, 0xC3},  // single horizontal, double vertical
    {0x20, 0x20, 0x20, 0x20, 0x20, 0x20, 0x20, 0x20, 0x20, 0x20},  // blank
    {0xDB, 0xDB, 0xDB, 0xDB, 0xDF, 0xDC, 0xDB, 0xDB, 0xDB, 0xDB},  // solid, half blocks top and bottom
    {0xB0, 0xB0, 0xB0, 0xB0, 0xB0, 0xB0, 0xB0, 0xB0, 0xB0, 0xB0},  // light shade
    {0xB1, 0xB1, 0xB1, 0xB1, 0xB1, 0xB1, 0xB1, 0xB1, 0xB1, 0xB1},  // medium shade
    {0xB2, 0xB2, 0xB2, 0xB2, 0xB2, 0xB2, 0xB2, 0xB2, 0xB2, 0xB2},  // dark shade
    {',', '.', '`', '\'', '-', '-', '|', '|', '|', '|'},           // plain, rounded
    {'+', '+', '+', '+', '-', '-', '|', '|', '|', '|'},            // plain, square
    {0x20, 0x20, 0x20, 0x20, 0x20, 0x20, 0x20, 0x20, 0x20, 0x20},  // blank
    {0x20, 0xDE, 0x20, 0xDE, 0x20, 0x20, 0x20, 0xDE, 0x20, 0x20},  // right half block on the right side
};

// A number out of range takes the nearest style: 0 gives the first row and 14 the last.
const FrameStyle& FrameStyleNumber(int style) { return kFrameStyles[std::clamp(style, 1, kFrameStyleCount) - 1]; }

// Centres the span start-end over 1-total unless it already covers all of it.
void Centre(int& start, int& end, int total) {
  if (start == 1 && end == total) return;
  int width = end - start + 1;
  // Columns 5-34 of 80 are 30 wide, leaving 50: they move to 26-55. An odd remainder leaves the
  // extra cell on the right or at the bottom.
  start = 1 + (total - width) / 2;
  end = width + (total - width) / 2;
}

// Columns 0-19 apart step by 1, 20-39 by 2, 40-59 by 3, more by 4.
int ExplodeStep(int width) { return std::min(width / 20, 3) + 1; }

std::string Glyph(unsigned char glyph) { return std::string(1, static_cast<char>(glyph)); }

std::string Repeated(unsigned char glyph, int times) {
  // A frame one column wide asks for -1 characters; without the floor that would turn into a huge
  // unsigned length.
  return std::string(static_cast<std::size_t>(std::max(times, 0)), static_cast<char>(glyph));
}

}  // namespace

WindowStack::WindowStack(Video& video, Crt& crt, Memory& memory, Display& display)
    : video_(video),
      crt_(crt),
      memory_(memory),
      display_(display),
      screenRows_((crt.regionMax() >> 8) - (crt.regionMin() >> 8) + 1) {}

void WindowStack::SetCursorStyle(std::uint8_t style) {
  video_.SetCursorStyle(style);
  // PushWindow saves this copy, so a style set on the Video directly would not be the one
  // restored.
  currentCursorStyle_ = style;
}

void WindowStack::PushWindow(int x1, int y1, int x2, int y2, int foreground, int background, int frameStyle,
                             bool explode, bool shadow, std::string_view title) {
  bool centreHorizontally = false;
  bool centreVertically = false;
  if (!title.empty() && title.front() >= kCentreHorizontally && title.front() <= kCentreBoth) {
    centreHorizontally = title.front() != kCentreVertically;
    centreVertically = title.front() != kCentreHorizontally;
    // The code is removed before the title is measured; a title that held nothing else is now
    // empty and draws no brackets.
    title.remove_prefix(1);
  }
  // Tested before anything is saved or drawn, so a refusal leaves the stack as it was and only
  // writes the message.
  if (memory_.FreeHeap() <= kHeapNeeded || count() >= kMaxWindows) {
    crt_.WriteLine(kTooManyWindowsText);
    return;
  }
  // A rectangle off the screen would draw outside video memory.
  Rect rect{std::clamp(std::min(x1, x2), 1, Video::kColumns), std::clamp(std::min(y1, y2), 1, screenRows_),
            std::clamp(std::max(x1, x2), 1, Video::kColumns), std::clamp(std::max(y1, y2), 1, screenRows_)};
  // Centring follows the clamping, so the span is already ordered and no longer than the screen.
  if (centreHorizontally) Centre(rect.x1, rect.x2, Video::kColumns);
  if (centreVertically) Centre(rect.y1, rect.y2, screenRows_);

  auto entry = std::make_unique<Entry>();
  // Taken before the cursor is hidden and the frame drawn, since both overwrite the state recorded
  // here.
  entry->record = WindowRecord{crt_.regionMin(),
                               crt_.regionMax(),
                               crt_.textAttr(),
                               static_cast<std::uint8_t>(crt_.WhereX()),
                               static_cast<std::uint8_t>(crt_.WhereY()),
                               currentCursorStyle_};
  entry->image = video_.page();
  entries_.push_back(std::move(entry));
  SetCursorStyle(0);

  const FrameStyle& style = FrameStyleNumber(frameStyle);
  if (explode) Explode(rect, foreground, background, style, shadow);
  // Explode stops short of the full-size frame, so this call draws it for both ways of opening.
  DrawFrame(rect, foreground, background, style);
  if (!title.empty()) DrawTitle(rect, style, title);
  // Set only after the title, which is placed in whole-screen coordinates.
  crt_.Window(rect.x1 + 1, rect.y1 + 1, rect.x2 - 1, rect.y2 - 1);
  if (shadow) Shade(rect);
  crt_.GotoXY(1, 1);
  SetCursorStyle(windowCursorStyle_);
}

void WindowStack::PopWindow() {
  if (entries_.empty()) {
    crt_.WriteLine(kNoWindowsText);
    return;
  }
  SetCursorStyle(0);
  std::unique_ptr<Entry> entry = std::move(entries_.back());
  entries_.pop_back();
  video_.page() = entry->image;
  // The region comes before the cursor, whose saved position is relative to it.
  crt_.SetRegion(entry->record.regionMin, entry->record.regionMax);
  crt_.SetTextAttr(entry->record.textAttr);
  crt_.GotoXY(entry->record.cursorColumn, entry->record.cursorRow);
  SetCursorStyle(entry->record.cursorStyle);
}

void WindowStack::Explode(const Rect& final, int foreground, int background, const FrameStyle& style, bool shadow) {
  int middleX = (final.x1 + final.x2) / 2;
  int middleY = (final.y1 + final.y2) / 2;
  // An odd sum of the edges adds one cell on the right or bottom, so opposite sides arrive
  // together: columns 26-55 have middle 40 and start as 38-43.
  Rect rect{middleX - 2, middleY - 2, middleX + 2 + (final.x1 + final.x2) % 2, middleY + 2 + (final.y1 + final.y2) % 2};
  const int step = ExplodeStep(final.x2 - final.x1);
  // Holds each side at its final edge while the others still grow; a side that overshot would keep
  // the loop from ever meeting its end condition.
  auto clampIntoFinal = [&final](Rect& r) {
    r.x1 = std::max(r.x1, final.x1);
    r.x2 = std::min(r.x2, final.x2);
    r.y1 = std::max(r.y1, final.y1);
    r.y2 = std::min(r.y2, final.y2);
  };
  clampIntoFinal(rect);
  do {
    DrawFrame(rect, foreground, background, style);
    if (shadow) Shade(rect);
    // Shows this step before the next, larger frame covers it.
    display_.Flush();
    rect = Rect{rect.x1 - step, rect.y1 - 1, rect.x2 + step, rect.y2 + 1};
    clampIntoFinal(rect);
  } while (!(rect == final));
}

void WindowStack::DrawFrame(const Rect& rect, int foreground, int background, const FrameStyle& style) {
  crt_.Window(rect.x1 + 1, rect.y1 + 1, rect.x2 - 1, rect.y2 - 1);
  crt_.TextColor(foreground);
  crt_.TextBackground(background);
  crt_.ClrScr();
  // Back to the whole screen so that the border, and the title after it, can use screen
  // coordinates.
  crt_.Window(1, 1, Video::kColumns, screenRows_);
  const int inner = rect.x2 - rect.x1 - 1;
  crt_.GotoXY(rect.x1, rect.y1);
  crt_.WriteGlyphs(Glyph(style.upperLeft) + Repeated(style.top, inner) + Glyph(style.upperRight));
  for (int row = rect.y1 + 1; row < rect.y2; ++row) {
    crt_.GotoXY(rect.x1, row);
    crt_.WriteGlyphs(Glyph(style.left));
    crt_.GotoXY(rect.x2, row);
    crt_.WriteGlyphs(Glyph(style.right));
  }
  crt_.GotoXY(rect.x1, rect.y2);
  crt_.WriteGlyphs(Glyph(style.lowerLeft) + Repeated(style.bottom, inner));
  // Stored directly: writing the screen's last cell through the console would scroll it.
  video_.At(rect.x2, rect.y2) = Cell{style.lowerRight, crt_.textAttr()};
}

void WindowStack::DrawTitle(const Rect& rect, const FrameStyle& style, std::string_view title) {
  const int length = static_cast<int>(title.size());
  // The 4 counts two brackets and two spaces. For columns 1-20 and a title of two letters: 1 + 1 +
  // 9 - 3 = 8, the left bracket's column.
  const int column = rect.x1 + 1 + (rect.x2 - rect.x1) / 2 - (length + 4) / 2;
  crt_.GotoXY(std::max(column, 1), rect.y1);
  crt_.WriteGlyphs(Glyph(style.titleLeft) + " " + std::string(title) + " " + Glyph(style.titleRight));
}

void WindowStack::Shade(const Rect& rect) {
  // Cells past the screen's right edge are left alone rather than wrapping
  // onto the next row.
  auto shade = [this](int column, int row) {
    if (column <= Video::kColumns && row <= Video::kPageRows) video_.At(column, row).attribute = kShadowAttribute;
  };
  // The shadow lies two columns right and one row down: a frame (10, 5)-(20, 9) darkens columns
  // 12-22 of row 10 and columns 21-22 of rows 6-10.
  for (int column = rect.x1 + 2; column <= rect.x2 + 2; ++column) shade(column, rect.y2 + 1);
  for (int row = rect.y1 + 1; row <= rect.y2 + 1; ++row) {
    shade(rect.x2 + 1, row);
    shade(rect.x2 + 2, row);
  }
}

}  // namespace wrf
