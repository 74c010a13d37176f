// DOS text attributes as terminal colours: ANSI numbering, bright colours, blink, the inverted pointer.
#include "text/dos_colours.h"

#include <gtest/gtest.h>

namespace wrf {
namespace {

TEST(DosColours, RedAndBlueTradePlaces) {
  // DOS: 0 black 1 blue 2 green 3 cyan 4 red 5 magenta 6 brown 7 grey.
  // ANSI: 0 black 1 red 2 green 3 yellow 4 blue 5 magenta 6 cyan 7 white.
  const int ansi[8] = {0, 4, 2, 6, 1, 5, 3, 7};
  // Brown, for example, is 6 or binary 110; swapping the outer bits gives 011, ANSI 3.
  for (int dos = 0; dos < 8; ++dos) EXPECT_EQ(AnsiColour(dos), ansi[dos]) << "DOS colour " << dos;
}

TEST(DosColours, AttributesOnSixteenAndEightColourTerminals) {
  struct Case {
    const char* name;
    std::uint8_t attribute;
    int colourCount;
    TerminalColours colours;
  };
  // Expected values are foreground, background, bold, blink, in ANSI numbers. For 3Ch the
  // foreground 12 is 4 plus bright, so 1 + 8 = 9, and the background 3 becomes 6.
  const Case cases[] = {
      {"grey on black", 0x07, 256, {7, 0, false, false}},
      {"white on blue", 0x1F, 256, {15, 4, false, false}},
      {"light red on cyan", 0x3C, 16, {9, 6, false, false}},
      {"yellow on red, 8 colours", 0x4E, 8, {3, 1, true, false}},
      {"dark grey, 8 colours", 0x08, 8, {0, 0, true, false}},
      {"blinking black on grey", 0xF0, 256, {0, 7, false, true}},
      {"brown on green", 0x26, 256, {3, 2, false, false}},
  };
  for (const Case& c : cases) EXPECT_EQ(ColoursOf(c.attribute, c.colourCount), c.colours) << c.name;
}

TEST(DosColours, WithoutColoursTheSelectorsLinesStayApart) {
  struct Case {
    const char* name;
    std::uint8_t attribute;
    MonochromeLook look;  // reverse, bold, underline, dim
  };
  // Underline has two sources, a red background and a bright foreground other than white or
  // yellow. White on red is therefore both bold and underlined, since the background and
  // foreground rules add up.
  const Case cases[] = {
      {"normal tagline, black on cyan", 0x30, {true, false, false, false}},
      {"highlight bar, white on green", 0x2F, {false, true, false, false}},
      {"comment, white on cyan", 0x3F, {true, true, false, false}},
      {"merge, light blue on cyan", 0x39, {true, false, true, false}},
      {"alternate list, magenta on cyan", 0x35, {true, false, false, true}},
      {"marked normal tagline, black on red", 0x40, {false, false, true, false}},
      {"marked comment, white on red", 0x4F, {false, true, true, false}},
      {"status bar, black on light grey", 0x70, {true, false, false, false}},
      {"console text, grey on black", 0x07, {false, false, false, false}},
  };
  for (const Case& c : cases) EXPECT_EQ(MonochromeOf(c.attribute), c.look) << c.name;
}

// The XOR with 77h flips the three colour bits of each half and leaves bits 3 and 7 alone: 9Eh
// becomes E9h, still blinking and still bright.
TEST(DosColours, PointerInvertsBothColoursAndKeepsBrightAndBlink) {
  EXPECT_EQ(PointerAttribute(0x07), 0x70);
  EXPECT_EQ(PointerAttribute(0x1F), 0x68);
  EXPECT_EQ(PointerAttribute(0x9E), 0xE9);
  // Applying it twice gives back the original attribute, so the inversion loses nothing.
  EXPECT_EQ(PointerAttribute(PointerAttribute(0x3C)), 0x3C);
}

}  // namespace
}  // namespace wrf
