// The screen blanker's star field: fifty dots drifting right on the hidden second video page.
#pragma once

#include <array>
#include <cstdint>

#include "platform/clock.h"
#include "platform/keyboard.h"
#include "platform/random.h"
#include "platform/video.h"

namespace wrf {

// Column and row are 0-based places on the page: columns 1-77 and rows 1-24,
// so the leftmost column and the top row stay dark.
struct Star {
  std::uint8_t column = 1;
  std::uint8_t row = 1;
  std::uint8_t speed = 1;      // columns a step, 1-3
  std::uint8_t attribute = 7;  // 7, 8 or 15
};

inline constexpr int kStarCount = 50;
inline constexpr int kStarLastColumn = 77;
inline constexpr int kStarLastRow = 24;

// Shows page 1 cleared to black with stars moving on it until a key is
// waiting, throws away the waiting keys and shows page 0 again. Page 0 is
// never written, so the screen comes back as it was.
void RunStarField(Video& video, Keyboard& keyboard, Clock& clock, Random& random);

}  // namespace wrf
