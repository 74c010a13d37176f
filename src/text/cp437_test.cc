// Code page 437: the glyph of every character byte as Unicode, and typed characters back to bytes.
#include "text/cp437.h"

#include <gtest/gtest.h>

#include <set>

namespace wrf {
namespace {

TEST(Cp437, EveryByteHasItsOwnPrintableGlyph) {
  std::set<char32_t> seen;
  for (int c = 0; c < 256; ++c) {
    char32_t glyph = Cp437Glyph(static_cast<unsigned char>(c));
    EXPECT_TRUE(seen.insert(glyph).second) << "byte " << c << " repeats a glyph";
    // No C0 or C1 control and no DEL may reach the terminal from a cell.
    EXPECT_FALSE(glyph < 0x20 || (glyph >= 0x7F && glyph < 0xA0)) << "byte " << c;
  }
}

TEST(Cp437, KnownGlyphs) {
  struct Case {
    unsigned char byte;
    char32_t glyph;
  };
  const Case cases[] = {
      {0x00, 0x2007}, {0x01, 0x263A}, {0x08, 0x25D8}, {0x0D, 0x266A}, {0x1B, 0x2190},
      {0x41, U'A'},   {0x7F, 0x2302}, {0x82, 0x00E9}, {0xB0, 0x2591}, {0xC9, 0x2554},
      {0xCD, 0x2550}, {0xDB, 0x2588}, {0xE1, 0x00DF}, {0xFE, 0x25A0}, {0xFF, 0x00A0},
  };
  for (const Case& c : cases) EXPECT_EQ(Cp437Glyph(c.byte), c.glyph) << "byte " << int{c.byte};
}

TEST(Cp437, TypedGlyphsOfTheUpperHalfComeBackAsTheirBytes) {
  for (int c = 0x80; c <= 0xFF; ++c)
    EXPECT_EQ(Cp437FromTyped(Cp437Glyph(static_cast<unsigned char>(c))), c) << "byte " << c;
}

TEST(Cp437, TypedCharactersOutsideTheUpperHalf) {
  struct Case {
    const char* name;
    char32_t typed;
    std::optional<unsigned char> byte;
  };
  const Case cases[] = {
      {"ASCII letter", U'q', 'q'},
      {"control stays a control", 0x0D, 0x0D},
      {"picture of CR is not Enter", 0x266A, std::nullopt},
      {"picture of DEL", 0x2302, std::nullopt},
      {"blank of NUL", 0x2007, std::nullopt},
      {"euro sign", 0x20AC, std::nullopt},
  };
  for (const Case& c : cases) EXPECT_EQ(Cp437FromTyped(c.typed), c.byte) << c.name;
}

}  // namespace
}  // namespace wrf
