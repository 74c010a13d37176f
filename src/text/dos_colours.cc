// DOS text attributes as terminal colours: ANSI numbering, bright colours, blink, the inverted pointer.
#include "text/dos_colours.h"

namespace wrf {

TerminalColours ColoursOf(std::uint8_t attribute, int colourCount) {
  TerminalColours colours;
  int foreground = attribute & 0x0F;
  bool bright = foreground & 8;
  colours.foreground = AnsiColour(foreground & 7);
  if (bright) {
    // Attribute 4Eh has foreground 14, whose low three bits give ANSI 3: with 16 colours it
    // becomes 11, with 8 it stays 3 and turns bold.
    if (colourCount >= 16)
      colours.foreground += 8;
    else
      colours.bold = true;
  }
  // Masked to three bits because bit 7 is blink: F0h gives background 7, not 15.
  colours.background = AnsiColour((attribute >> 4) & 7);
  colours.blink = attribute & 0x80;
  return colours;
}

MonochromeLook MonochromeOf(std::uint8_t attribute) {
  constexpr int kBlack = 0, kGreen = 2, kRed = 4, kMagenta = 5, kYellow = 14, kWhite = 15;
  const int foreground = attribute & 0x0F;
  const int background = (attribute >> 4) & 7;
  MonochromeLook look;
  look.reverse = background != kBlack && background != kGreen && background != kRed;
  look.underline = background == kRed;
  // Tested before bit 3, which white and yellow also have set; otherwise they would be underlined.
  if (foreground == kWhite || foreground == kYellow)
    look.bold = true;
  else if (foreground & 8)
    look.underline = true;
  look.dim = foreground == kMagenta;
  return look;
}

}  // namespace wrf
