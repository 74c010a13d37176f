// The console unit over video memory: active region, text attribute, cursor, wrapping and scrolling output.
#pragma once

#include <cstdint>
#include <functional>
#include <string_view>
#include <utility>

#include "platform/console.h"
#include "platform/video.h"

namespace wrf {

// Console output, clearing and cursor positioning inside the active region of
// video page 0. The region is kept as the console kept it: two words holding
// the 0-based column in the low byte and the 0-based row in the high byte.
// The hardware cursor of `video` is the console's cursor; coordinates given
// and reported here are 1-based and relative to the region.
//
// While the full screen is not taken (before start-up, in quiet mode, after
// the screen is given back) console output (Write, WriteLine) goes to
// `terminal` instead of video memory; drawing (WriteGlyphs), clearing and
// positioning still act on video memory, unseen until the screen is taken.
class Crt : public Console {
 public:
  static constexpr int kScreenRows = Video::kScreenRows;
  static constexpr std::uint8_t kBlink = 0x80;

  Crt(Video& video, Console& terminal);

  bool fullScreen() const { return fullScreen_; }
  void SetFullScreen(bool taken) { fullScreen_ = taken; }
  // What the bell character (7) does on the full screen; nothing when unset.
  void SetBell(std::function<void()> ring) { bell_ = std::move(ring); }

  // Characters go to the cursor in the text attribute, wrapping at the
  // region's right edge and scrolling the region at its bottom. Bell (7),
  // backspace (8), line feed (10) and carriage return (13) act as controls.
  void Write(std::string_view text) override;
  // An error goes to the user's terminal as the terminal reports errors, for
  // when the full screen could not be taken.
  void Diagnostic(std::string_view text) override { terminal_.Diagnostic(text); }
  // Write, then carriage return and line feed.
  void WriteLine(std::string_view text = {}) override;
  // Draws into video memory whether or not the full screen is taken, wrapping
  // and scrolling like Write, with every byte shown as its glyph: for frames
  // and for texts that may hold control bytes (field contents, titles).
  void WriteGlyphs(std::string_view text);

  // The region to blanks in the text attribute, cursor to 1, 1.
  void ClrScr();
  // From the cursor to the region's right edge; the cursor stays.
  void ClrEol();
  // Ignored when the place lies outside the region.
  void GotoXY(int column, int row);
  int WhereX() const;
  int WhereY() const;
  // Screen corners, 1-based; ignored unless 1 <= x1 <= x2 <= 80 and
  // 1 <= y1 <= y2 <= screen rows. Puts the cursor at 1, 1.
  void Window(int x1, int y1, int x2, int y2);

  // A foreground above 15 is (value and 15) with the blink bit.
  void TextColor(int foreground);
  // Only the low three bits count.
  void TextBackground(int background);
  std::uint8_t textAttr() const { return textAttr_; }
  void SetTextAttr(std::uint8_t attribute) { textAttr_ = attribute; }

  std::uint16_t regionMin() const { return regionMin_; }
  std::uint16_t regionMax() const { return regionMax_; }
  // Sets both words; the cursor does not move. Ignored when they do not make
  // a rectangle on the screen, as Window is.
  void SetRegion(std::uint16_t regionMin, std::uint16_t regionMax);

  static std::uint16_t RegionWord(int column, int row);  // 1-based screen place

 private:
  int MinColumn() const { return (regionMin_ & 0xFF) + 1; }
  int MinRow() const { return (regionMin_ >> 8) + 1; }
  int MaxColumn() const { return (regionMax_ & 0xFF) + 1; }
  int MaxRow() const { return (regionMax_ >> 8) + 1; }
  static bool ValidRegion(int x1, int y1, int x2, int y2);
  void PutGlyph(unsigned char glyph);
  void LineFeed();
  void ScrollUp();
  void BlankRow(int row, int fromColumn);

  Video& video_;
  Console& terminal_;
  std::function<void()> bell_;
  bool fullScreen_ = false;
  std::uint16_t regionMin_ = 0;
  std::uint16_t regionMax_;
  std::uint8_t textAttr_ = 0x07;
};

}  // namespace wrf
