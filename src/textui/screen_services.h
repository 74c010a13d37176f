// The small screen services of a full-screen program: the cursor on and off, text straight into video memory, keeping
// and giving back the user's screen.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string_view>

#include "platform/crt.h"
#include "platform/display.h"
#include "platform/video.h"

namespace wrf {

inline constexpr int kHiddenCursor = 0;
inline constexpr int kShownCursor = 1;  // the thin underline

std::uint8_t CellAttribute(int foreground, int background);

// They always draw: a program with a quiet mode decides before it calls them.
class ScreenServices {
 public:
  ScreenServices(Video& video, Crt& crt, Display& display) : video_(video), crt_(crt), display_(display) {}

  void HideCursor() { video_.SetCursorStyle(kHiddenCursor); }
  void ShowCursor() { video_.SetCursorStyle(kShownCursor); }
  // Text straight into page 0 at a 1-based cell, every byte as its glyph; a
  // text that runs past column 80 goes on in the next row. The cursor does not move.
  void WriteAt(int column, int row, std::string_view text, int foreground, int background);

  // Keeps page 0, the cursor and the text attribute.
  void SaveScreen();
  // Puts them back, shows the cursor and gives the terminal back to the user,
  // so the console lines that follow appear on it.
  void RestoreScreen();

 private:
  struct SavedScreen {
    std::array<Cell, Video::kColumns * Video::kScreenRows> cells;
    int cursorColumn, cursorRow;
    std::uint8_t textAttr;
  };

  Video& video_;
  Crt& crt_;
  Display& display_;
  std::optional<SavedScreen> saved_;
};

}  // namespace wrf
