// Turns the bytes a terminal sends, and the time they took, into DOS key codes and mouse reports.
#include "text/key_decoder.h"

#include <gtest/gtest.h>

#include <cstdio>

#include "text/charset.h"
#include "text/key_codes.h"
#include "text/utf8.h"

namespace wrf {
namespace {

// Keys as the hex bytes a program reads ("00 48" for Up), mouse reports in words.
std::string Describe(const std::vector<InputEvent>& events) {
  std::string text;
  for (const InputEvent& event : events) {
    // The blank goes only between events, so an empty list gives an empty text and a row can
    // expect "" when nothing came out.
    if (!text.empty()) text += ' ';
    char buffer[64];
    if (const auto* key = std::get_if<DosKey>(&event)) {
      // A character of 0 marks an extended key, whose scan code then follows "00". That is how
      // Ctrl-@ shows as "00 03" although the byte sent was a single zero.
      if (key->character == 0)
        std::snprintf(buffer, sizeof buffer, "00 %02X", key->scan);
      else
        std::snprintf(buffer, sizeof buffer, "%02X", key->character);
    } else {
      // std::get throws if the event holds something else, so a further kind of event would fail
      // the test here instead of being described wrongly.
      const auto& m = std::get<MouseReport>(event);
      static const char* const kActions[] = {"press", "release", "motion"};
      static const char* const kButtons[] = {"none", "left", "middle", "right"};
      // The enum values index the two word tables directly and without a range check, so the words
      // must stay in the order of the enumerators.
      std::snprintf(buffer, sizeof buffer, "%s %s %d,%d", kActions[static_cast<int>(m.action)],
                    kButtons[static_cast<int>(m.button)], m.column, m.row);
    }
    text += buffer;
  }
  return text;
}

struct Sent {
  const char* name;
  // A std::string and not a char pointer, because the Ctrl-@ row sends a zero byte, which would
  // end a C string before it began.
  std::string bytes;
  const char* keys;
};

// Each row is read whole at one moment; a complete key must come out at once, without waiting.
void ExpectAtOnce(const std::vector<Sent>& cases) {
  for (const Sent& c : cases) {
    // Each row gets its own table and decoder, so a prefix or half sequence left by one row cannot
    // change the next. The table comes first because the decoder works on it and must be destroyed
    // before it.
    StandIns standIns;
    KeyDecoder decoder(standIns);
    EXPECT_EQ(Describe(decoder.Feed(c.bytes, 0)), c.keys) << c.name;
    // -1 means that nothing waits on time. A lone Ctrl-O gives -1 too, so this check does not
    // notice a prefix still pending; only the compared keys can show that.
    EXPECT_EQ(decoder.MillisecondsToExpiry(0), -1) << c.name << ": bytes left waiting";
  }
}

// DEL and BS both become 08, since terminals differ in which of them the Backspace key sends. The
// last row has a sequence between letters in one read: decoding must go on with the byte right
// after its end.
TEST(KeyDecoder, PlainCharactersAndControlKeys) {
  ExpectAtOnce({
      {"letter", "a", "61"},
      {"capital", "Z", "5A"},
      {"digit", "5", "35"},
      {"punctuation", "~", "7E"},
      {"Enter", "\r", "0D"},
      {"Tab", "\t", "09"},
      {"Backspace as DEL", "\x7f", "08"},
      {"Backspace as BS", "\b", "08"},
      {"Ctrl-T", "\x14", "14"},
      {"Ctrl-U", "\x15", "15"},
      {"Ctrl-Y", "\x19", "19"},
      {"Ctrl-@", std::string(1, '\0'), "00 03"},
      {"several in one read", "ab\x1b[Ac", "61 62 00 48 63"},
  });
}

// In the "1;5" forms the second number is 1 plus a sum of Shift 1, Alt 2 and Ctrl 4: 5 is Ctrl, 2
// is Shift. rxvt marks Ctrl by the last byte instead, "^" for "~" or a small letter after ESC O,
// and Alt by one more ESC in front. Shift with a cursor key has no code of its own and gives the
// plain one.
TEST(KeyDecoder, CursorAndEditingKeys) {
  ExpectAtOnce({
      {"Up", "\x1b[A", "00 48"},
      {"Down", "\x1b[B", "00 50"},
      {"Right", "\x1b[C", "00 4D"},
      {"Left", "\x1b[D", "00 4B"},
      {"Home", "\x1b[H", "00 47"},
      {"End", "\x1b[F", "00 4F"},
      {"Up, application mode", "\x1bOA", "00 48"},
      {"Home, application mode", "\x1bOH", "00 47"},
      {"End, application mode", "\x1bOF", "00 4F"},
      {"Home, vt", "\x1b[1~", "00 47"},
      {"Ins", "\x1b[2~", "00 52"},
      {"Del", "\x1b[3~", "00 53"},
      {"End, vt", "\x1b[4~", "00 4F"},
      {"PgUp", "\x1b[5~", "00 49"},
      {"PgDn", "\x1b[6~", "00 51"},
      {"Home, rxvt", "\x1b[7~", "00 47"},
      {"End, rxvt", "\x1b[8~", "00 4F"},
      {"Ctrl-Left", "\x1b[1;5D", "00 73"},
      {"Ctrl-Right", "\x1b[1;5C", "00 74"},
      {"Ctrl-Home", "\x1b[1;5H", "00 77"},
      {"Ctrl-End", "\x1b[1;5F", "00 75"},
      {"Ctrl-PgUp", "\x1b[5;5~", "00 84"},
      {"Ctrl-PgDn", "\x1b[6;5~", "00 76"},
      {"Ctrl-Left, rxvt", "\x1bOd", "00 73"},
      {"Ctrl-PgUp, rxvt", "\x1b[5^", "00 84"},
      {"Shift-Up is Up", "\x1b[1;2A", "00 48"},
      {"Alt-Up, rxvt", "\x1b\x1b[A", "00 98"},
      {"Shift-Tab", "\x1b[Z", "00 0F"},
  });
}

// The numbers before "~" have gaps: F5 is 15 but F6 is 17, and F10 is 21 but F11 is 23, so they
// cannot be turned into a key by one subtraction. The DOS codes do run on from F1 to F10: Ctrl-F7
// is 5E + 6 = 64, Alt-F10 is 68 + 9 = 71. In the last row 9 is 1 plus Meta's 8.
TEST(KeyDecoder, FunctionKeys) {
  ExpectAtOnce({
      {"F1", "\x1bOP", "00 3B"},
      {"F2", "\x1bOQ", "00 3C"},
      {"F3", "\x1bOR", "00 3D"},
      {"F4", "\x1bOS", "00 3E"},
      {"F5", "\x1b[15~", "00 3F"},
      {"F6", "\x1b[17~", "00 40"},
      {"F7", "\x1b[18~", "00 41"},
      {"F8", "\x1b[19~", "00 42"},
      {"F9", "\x1b[20~", "00 43"},
      {"F10", "\x1b[21~", "00 44"},
      {"F11", "\x1b[23~", "00 85"},
      {"F12", "\x1b[24~", "00 86"},
      {"F1, rxvt", "\x1b[11~", "00 3B"},
      {"F1, Linux console", "\x1b[[A", "00 3B"},
      {"F5, Linux console", "\x1b[[E", "00 3F"},
      {"Shift-F1", "\x1b[1;2P", "00 54"},
      {"Alt-F1", "\x1b[1;3P", "00 68"},
      {"Alt-F4", "\x1b[1;3S", "00 6B"},
      {"Alt-F5", "\x1b[15;3~", "00 6C"},
      {"Alt-F10", "\x1b[21;3~", "00 71"},
      {"Ctrl-F1", "\x1b[1;5P", "00 5E"},
      {"Ctrl-F5", "\x1b[15;5~", "00 62"},
      {"Ctrl-F7", "\x1b[18;5~", "00 64"},
      {"Ctrl-F1, old SS3 form", "\x1bO5P", "00 5E"},
      {"Ctrl-F1, rxvt", "\x1b[11^", "00 5E"},
      {"Ctrl-F7, rxvt", "\x1b[18^", "00 64"},
      {"Meta counts as Alt", "\x1b[1;9P", "00 68"},
  });
}

// Literals are split after "\x1b" where a hex digit follows, as the escape would otherwise swallow
// it: "\x1ba" is one escape too large for a char. A character that has no Alt code comes out as
// itself, without an Esc in front.
TEST(KeyDecoder, AltWithCharacters) {
  ExpectAtOnce({
      {"Alt-Q", "\x1bq", "00 10"},
      {"Alt-P", "\x1bp", "00 19"},
      {"Alt-A",
       "\x1b"
       "a",
       "00 1E"},
      {"Alt-L", "\x1bl", "00 26"},
      {"Alt-Z", "\x1bz", "00 2C"},
      {"Alt-M", "\x1bm", "00 32"},
      {"Alt with Shift", "\x1bX", "00 2D"},
      {"Alt-1",
       "\x1b"
       "1",
       "00 78"},
      {"Alt-9",
       "\x1b"
       "9",
       "00 80"},
      {"Alt-0",
       "\x1b"
       "0",
       "00 81"},
      {"Alt-=", "\x1b=", "00 83"},
      {"Alt-Backspace", "\x1b\x7f", "00 0E"},
      {"Alt with a character without a code", "\x1b!", "21"},
      // Ctrl-Alt-letter has no code; it must not pass for Esc and a Ctrl key.
      {"Ctrl-Alt-A, then a key",
       "\x1b\x01"
       "a",
       "61"},
      {"Ctrl-Alt-X, then a key",
       "\x1b\x18"
       "a",
       "61"},
  });
}

// Ctrl-O and a digit make a function key, with 0 for F10; an a or c between them picks the Alt or
// Ctrl group. A key that does not fit is still delivered, but what came before it is swallowed:
// Ctrl-O, a, x gives only the x.
TEST(KeyDecoder, CtrlOPrefixes) {
  ExpectAtOnce({
      {"F1",
       "\x0f"
       "1",
       "00 3B"},
      {"F9",
       "\x0f"
       "9",
       "00 43"},
      {"F10",
       "\x0f"
       "0",
       "00 44"},
      {"Alt-F1",
       "\x0f"
       "a1",
       "00 68"},
      {"Alt-F10",
       "\x0f"
       "a0",
       "00 71"},
      {"Alt-F2, capital",
       "\x0f"
       "A2",
       "00 69"},
      {"Ctrl-F1",
       "\x0f"
       "c1",
       "00 5E"},
      {"Ctrl-F7",
       "\x0f"
       "c7",
       "00 64"},
      {"another key cancels the prefix", "\x0fx", "78"},
      {"another key cancels the group",
       "\x0f"
       "ax",
       "78"},
      {"a sequence after the prefix", "\x0f\x1b[A", "00 48"},
  });
}

// A character that code page 437 holds comes out as its byte there, any other as the extended code
// FE. The note sign is the picture of byte 0D, so mapping it by picture would press Enter. A C1
// control and a stray continuation byte give nothing, and the z behind the latter survives.
TEST(KeyDecoder, TypedUtf8Characters) {
  ExpectAtOnce({
      {"e acute", "\xC3\xA9", "82"},
      {"light shade", "\xE2\x96\x91", "B0"},
      {"sharp s", "\xC3\x9F", "E1"},
      {"outside the code page", "\xE2\x82\xAC", "00 FE"},
      {"picture of CR is not Enter", "\xE2\x99\xAA", "00 FE"},
      {"C1 control", "\xC2\x85", ""},
      {"stray continuation byte", "\x80z", "7A"},
  });
}

TEST(KeyDecoder, ACharacterOutsideTheCodePageCarriesItsStandIn) {
  StandIns standIns;
  KeyDecoder decoder(standIns);
  std::string typed;
  // The third character lies above FFFFh and takes four bytes of UTF-8, so it also shows that the
  // pair is not a cut-down character value.
  for (char32_t c : {U'\u20AC', U'\u2014', U'\U0001F600'}) AppendUtf8(typed, c);
  std::vector<InputEvent> events = decoder.Feed(typed, 0);  // three characters in one read
  ASSERT_EQ(events.size(), 3u);
  std::vector<char32_t> carried;
  for (const InputEvent& event : events) {
    const DosKey& key = std::get<DosKey>(event);
    EXPECT_EQ(key.character, 0);
    EXPECT_EQ(key.scan, keys::kTypedStandIn);
    // The pair travels as one 16-bit number with the lead byte on top: the bytes 1C 80 arrive as
    // 1C80h. They are taken apart here because LookupAt reads text.
    const std::string pair = {static_cast<char>(key.standIn >> 8), static_cast<char>(key.standIn & 0xFF)};
    // A pair the table does not know becomes 0, which matches no expected character and so fails
    // the comparison below.
    carried.push_back(standIns.LookupAt(pair, 0).value_or(0));
  }
  // Each event must carry its own pair. If the keys shared one slot for the last character typed,
  // all three would read as the last.
  EXPECT_EQ(carried, (std::vector<char32_t>{U'\u20AC', U'\u2014', U'\U0001F600'}));
}

// The x behind each sequence shows where the dropping stops: no byte of the sequence leaks out as
// a key, and none after it is lost. A control byte breaks off a sequence but still counts as a
// key, hence 0D before 78.
TEST(KeyDecoder, UnknownSequencesAreDroppedWhole) {
  ExpectAtOnce({
      {"unknown tilde key", "\x1b[99~x", "78"},
      {"focus report", "\x1b[Ix", "78"},
      {"broken by a control byte", "\x1b[1;\rx", "0D 78"},
  });
}

// The low two bits of the button number give left, middle, right or none; 32 is added for motion
// and 64 for the wheel, so 35 is motion with no button. The X10 form sends each value plus 32 in
// one byte: 2A is column 10, 25 is row 5, 61 is button 65, wheel down. Its release is number 3,
// which does not tell the button, hence "none".
TEST(KeyDecoder, MouseReports) {
  ExpectAtOnce({
      {"left press", "\x1b[<0;10;5M", "press left 10,5"},
      {"left release", "\x1b[<0;10;5m", "release left 10,5"},
      {"right press", "\x1b[<2;1;1M", "press right 1,1"},
      {"middle press", "\x1b[<1;3;4M", "press middle 3,4"},
      {"drag", "\x1b[<32;11;5M", "motion left 11,5"},
      {"motion without button", "\x1b[<35;11;5M", "motion none 11,5"},
      {"wheel up is a key", "\x1b[<64;1;1M", "00 F0"},
      {"wheel down is a key", "\x1b[<65;40;12M", "00 F1"},
      {"sideways wheel is ignored", "\x1b[<66;1;1M", ""},
      {"X10 wheel down", "\x1b[M\x61\x2a\x25", "00 F1"},
      {"press and release in one read", "\x1b[<0;2;3M\x1b[<0;2;3m", "press left 2,3 release left 2,3"},
      {"with a key behind it", "\x1b[<0;1;1Mq", "press left 1,1 71"},
      {"X10 press", "\x1b[M\x20\x2a\x25", "press left 10,5"},
      {"X10 release", "\x1b[M\x23\x2a\x25", "release none 10,5"},
      {"large SGR position", "\x1b[<0;300;120M", "press left 300,120"},
  });
}

// A row is a series of reads and waits; the keys are all that came out of them.
struct Timed {
  std::string bytes;  // empty: a wait with nothing read
  // Milliseconds on one running clock, not the time since the step before.
  std::int64_t at;
};

// The decoder is passed by reference because its pending bytes must live from step to step.
std::string DecodeTimed(KeyDecoder& decoder, const std::vector<Timed>& steps) {
  std::vector<InputEvent> all;
  for (const Timed& step : steps) {
    // A wait must call Expire, as time alone gives nothing out. Feed gets the time too, since it
    // has to settle bytes that have waited too long before it takes new ones.
    auto events = step.bytes.empty() ? decoder.Expire(step.at) : decoder.Feed(step.bytes, step.at);
    all.insert(all.end(), events.begin(), events.end());
  }
  return Describe(all);
}

// Reads and waits, and the keys they give.
struct TimedCase {
  const char* name;
  std::vector<Timed> steps;
  const char* keys;
};

TEST(KeyDecoder, EscapeTimingAndSplitReads) {
  using Case = TimedCase;
  // The limit itself counts as expired: nothing at 24, Esc at 25. The late letter at 30 has no
  // wait before it, so Feed alone must give out the Esc first. On expiry ESC [ and ESC O turn into
  // Alt keys, while a longer cut-off sequence or half a UTF-8 character is dropped without a key.
  const Case cases[] = {
      {"Esc not yet decided", {{"\x1b", 0}, {"", 24}}, ""},
      {"Esc after the delay", {{"\x1b", 0}, {"", 25}}, "1B"},
      {"Esc then a late letter", {{"\x1b", 0}, {"x", 30}}, "1B 78"},
      {"Alt-X when the letter follows at once", {{"\x1b", 0}, {"x", 10}}, "00 2D"},
      {"sequence split over reads", {{"\x1b[", 0}, {"1;5", 5}, {"D", 10}}, "00 73"},
      {"ESC [ alone is Alt-[", {{"\x1b[", 0}, {"", 30}}, "00 1A"},
      {"ESC O alone is Alt-O", {{"\x1bO", 0}, {"", 30}}, "00 18"},
      {"cut-off sequence dropped", {{"\x1b[1;", 0}, {"", 30}, {"a", 31}}, "61"},
      {"two Escs", {{"\x1b\x1b", 0}, {"", 30}}, "1B 1B"},
      {"Ctrl-O waits without a limit", {{"\x0f", 0}, {"", 5000}, {"2", 5001}}, "00 3C"},
      {"Esc after Ctrl-O is not slowed", {{"\x0f\x1b", 0}, {"", 25}}, "1B"},
      {"UTF-8 split over reads", {{"\xC3", 0}, {"\xA9", 5}}, "82"},
      {"UTF-8 cut off", {{"\xC3", 0}, {"", 30}, {"b", 31}}, "62"},
      {"mouse report split over reads", {{"\x1b[<0;1", 0}, {"0;5M", 1}}, "press left 10,5"},
  };
  for (const Case& c : cases) {
    StandIns standIns;
    // The delay is given here so that the rows do not depend on the default.
    KeyDecoder decoder(standIns, 25);
    EXPECT_EQ(DecodeTimed(decoder, c.steps), c.keys) << c.name;
  }
}

// The wait starts anew with each read: in the first row the last byte comes 120 ms after the ESC,
// past the default of 100, yet the sequence holds because no gap is longer than 60.
TEST(KeyDecoder, ByDefaultASlowLinksSequenceStaysWhole) {
  using Case = TimedCase;
  const Case cases[] = {
      {"Down with its bytes 60 ms apart", {{"\x1b", 0}, {"[", 60}, {"B", 120}}, "00 50"},
      {"Down with 99 ms before its second byte", {{"\x1b", 0}, {"[B", 99}}, "00 50"},
      {"lone Esc not yet at 99 ms", {{"\x1b", 0}, {"", 99}}, ""},
      {"lone Esc at 100 ms", {{"\x1b", 0}, {"", 100}}, "1B"},
  };
  for (const Case& c : cases) {
    StandIns standIns;
    KeyDecoder decoder(standIns);
    EXPECT_EQ(DecodeTimed(decoder, c.steps), c.keys) << c.name;
  }
}

TEST(KeyDecoder, TellsHowLongTheEscWaits) {
  StandIns standIns;
  KeyDecoder decoder(standIns, 25);
  EXPECT_EQ(decoder.MillisecondsToExpiry(0), -1);
  decoder.Feed("\x1b", 100);
  // The Esc came at 100 and expires at 125, so 15 ms are left at 110.
  EXPECT_EQ(decoder.MillisecondsToExpiry(110), 15);
  // Past the limit the answer stays at 0 and does not go negative, as -1 already means that
  // nothing waits. Asking gives nothing out; the Esc stays pending until Expire.
  EXPECT_EQ(decoder.MillisecondsToExpiry(200), 0);
  decoder.Expire(200);
  EXPECT_EQ(decoder.MillisecondsToExpiry(200), -1);
  decoder.Feed("\x0f", 300);
  EXPECT_EQ(decoder.MillisecondsToExpiry(300), -1) << "a prefix does not wait on time";
}

}  // namespace
}  // namespace wrf
