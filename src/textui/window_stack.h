// Overlapping framed windows: opening one keeps the screen and console state under it, closing it puts them back.
#pragma once

#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

#include "platform/crt.h"
#include "platform/display.h"
#include "platform/memory.h"
#include "platform/video.h"

namespace wrf {

// The console state kept for one open window.
struct WindowRecord {
  std::uint16_t regionMin = 0;
  std::uint16_t regionMax = 0;
  std::uint8_t textAttr = 0;
  std::uint8_t cursorColumn = 1;  // relative to the region
  std::uint8_t cursorRow = 1;
  std::uint8_t cursorStyle = 0;
};

// The characters of one frame look, code page 437.
struct FrameStyle {
  unsigned char upperLeft, upperRight, lowerLeft, lowerRight;
  unsigned char top, bottom, left, right;
  unsigned char titleLeft, titleRight;
};

// The frame styles the programs open their windows with (numbers 1 to 13).
inline constexpr int kDoubleFrame = 1;
inline constexpr int kSingleFrame = 2;

// Title prefixes that centre the window instead of being shown.
inline constexpr char kCentreHorizontally = 1;
inline constexpr char kCentreVertically = 2;
inline constexpr char kCentreBoth = 3;

inline constexpr std::uint8_t kShadowAttribute = 0x08;  // dark grey on black

inline constexpr std::string_view kTooManyWindowsText = "\aWindow Error: Too Many Windows Open!";
inline constexpr std::string_view kNoWindowsText = "\aWindow Error: No Windows To Remove!";

// The stack of open windows. Windows are drawn into `video` through `crt`,
// whatever the program's quiet mode: the callers decide whether to open one.
class WindowStack {
 public:
  static constexpr int kMaxWindows = 11;
  // A window opens only while more than this is free on the heap.
  static constexpr std::uint64_t kHeapNeeded = 8008;

  // Made before the first window: the screen height comes from `crt`'s active
  // region then, no window is open and the cursor style counts as hidden.
  WindowStack(Video& video, Crt& crt, Memory& memory, Display& display);

  // Opens a window whose frame covers columns x1-x2 and rows y1-y2 (either
  // order; clamped to the screen). The interior becomes the active region with
  // the cursor at its upper-left cell. A title starting with one of the
  // centring codes is centred instead of showing that code.
  void PushWindow(int x1, int y1, int x2, int y2, int foreground, int background, int frameStyle, bool explode,
                  bool shadow, std::string_view title);
  // Closes the topmost window, putting back the screen, region, text
  // attribute, cursor and cursor style it found.
  void PopWindow();
  // Styles 0 (hidden) to 4 (full block); kept as the style to restore.
  void SetCursorStyle(std::uint8_t style);

  int count() const { return static_cast<int>(entries_.size()); }
  int screenRows() const { return screenRows_; }
  std::uint8_t currentCursorStyle() const { return currentCursorStyle_; }

 private:
  struct Rect {
    int x1, y1, x2, y2;
    bool operator==(const Rect&) const = default;
  };
  struct Entry {
    WindowRecord record;
    Video::Page image;
  };
  void Explode(const Rect& final, int foreground, int background, const FrameStyle& style, bool shadow);
  void DrawFrame(const Rect& rect, int foreground, int background, const FrameStyle& style);
  void DrawTitle(const Rect& rect, const FrameStyle& style, std::string_view title);
  void Shade(const Rect& rect);

  Video& video_;
  Crt& crt_;
  Memory& memory_;
  Display& display_;
  std::vector<std::unique_ptr<Entry>> entries_;
  int screenRows_ = Video::kScreenRows;
  std::uint8_t currentCursorStyle_ = 0;
  std::uint8_t windowCursorStyle_ = 1;
};

}  // namespace wrf
