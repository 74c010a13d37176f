// DOS text attributes as terminal colours: ANSI numbering, bright colours, blink, the inverted pointer.
#pragma once

#include <cstdint>

namespace wrf {

// The sixteen DOS colours; 0-7 also serve as backgrounds.
inline constexpr int kBlack = 0, kBlue = 1, kGreen = 2, kCyan = 3, kRed = 4, kMagenta = 5, kBrown = 6, kLightGrey = 7;
inline constexpr int kDarkGrey = 8, kLightBlue = 9, kLightGreen = 10, kLightCyan = 11, kLightRed = 12;
inline constexpr int kLightMagenta = 13, kYellow = 14, kWhite = 15;

struct TerminalColours {
  int foreground = 7;  // terminal colour number: 0-7, or 8-15 for a bright colour
  int background = 0;  // 0-7
  bool bold = false;   // stands in for a bright foreground where the terminal has 8 colours
  bool blink = false;
  bool operator==(const TerminalColours&) const = default;
};

// The ANSI number of DOS colour 0-7: the red and blue bits trade places.
constexpr int AnsiColour(int dosColour) {
  return ((dosColour & 1) << 2) | (dosColour & 2) | ((dosColour & 4) >> 2);
}

// `attribute` = background * 16 + foreground, bit 7 blink, on a terminal of `colourCount` colours.
TerminalColours ColoursOf(std::uint8_t attribute, int colourCount);

// The cell under the mouse pointer, as the DOS driver's text pointer showed it.
constexpr std::uint8_t PointerAttribute(std::uint8_t attribute) { return attribute ^ 0x77; }

}  // namespace wrf
