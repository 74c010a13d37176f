// DOS text attributes as terminal colours: ANSI numbering, bright colours, blink, the inverted pointer.
#pragma once

#include <cstdint>

namespace wrf {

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
