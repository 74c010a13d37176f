// DOS text attributes as terminal colours: ANSI numbering, bright colours, blink, the inverted pointer.
#include "platform/dos_colours.h"

namespace wrf {

// Splits a DOS attribute byte into foreground (bits 0-3), background (bits 4-6) and blink (bit 7),
// then turns them into terminal colours or into a look for a terminal without colours.
TerminalColours ColoursOf(std::uint8_t attribute, int colourCount) {
  TerminalColours colours;
  int foreground = attribute & 0x0F;
  bool bright = foreground & 8;
  colours.foreground = AnsiColour(foreground & 7);
  if (bright) {
    if (colourCount >= 16) colours.foreground += 8;
    else colours.bold = true;
  }
  colours.background = AnsiColour((attribute >> 4) & 7);
  colours.blink = attribute & 0x80;
  return colours;
}

}  // namespace wrf
