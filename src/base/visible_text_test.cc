// Control bytes from files reach the terminal only as visible stand-ins; printable text and UTF-8 stay.
#include "base/visible_text.h"

#include <gtest/gtest.h>

namespace wrf {
namespace {

// Checks which bytes VisibleText rewrites and which it passes through, one table row per kind of
// byte.
TEST(VisibleText, ControlsBecomeStandIns) {
  struct Case {
    const char* name;
    std::string in;
    std::string out;
  };
  // The explicit length 4 keeps the leading NUL. Literals are split after "\x9b" because the hex
  // escape would swallow the digits that follow. In the cut-off row 0x82 becomes "B": 0x02 with
  // bit 0x40 flipped.
  const Case cases[] = {
      {"plain", "REPLY.MSG", "REPLY.MSG"},
      {"escape sequence", "a\x1b[2Jb", "a^[[2Jb"},
      {"nul, tab, cr, lf", std::string("\0\t\r\n", 4), "^@^I^M^J"},
      {"del", "x\x7fy", "x^?y"},
      {"8-bit csi and st",
       "\x9b"
       "31m\x9c",
       "M-^[31mM-^\\"},
      {"utf-8 c1 control",
       "\xc2\x9b"
       "2J",
       "M-^[2J"},
      {"utf-8 letters stay", "na\xc3\xafve \xe2\x82\xac \xc4\x80", "na\xc3\xafve \xe2\x82\xac \xc4\x80"},
      {"no-break space stays", "\xc2\xa0", "\xc2\xa0"},
      {"lone high byte stays", "caf\xe9", "caf\xe9"},
      {"cut-off sequence", "\xe2\x82", "\xe2M-^B"},
  };
  for (const Case& c : cases) EXPECT_EQ(VisibleText(c.in), c.out) << c.name;
}

}  // namespace
}  // namespace wrf
