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
constexpr int AnsiColour(int dosColour) { return ((dosColour & 1) << 2) | (dosColour & 2) | ((dosColour & 4) >> 2); }

// `attribute` = background * 16 + foreground, bit 7 blink, on a terminal of `colourCount` colours.
TerminalColours ColoursOf(std::uint8_t attribute, int colourCount);

// How an attribute shows on a terminal without colours. The screens tell
// their lines apart by colour, so each colour that carries a meaning gets a
// look of its own: the window backgrounds are reverse video; the highlight
// bar's green is normal video (the one plain line of a list); red, the marked
// block and the error box, is underlined; bright white and yellow text is
// bold (comment lines), other bright colours underlined (merge lines), and
// magenta (alternate lists) dim. Blink stays blink.
struct MonochromeLook {
  bool reverse = false;
  bool bold = false;
  bool underline = false;
  bool dim = false;
  bool operator==(const MonochromeLook&) const = default;
};
MonochromeLook MonochromeOf(std::uint8_t attribute);

// The cell under the mouse pointer, as the DOS driver's text pointer showed it.
constexpr std::uint8_t PointerAttribute(std::uint8_t attribute) { return attribute ^ 0x77; }

}  // namespace wrf
