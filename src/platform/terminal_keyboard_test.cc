// The keyboard on a real terminal: reads the terminal's bytes, decodes them, queues DOS key codes.
// These tests type into the terminal probe in a pseudo-terminal and read the codes it shows.
#include "platform/terminal_keyboard.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <functional>
#include <memory>

#include "testing/program_runner.h"
#include "testing/pty_harness.h"

namespace wrf {
namespace {

using testing::PtyHarness;
using testing::PtyRun;

// F12 ends the probe here, so that every key the programs use can be typed.
std::unique_ptr<PtyHarness> StartProbe(int columns = 80, int rows = 25) {
  // The size set here is the terminal's. The default 80 by 25 matches the program's screen
  // exactly, so cells of the terminal and of the screen have the same numbers; a larger terminal
  // gets margins.
  PtyRun run;
  // The zero prefix and the scan code of F12. No case in the tables below yields 00 86, so no case
  // ends the probe before the cases after it.
  run.arguments = {"--quit=00,86"};
  run.columns = columns;
  run.rows = rows;
  // Each test starts its own probe, so the key and mouse press counts begin afresh and no
  // half-typed sequence carries over.
  auto terminal = std::make_unique<PtyHarness>(testing::BuiltProgram("wrf_terminal_probe"), run);
  // Nothing may be typed before this text shows that the probe is up. EXPECT is used because
  // ASSERT returns without a value and cannot stand in a function that returns one.
  EXPECT_TRUE(terminal->WaitForText("Keys show their DOS codes")) << terminal->Screen();
  return terminal;
}

// The number of keys the probe has shown so far.
int KeysShown(const PtyHarness& terminal) {
  // Reads the number out of the screen text. The heading "Keys show" does not match, since the
  // search wants a blank after "Key"; "Key 12: 00 48" gives 12, as atoi stops at the colon. Before
  // the first key nothing is found and the count is 0.
  std::string screen = terminal.Screen();
  std::size_t at = screen.find("Key ");
  return at == std::string::npos ? 0 : std::atoi(screen.c_str() + at + 4);
}

// One table row: `type` is run against the probe and must produce exactly one key, and `name` only
// serves the failure message.
struct Typed {
  const char* name;
  std::function<void(PtyHarness&)> type;
  std::string codes;  // as the probe shows them
};

// The form in which the probe shows an extended key: 0x3B gives "00 3B". Scan codes up to FF take
// five characters and the terminating null, which fits the buffer.
std::string Extended(int scan) {
  char text[8];
  std::snprintf(text, sizeof text, "00 %02X", scan);
  return text;
}

// Runs the cases in order on one probe, so a case may depend on what the one before it left
// behind.
void ExpectCodes(PtyHarness& terminal, const std::vector<Typed>& cases) {
  for (const Typed& c : cases) {
    // The count is read again for each case, so one that fails does not shift the number expected
    // of the next.
    int before = KeysShown(terminal);
    c.type(terminal);
    // The running number tells a new key from an old one with the same code. Backspace as DEL and
    // as BS both give 08: they must show as key 7 and key 8 of their table, or the second would
    // pass on the text of the first. The blank at the end makes sure that the codes stop there.
    std::string shown = "Key " + std::to_string(before + 1) + ": " + c.codes + " ";
    // Seen once, and still there when the row is wholly drawn.
    bool seen = terminal.WaitForText(shown, 3000);
    terminal.Settle(10);
    EXPECT_TRUE(seen && terminal.Shows(shown)) << c.name << " (" << c.codes << ") shows " << terminal.Row(23);
  }
}

// The closure owns its bytes, because the table row is typed long after the argument has gone. A
// literal passed here ends at its first null byte, so a null cannot be sent this way.
std::function<void(PtyHarness&)> Bytes(std::string bytes) {
  return [bytes = std::move(bytes)](PtyHarness& terminal) { terminal.Send(bytes); };
}

// Fixed byte sequences, independent of how the harness would encode a key. Different encodings of
// one key must meet in one code: Home comes as ESC [ H and as ESC [ 1 ~, and both give 00 47. In
// the xterm forms the number after the semicolon is the modifier, 3 for Alt and 5 for Ctrl.
TEST(TerminalKeyboard, XtermSequencesArriveAsDosCodes) {
  auto terminal = StartProbe();
  // Some literals are split in two because a hexadecimal escape takes every hex digit that
  // follows: "\x0f" joined to "a1" would be read as one oversized escape. Letters such as q or O
  // end the escape by themselves.
  ExpectCodes(*terminal, {
                             {"letter", Bytes("a"), "61"},
                             {"capital", Bytes("Z"), "5A"},
                             {"digit", Bytes("7"), "37"},
                             {"punctuation", Bytes(","), "2C"},
                             {"Enter", Bytes("\r"), "0D"},
                             {"Tab", Bytes("\t"), "09"},
                             {"Backspace as DEL", Bytes("\x7f"), "08"},
                             {"Backspace as BS", Bytes("\b"), "08"},
                             {"Ctrl-T", Bytes("\x14"), "14"},
                             {"Ctrl-U", Bytes("\x15"), "15"},
                             {"Ctrl-Y", Bytes("\x19"), "19"},
                             {"typed e acute", Bytes("\xC3\xA9"), "82"},
                             {"Up", Bytes("\x1b[A"), "00 48"},
                             {"Down, application mode", Bytes("\x1bOB"), "00 50"},
                             {"Left", Bytes("\x1b[D"), "00 4B"},
                             {"Right", Bytes("\x1b[C"), "00 4D"},
                             {"Home", Bytes("\x1b[H"), "00 47"},
                             {"End", Bytes("\x1b[F"), "00 4F"},
                             {"PgUp", Bytes("\x1b[5~"), "00 49"},
                             {"PgDn", Bytes("\x1b[6~"), "00 51"},
                             {"Ins", Bytes("\x1b[2~"), "00 52"},
                             {"Del", Bytes("\x1b[3~"), "00 53"},
                             {"Ctrl-Left", Bytes("\x1b[1;5D"), "00 73"},
                             {"Ctrl-Right", Bytes("\x1b[1;5C"), "00 74"},
                             {"Ctrl-Home", Bytes("\x1b[1;5H"), "00 77"},
                             {"Ctrl-End", Bytes("\x1b[1;5F"), "00 75"},
                             {"Ctrl-PgUp", Bytes("\x1b[5;5~"), "00 84"},
                             {"Ctrl-PgDn", Bytes("\x1b[6;5~"), "00 76"},
                             {"F1", Bytes("\x1bOP"), "00 3B"},
                             {"F4", Bytes("\x1bOS"), "00 3E"},
                             {"F5", Bytes("\x1b[15~"), "00 3F"},
                             {"F10", Bytes("\x1b[21~"), "00 44"},
                             {"Alt-F1", Bytes("\x1b[1;3P"), "00 68"},
                             {"Alt-F10", Bytes("\x1b[21;3~"), "00 71"},
                             {"Ctrl-F1", Bytes("\x1b[1;5P"), "00 5E"},
                             {"Ctrl-F7", Bytes("\x1b[18;5~"), "00 64"},
                             {"Alt-Q", Bytes("\x1bq"), "00 10"},
                             {"Alt-M", Bytes("\x1bm"), "00 32"},
                             {"Alt-X", Bytes("\x1bx"), "00 2D"},
                             {"Alt-1",
                              Bytes("\x1b"
                                    "1"),
                              "00 78"},
                             {"Alt-0",
                              Bytes("\x1b"
                                    "0"),
                              "00 81"},
                             {"Alt-=", Bytes("\x1b="), "00 83"},
                             {"Home inside tmux or screen", Bytes("\x1b[1~"), "00 47"},
                             {"End inside tmux or screen", Bytes("\x1b[4~"), "00 4F"},
                             {"F1 on the Linux console", Bytes("\x1b[[A"), "00 3B"},
                             {"F5 on the Linux console", Bytes("\x1b[[E"), "00 3F"},
                             {"Ctrl-O 1 for F1",
                              Bytes("\x0f"
                                    "1"),
                              "00 3B"},
                             {"Ctrl-O 0 for F10",
                              Bytes("\x0f"
                                    "0"),
                              "00 44"},
                             {"Ctrl-O a 1 for Alt-F1",
                              Bytes("\x0f"
                                    "a1"),
                              "00 68"},
                             {"Ctrl-O a 0 for Alt-F10",
                              Bytes("\x0f"
                                    "a0"),
                              "00 71"},
                             {"Ctrl-O c 1 for Ctrl-F1",
                              Bytes("\x0f"
                                    "c1"),
                              "00 5E"},
                             {"Ctrl-O c 7 for Ctrl-F7",
                              Bytes("\x0f"
                                    "c7"),
                              "00 64"},
                             {"Ctrl-O typed key by key",
                              [](PtyHarness& t) {
                                // The pauses make the three bytes arrive apart, so the unfinished
                                // Ctrl-O prefix has to outlive them. Neither the prefix nor the
                                // "a" may show as a key, or the number would be wrong: all three
                                // bytes count as one key, Alt-F3, 68 + 2 = 6A.
                                t.Send("\x0f");
                                t.Settle(60);
                                t.Send("a");
                                t.Settle(60);
                                t.Send("3");
                              },
                              "00 6A"},
                         });
}

// Here the harness is given keys and modifiers and produces the bytes, so the test covers the
// sequences a terminal really sends for them and not only those listed by hand above.
TEST(TerminalKeyboard, KeysAsTheTerminalEncodesThem) {
  auto terminal = StartProbe();
  // Key and modifier are captured by copy, since the closures run in ExpectCodes after these
  // parameters are gone.
  auto key = [](VTermKey k, VTermModifier m = VTERM_MOD_NONE) { return [k, m](PtyHarness& t) { t.SendKey(k, m); }; };
  auto character = [](char32_t c, VTermModifier m = VTERM_MOD_NONE) {
    return [c, m](PtyHarness& t) { t.SendCharacter(c, m); };
  };
  std::vector<Typed> cases = {
      {"Enter", key(VTERM_KEY_ENTER), "0D"},
      {"Esc", key(VTERM_KEY_ESCAPE), "1B"},
      {"Backspace", key(VTERM_KEY_BACKSPACE), "08"},
      {"Up", key(VTERM_KEY_UP), "00 48"},
      {"Ctrl-Left", key(VTERM_KEY_LEFT, VTERM_MOD_CTRL), "00 73"},
      {"Ctrl-Home", key(VTERM_KEY_HOME, VTERM_MOD_CTRL), "00 77"},
      {"Ctrl-End", key(VTERM_KEY_END, VTERM_MOD_CTRL), "00 75"},
      {"Ctrl-PgUp", key(VTERM_KEY_PAGEUP, VTERM_MOD_CTRL), "00 84"},
      {"Ctrl-PgDn", key(VTERM_KEY_PAGEDOWN, VTERM_MOD_CTRL), "00 76"},
      {"Del", key(VTERM_KEY_DEL), "00 53"},
      {"Ctrl-T", character('t', VTERM_MOD_CTRL), "14"},
      {"Alt-=", character('=', VTERM_MOD_ALT), "00 83"},
      {"typed light shade", character(0x2591), "B0"},
  };
  // Each group of function keys has consecutive scan codes, so key n is the group's first code
  // plus n - 1. F10 gives 3B + 9 = 44 and Alt-F10 gives 68 + 9 = 71.
  for (int n = 1; n <= 10; ++n) {
    // The macro yields an integer, which C++ does not turn into the enumeration without a cast.
    auto f = static_cast<VTermKey>(VTERM_KEY_FUNCTION(n));
    cases.push_back({"F-key", key(f), Extended(0x3B + n - 1)});
    cases.push_back({"Alt-F-key", key(f, VTERM_MOD_ALT), Extended(0x68 + n - 1)});
    // The Ctrl group is tested up to F7, 5E + 6 = 64.
    if (n <= 7) cases.push_back({"Ctrl-F-key", key(f, VTERM_MOD_CTRL), Extended(0x5E + n - 1)});
  }
  // Alt with every letter gives the letter's scan code.
  const char* rows[] = {"qwertyuiop", "asdfghjkl", "zxcvbnm"};
  // The scan code of the first letter in each row above. The others count up in keyboard order,
  // not in the alphabet's: M is the seventh of its row, 2C + 6 = 32.
  const int first[] = {0x10, 0x1E, 0x2C};
  for (int r = 0; r < 3; ++r)
    for (int i = 0; rows[r][i]; ++i)
      cases.push_back(
          {"Alt-letter", character(static_cast<char32_t>(rows[r][i]), VTERM_MOD_ALT), Extended(first[r] + i)});
  // The digits follow the keyboard too, where 0 stands after 9: Alt-1 is 78, Alt-9 is 80 and Alt-0
  // is 81.
  for (int d = 0; d <= 9; ++d)
    cases.push_back({"Alt-digit", character(static_cast<char32_t>('0' + d), VTERM_MOD_ALT),
                     Extended(d == 0 ? 0x81 : 0x78 + d - 1)});
  // 76 cases on one probe: 13 listed, 27 function keys, 26 letters and 10 digits. Many share a
  // name, so the failure message adds the codes.
  ExpectCodes(*terminal, cases);
}

// The order of the cases matters. The lone Esc has already been shown when "q" arrives, so "q"
// must be a plain letter, 71, while the same two bytes sent together are Alt-Q. In the last case
// the Ctrl-O is dropped without a key of its own and the Esc still counts.
TEST(TerminalKeyboard, EscAloneIsEscAndEscWithALetterIsAlt) {
  auto terminal = StartProbe();
  ExpectCodes(*terminal, {
                             {"Esc alone", Bytes("\x1b"), "1B"},
                             {"a letter after the Esc was shown", Bytes("q"), "71"},
                             {"Esc and the letter at once", Bytes("\x1bq"), "00 10"},
                             {"Esc after a Ctrl-O that did not complete", Bytes("\x0f\x1b"), "1B"},
                         });
}

TEST(TerminalKeyboard, MouseClicksReachTheMouseWithThePointerDrawnWhereTheyWere) {
  auto terminal = StartProbe();
  // The reset puts the pointer at x 320, y 96 in units of eight per cell, which is column 320 / 8
  // + 1 = 41 and row 96 / 8 + 1 = 13.
  EXPECT_TRUE(terminal->WaitFor([&] { return terminal->Cell(41, 13).background == 7; }))
      << "the pointer starts in the middle, inverted";
  terminal->SendClick(10, 5);
  // ASSERT, because the colour checks below mean nothing unless the click has arrived and moved
  // the pointer.
  ASSERT_TRUE(terminal->WaitForText("Mouse press 1: buttons 1 at column 10 row 5")) << terminal->Row(24);
  terminal->Settle(50);  // the probe counts a press when the poll before it saw no button
  // The pointer is drawn by swapping the colours of its cell: grey on black, 7 on 0, becomes 0 on
  // 7.
  EXPECT_EQ(terminal->Cell(10, 5).foreground, 0);
  EXPECT_EQ(terminal->Cell(10, 5).background, 7);
  EXPECT_EQ(terminal->Cell(41, 13).background, 0) << "the old place is back as it was";
  // The last cell of the screen, with the other button: 2 is the right button's bit in Buttons().
  terminal->SendClick(80, 25, 2);
  EXPECT_TRUE(terminal->WaitForText("Mouse press 2: buttons 2 at column 80 row 25")) << terminal->Row(24);
}

TEST(TerminalKeyboard, ClicksOnACentredScreenCountFromItsCorner) {
  auto terminal = StartProbe(100, 31);  // 10 columns and 3 rows beside and above the screen
  // Less the margins this is column 20 - 10 = 10 and row 8 - 3 = 5.
  terminal->SendClick(20, 8);
  EXPECT_TRUE(terminal->WaitForText("Mouse press 1: buttons 1 at column 10 row 5")) << terminal->Screen();
  // Lets a poll see the button up, or the next press would not be counted as a new one.
  terminal->Settle(50);
  terminal->SendClick(5, 8);  // in the margin
  // The screen's top left cell: 11 - 10 = 1 and 4 - 3 = 1. It must be press 2; had the click in
  // the margin counted, it would be press 3.
  terminal->SendClick(11, 4);
  EXPECT_TRUE(terminal->WaitForText("Mouse press 2: buttons 1 at column 1 row 1")) << terminal->Screen();
}

}  // namespace
}  // namespace wrf
