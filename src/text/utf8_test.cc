// UTF-8, the encoding of the terminal: encoding code points and decoding typed sequences.
#include "text/utf8.h"

#include <gtest/gtest.h>

namespace wrf {
namespace {

TEST(Utf8, EncodesAndDecodesEachLength) {
  struct Case {
    char32_t codePoint;
    const char* bytes;
  };
  const Case cases[] = {
      {U'A', "A"},
      {0xE9, "\xC3\xA9"},
      {0x2591, "\xE2\x96\x91"},
      {0x1F600, "\xF0\x9F\x98\x80"},
  };
  for (const Case& c : cases) {
    std::string out;
    AppendUtf8(out, c.codePoint);
    EXPECT_EQ(out, c.bytes) << std::hex << static_cast<unsigned>(c.codePoint);
    EXPECT_EQ(Utf8SequenceLength(static_cast<unsigned char>(out[0])), static_cast<int>(out.size()));
    EXPECT_EQ(DecodeUtf8(out), c.codePoint) << std::hex << static_cast<unsigned>(c.codePoint);
  }
}

TEST(Utf8, RefusesMalformedSequences) {
  struct Case {
    const char* name;
    std::string bytes;
  };
  const Case cases[] = {
      {"lone continuation", "\x80"}, {"overlong slash", "\xC0\xAF"},          {"overlong three bytes", "\xE0\x80\xAF"},
      {"surrogate", "\xED\xA0\x80"}, {"bad continuation", "\xC3\x41"},        {"cut short", "\xE2\x96"},
      {"too long", "\xC3\xA9x"},     {"beyond U+10FFFF", "\xF4\x90\x80\x80"},
  };
  for (const Case& c : cases) EXPECT_FALSE(DecodeUtf8(c.bytes).has_value()) << c.name;
}

}  // namespace
}  // namespace wrf
