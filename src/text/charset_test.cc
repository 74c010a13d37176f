// Character sets of files, replies and the screen: code page 437 and UTF-8, converted losslessly at the edges.
#include "text/charset.h"

#include <gtest/gtest.h>

#include <array>

namespace wrf {
namespace {

// UTF-8 is reported only when the bytes hold at least one above 7Fh and are valid throughout.
// Everything else, the empty text included, falls back to code page 437, where no byte is invalid.
TEST(Charset, DetectionOfAFileOrReply) {
  struct Case {
    std::string_view bytes;
    Charset expected;
    const char* why;
  };
  const Case cases[] = {
      {"plain ASCII", Charset::kCp437, "ASCII only is code page 437"},
      {"", Charset::kCp437, "empty"},
      {"caf\xC3\xA9", Charset::kUtf8, "valid UTF-8 with a high byte"},
      {"caf\x82", Charset::kCp437, "a lone code page 437 letter is no UTF-8"},
      {"\x80\x8B\x82", Charset::kCp437, "continuation bytes without a lead"},
      {"\xC3", Charset::kCp437, "a sequence cut short"},
      {"\xE0\x80\x80", Charset::kCp437, "overlong"},
      {"\xED\xA0\x80", Charset::kCp437, "a surrogate"},
      {"\xF0\x9F\x98\x80", Charset::kUtf8, "an emoji"},
  };
  for (const Case& c : cases) EXPECT_EQ(DetectCharset(c.bytes), c.expected) << c.why;
}

// The two forced settings differ in strength: code page 437 holds even against valid UTF-8, while
// UTF-8 gives way when the bytes are malformed.
TEST(Charset, SettingsForceOrDecide) {
  EXPECT_EQ(ResolveCharset(CharsetSetting::kCp437, "caf\xC3\xA9"), Charset::kCp437);
  // ASCII alone would be detected as code page 437, so this result can only come from the setting.
  EXPECT_EQ(ResolveCharset(CharsetSetting::kUtf8, "plain"), Charset::kUtf8);
  EXPECT_EQ(ResolveCharset(CharsetSetting::kUtf8, "caf\x82"), Charset::kCp437) << "invalid bytes are kept whole";
  EXPECT_EQ(ParseCharsetSetting("utf-8"), CharsetSetting::kUtf8);
  EXPECT_EQ(ParseCharsetSetting("Cp437"), CharsetSetting::kCp437);
  EXPECT_EQ(ParseCharsetSetting("auto"), CharsetSetting::kAuto);
  // An unknown name gives no value instead of falling back to kAuto, so a caller can tell a wrong
  // setting from a chosen one.
  EXPECT_EQ(ParseCharsetSetting("latin1"), std::nullopt);
}

TEST(Charset, LocaleAndReply) {
  struct Case {
    std::string_view lcAll, lcCtype, lang;
    Charset expected;
  };
  // The first non-empty value decides, in the order lcAll, lcCtype, lang: "C" in lcAll beats a
  // UTF-8 lang, and "C.UTF-8" in lcCtype beats a lang of "C". The encoding may be spelt "utf8",
  // and a modifier such as "@latin" after it does not hide it.
  const Case locales[] = {
      {"", "", "en_GB.UTF-8", Charset::kUtf8},
      {"", "", "de_DE.utf8", Charset::kUtf8},
      {"C", "", "en_GB.UTF-8", Charset::kCp437},
      {"", "C.UTF-8", "C", Charset::kUtf8},
      {"", "", "", Charset::kCp437},
      {"", "", "sr_RS.UTF-8@latin", Charset::kUtf8},
      {"", "", "en_US.ISO-8859-1", Charset::kCp437},
  };
  for (const Case& c : locales)
    EXPECT_EQ(LocaleCharset(c.lcAll, c.lcCtype, c.lang), c.expected) << c.lcAll << "|" << c.lcCtype << "|" << c.lang;
  // A reply of ASCII only says nothing about its character set, so the third argument decides. The
  // next two replies have high bytes and are given the opposite charset there, to show that the
  // bytes win.
  EXPECT_EQ(ReplyCharset(CharsetSetting::kAuto, "Hi", Charset::kUtf8), Charset::kUtf8);
  EXPECT_EQ(ReplyCharset(CharsetSetting::kAuto, "Hi", Charset::kCp437), Charset::kCp437);
  EXPECT_EQ(ReplyCharset(CharsetSetting::kAuto, "Gr\xC3\xBC\xC3\x9F", Charset::kCp437), Charset::kUtf8);
  EXPECT_EQ(ReplyCharset(CharsetSetting::kAuto, "Gr\x81\xE1", Charset::kUtf8), Charset::kCp437);
  EXPECT_EQ(ReplyCharset(CharsetSetting::kCp437, "Gr\xC3\xBC", Charset::kUtf8), Charset::kCp437);
}

// Texts that go in as UTF-8 and must come out the same, with what they are inside.
TEST(Charset, Utf8RoundTripsThroughInsideText) {
  struct Case {
    std::string_view utf8;
    std::size_t insideBytes;  // code page 437 letters take one byte, others a pair
    std::string_view cp437;   // written into a code page 437 reply
    // Counts characters, not bytes, and includes those replaced by something readable, such as the
    // dash written as "-" or the euro sign as "EUR".
    int unwritable;
  };
  const Case cases[] = {
      {"\xC3\x87"
       "a va - na\xC3\xAFve caf\xC3\xA9",
       18,
       "\x80"
       "a va - na\x8Bve caf\x82",
       0},
      {"em \xE2\x80\x94 dash", 10, "em - dash", 1},
      {"\xE2\x82\xAC"
       "5",
       3, "EUR5", 1},
      {"\xE6\x97\xA5\xE6\x9C\xAC", 4, "??", 2},
      {"hi \xF0\x9F\x98\x80", 5, "hi ?", 1},
      {"\xE2\x98\xBA", 2, "?", 1},  // the smiley is the picture of 01h, not a character of the code page
      {"tab\there", 8, "tab\there", 0},
  };
  // One table serves both directions, since a pair means something only to the table that gave it
  // out.
  StandIns standIns;
  for (const Case& c : cases) {
    std::string inside = ToInside(c.utf8, Charset::kUtf8, standIns);
    EXPECT_EQ(inside.size(), c.insideBytes) << c.utf8;
    EXPECT_EQ(FromInside(inside, Charset::kUtf8, standIns), c.utf8);
    int unwritable = 0;
    EXPECT_EQ(FromInside(inside, Charset::kCp437, standIns, &unwritable), c.cp437) << c.utf8;
    EXPECT_EQ(unwritable, c.unwritable) << c.utf8;
  }
}

// Code page 437 text goes in and out byte for byte, including NUL, and the table is still empty,
// so no two neighbouring bytes can be taken for a pair.
TEST(Charset, CodePageBytesStayWhole) {
  std::string every;
  for (int c = 0; c < 256; ++c) every.push_back(static_cast<char>(c));
  StandIns standIns;
  EXPECT_EQ(ToInside(every, Charset::kCp437, standIns), every);
  EXPECT_EQ(FromInside(every, Charset::kCp437, standIns), every);
  // Into UTF-8 the upper half is written as its glyphs; controls stay controls.
  EXPECT_EQ(FromInside("\x80"
                       "a\t\x82",
                       Charset::kUtf8, standIns),
            "\xC3\x87"
            "a\t\xC3\xA9");
}

TEST(Charset, StandInsAreStableAndDistinct) {
  StandIns standIns;
  std::string dash = standIns.Intern(U'\u2014');
  std::string euro = standIns.Intern(U'\u20AC');
  EXPECT_EQ(standIns.Intern(U'\u2014'), dash);
  EXPECT_NE(dash, euro);
  // Asserted, not expected, because the next check indexes both bytes.
  ASSERT_EQ(dash.size(), 2u);
  EXPECT_EQ(standIns.Lookup(static_cast<unsigned char>(dash[0]), static_cast<unsigned char>(dash[1])), U'\u2014');
  // A code page 437 text whose control picture is followed by a letter is no pair until one is given out.
  EXPECT_EQ(standIns.Lookup(0x03, 0x82), std::nullopt);
}

TEST(Charset, StandInsStopAtCapacity) {
  StandIns standIns;
  // Each character from U+4E00 on is new to the table and adds one entry. The assertion also ends
  // the loop if a pair is refused before the table is full, when the size would stop growing.
  for (char32_t c = 0x4E00; standIns.size() < StandIns::kCapacity; ++c) ASSERT_EQ(standIns.Intern(c).size(), 2u);
  // The dash was not interned before, so it would need a new entry.
  EXPECT_EQ(standIns.Intern(U'\u2014'), "?");
}

TEST(Charset, FileBytesWithAndWithoutByteOrderMark) {
  struct Case {
    std::string_view bytes;
    CharsetSetting setting;
    Charset charset;
    bool mark;
    std::string_view inside;
  };
  // Under kAuto a byte order mark makes even plain ASCII UTF-8; it is removed from the text and
  // remembered in byteOrderMark. With code page 437 forced, the same three bytes are ordinary
  // characters and stay.
  const Case cases[] = {
      {"\xEF\xBB\xBFplain", CharsetSetting::kAuto, Charset::kUtf8, true, "plain"},
      {"\xEF\xBB\xBF"
       "caf\xC3\xA9",
       CharsetSetting::kAuto, Charset::kUtf8, true, "caf\x82"},
      {"\xEF\xBB\xBFplain", CharsetSetting::kCp437, Charset::kCp437, false, "\xEF\xBB\xBFplain"},
      {"caf\x82", CharsetSetting::kAuto, Charset::kCp437, false, "caf\x82"},
      {"caf\xC3\xA9", CharsetSetting::kAuto, Charset::kUtf8, false, "caf\x82"},
  };
  StandIns standIns;
  for (const Case& c : cases) {
    InsideText inside = FileToInside(c.bytes, c.setting, standIns);
    EXPECT_EQ(inside.charset, c.charset) << c.bytes;
    EXPECT_EQ(inside.byteOrderMark, c.mark) << c.bytes;
    EXPECT_EQ(inside.text, c.inside) << c.bytes;
  }
}

TEST(Charset, CutNeverSplitsAPair) {
  StandIns standIns;
  // The pair takes bytes 2 and 3, so a cut at 3 falls inside it and drops back to 2, while a cut
  // at 4 keeps it whole.
  std::string text = "ab" + standIns.Intern(U'\u2014') + "c";
  EXPECT_EQ(CutInside(text, 3, standIns), "ab");
  EXPECT_EQ(CutInside(text, 4, standIns), text.substr(0, 4));
  EXPECT_EQ(CutInside("abc\x1C", 4, standIns), "abc\x1C") << "a lone control byte is a character of its own";
}

TEST(Charset, RowGlyphsDrawStandInsAsTheirCharacters) {
  StandIns standIns;
  std::string row = "a" + standIns.Intern(U'\u2014') + standIns.Intern(U'\u65E5') + "\x82";
  // One glyph for each byte of the row: 1 + 2 + 2 + 1 = 6.
  std::array<char32_t, 6> glyphs{};
  RowGlyphs({reinterpret_cast<const unsigned char*>(row.data()), row.size()}, glyphs, standIns);
  // A pair fills two cells. The dash is one column wide, so a blank follows it; the ideograph is
  // two columns wide, so its second cell holds 0.
  EXPECT_EQ(glyphs, (std::array<char32_t, 6>{U'a', U'\u2014', U' ', U'\u65E5', 0, U'\u00E9'}));
}

TEST(Charset, UnwritableNoticeText) {
  EXPECT_EQ(UnwritableNotice(1, Charset::kCp437), "1 character could not be written in CP437");
  EXPECT_EQ(UnwritableNotice(3, Charset::kCp437), "3 characters could not be written in CP437");
}

}  // namespace
}  // namespace wrf
