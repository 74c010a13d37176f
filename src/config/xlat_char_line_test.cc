// The XLATCHAR line: which lines set which entry, and the line as it is written.
#include "config/xlat_char_line.h"

#include <gtest/gtest.h>

#include <optional>
#include <ostream>

namespace wrf {

void PrintTo(const XlatEntry& entry, std::ostream* out) { *out << int{entry.code} << " -> " << int{entry.value}; }

namespace {

TEST(XlatCharLine, ReadsWhatALineSets) {
  struct Case {
    const char* line;
    std::optional<XlatEntry> entry;
  };
  const Case cases[] = {
      {"XLATCHAR 142 65", XlatEntry{142, 65}},
      {"xlatchar 65 66", XlatEntry{65, 66}},
      {"XlatChar 65 66 and a remark", XlatEntry{65, 66}},
      {"XLATCHAR 65 322", XlatEntry{65, 66}},  // the low 8 bits of the value
      {"XLATCHAR 321 66", XlatEntry{65, 66}},  // and of the code
      {"XLATCHAR -1 -2", XlatEntry{255, 254}},
      {"XLATCHAR $8e $41", XlatEntry{0x8E, 'A'}},
      {"XLATCHAR 142 A", XlatEntry{142, 0}},                 // a value that is no number
      {"XLATCHAR 99999999999999999999 7", XlatEntry{0, 7}},  // an overflow reads as 0
      {"XLATCHAR 65", std::nullopt},
      {"XLATCHAR 65 ", std::nullopt},
      {"XLATCHAR  65 66", std::nullopt},  // two blanks: the second word is empty
      {"XLATCHAR", std::nullopt},
      {" XLATCHAR 65 66", std::nullopt},  // not at the start of the line
      {"XLATCHAR\t65 66", std::nullopt},  // a tab separates nothing
      {"XLATCHARS 65 66", std::nullopt},
      {";XLATCHAR 65 66", std::nullopt},
      {";========= BEGIN OF WRENFLD XLAT DEFINITION =========", std::nullopt},
      {"", std::nullopt},
  };
  for (const Case& c : cases) EXPECT_EQ(ReadXlatCharLine(c.line), c.entry) << '"' << c.line << '"';
}

TEST(XlatCharLine, WritesDecimalCodesThatReadBack) {
  for (XlatEntry entry : {XlatEntry{142, 65}, XlatEntry{0, 255}, XlatEntry{7, 0}}) {
    const std::string line = XlatCharLine(entry);
    EXPECT_EQ(ReadXlatCharLine(line), entry) << line;
  }
  EXPECT_EQ(XlatCharLine({142, 65}), "XLATCHAR 142 65");
  EXPECT_EQ(XlatCharLine({0, 9}), "XLATCHAR 0 9");
}

}  // namespace
}  // namespace wrf
