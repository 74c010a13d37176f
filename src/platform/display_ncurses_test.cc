// The display on a real terminal through ncursesw: the visible page, the cursor and the mouse pointer.
// These tests run the terminal probe in a pseudo-terminal and read back what libvterm rendered.
#include "platform/display_ncurses.h"

#include <gtest/gtest.h>

#include <csignal>
#include <memory>

#include "testing/program_runner.h"
#include "testing/pty_harness.h"
#include "testing/temp_dir.h"
#include "text/cp437.h"
#include "text/utf8.h"

namespace wrf {
namespace {

using testing::PtyHarness;
using testing::PtyRun;

constexpr char kPainted[] = "Keys show their DOS codes";
constexpr char kAltX[] = "\x1bx";

std::unique_ptr<PtyHarness> StartProbe(const PtyRun& run = {}) {
  auto terminal = std::make_unique<PtyHarness>(testing::BuiltProgram("wrf_terminal_probe"), run);
  EXPECT_TRUE(terminal->WaitForText(kPainted)) << terminal->Screen();
  terminal->Settle(50);
  return terminal;
}

std::string Glyph(unsigned char c) {
  std::string text;
  AppendUtf8(text, Cp437Glyph(c));
  return text;
}

TEST(NcursesDisplay, EveryByteShowsItsGlyph) {
  auto terminal = StartProbe();
  for (int c = 0; c < 256; ++c) {
    int column = 9 + 2 * (c % 32), row = 3 + c / 32;
    EXPECT_EQ(terminal->Cell(column, row).text, Glyph(static_cast<unsigned char>(c))) << "byte " << c;
  }
  testing::TerminalCell corner = terminal->Cell(80, 25);
  EXPECT_EQ(corner.text, Glyph(0xDB)) << "the bottom right cell is drawn without scrolling";
  EXPECT_EQ(corner.foreground, 1);
  EXPECT_EQ(terminal->Row(1).substr(0, 25), "  Wrenfold terminal probe") << "nothing scrolled";
}

TEST(NcursesDisplay, ControlBytesInCellsShowAsGlyphsAndDoNothing) {
  auto terminal = StartProbe();
  // ESC, CR and BS between brackets; then an OSC that would set the window title.
  const std::string expected = std::string("  Controls: [") + Glyph(0x1B) + Glyph(0x0D) + Glyph(0x08) + "] " +
                               Glyph(0x1B) + "]0;hijacked" + Glyph(0x07) + "<end";
  const std::string row = terminal->Row(21);
  EXPECT_EQ(row.substr(0, expected.size()), expected);
  EXPECT_EQ(row.substr(expected.size()), std::string(80 - 35, ' ')) << "35 cells, one for each byte";
  EXPECT_EQ(terminal->title(), "");
  EXPECT_EQ(terminal->output().find("\x1b]"), std::string::npos);
  EXPECT_TRUE(terminal->Row(20).find_first_not_of(' ') == std::string::npos) << "the row above is untouched";
  EXPECT_TRUE(terminal->Row(22).find_first_not_of(' ') == std::string::npos) << "the row below is untouched";
}

TEST(NcursesDisplay, DosColoursBecomeAnsiColours) {
  auto terminal = StartProbe();
  const int ansi[8] = {0, 4, 2, 6, 1, 5, 3, 7};  // DOS colour -> ANSI colour
  for (int background = 0; background < 8; ++background) {
    for (int foreground = 0; foreground < 16; ++foreground) {
      testing::TerminalCell cell = terminal->Cell(9 + 2 * foreground, 12 + background);
      EXPECT_EQ(cell.text, std::string(1, static_cast<char>('A' + foreground)));
      EXPECT_EQ(cell.foreground, ansi[foreground & 7] + (foreground & 8))
          << "fg " << foreground << " bg " << background;
      EXPECT_EQ(cell.background, ansi[background]) << "fg " << foreground << " bg " << background;
      EXPECT_FALSE(cell.blink);
    }
  }
  testing::TerminalCell blink = terminal->Cell(45, 12);
  EXPECT_EQ(blink.text, "B");
  EXPECT_TRUE(blink.blink);
  EXPECT_EQ(blink.foreground, 11);
  EXPECT_EQ(blink.background, 0);
}

TEST(NcursesDisplay, EightColourTerminalsShowBrightColoursAsBold) {
  PtyRun run;
  run.environment = {"TERM=xterm"};
  auto terminal = StartProbe(run);
  struct Case {
    int foreground, background;
    int ansiForeground, ansiBackground;
    bool bold;
  };
  const Case cases[] = {
      {7, 0, 7, 0, false},  // grey on black: the terminal's first pair
      {15, 1, 7, 4, true},  // white on blue
      {12, 3, 1, 6, true},  // light red on cyan
      {1, 7, 4, 7, false},  // blue on grey
      {8, 0, 0, 0, true},   // dark grey on black
  };
  for (const Case& c : cases) {
    testing::TerminalCell cell = terminal->Cell(9 + 2 * c.foreground, 12 + c.background);
    EXPECT_EQ(cell.foreground, c.ansiForeground) << "fg " << c.foreground << " bg " << c.background;
    EXPECT_EQ(cell.background, c.ansiBackground) << "fg " << c.foreground << " bg " << c.background;
    EXPECT_EQ(cell.bold, c.bold) << "fg " << c.foreground << " bg " << c.background;
  }
}

TEST(NcursesDisplay, CursorPositionAndShape) {
  struct Case {
    const char* style;
    bool visible;
    int shape;
  };
  const Case cases[] = {
      {"0", false, 0},
      {"1", true, VTERM_PROP_CURSORSHAPE_UNDERLINE},
      {"2", true, VTERM_PROP_CURSORSHAPE_BLOCK},
      {"4", true, VTERM_PROP_CURSORSHAPE_BLOCK},
  };
  for (const Case& c : cases) {
    PtyRun run;
    run.arguments = {std::string("--cursor=") + c.style};
    auto terminal = StartProbe(run);
    EXPECT_EQ(terminal->cursorVisible(), c.visible) << "style " << c.style;
    if (!c.visible) continue;
    EXPECT_EQ(terminal->cursorShape(), c.shape) << "style " << c.style;
    EXPECT_EQ(terminal->cursorColumn(), 40) << "style " << c.style;
    EXPECT_EQ(terminal->cursorRow(), 22) << "style " << c.style;
  }
}

TEST(NcursesDisplay, AKeyRedrawsOnlyWhatChanged) {
  auto terminal = StartProbe();
  terminal->ResetByteCount();
  std::size_t before = terminal->output().size();
  terminal->Send("a");
  ASSERT_TRUE(terminal->WaitForText("Key 1: 61"));
  terminal->Settle(50);
  std::string sent = terminal->output().substr(before);
  EXPECT_LT(terminal->bytesReceived(), 200u) << "one line of text changed";
  EXPECT_EQ(sent.find("\x1b[2J"), std::string::npos) << "no clear for a key";
  EXPECT_TRUE(terminal->Shows("Controls:")) << "the rest of the screen stays";
}

TEST(NcursesDisplay, GivesTheUserScreenBackAtTheEnd) {
  PtyRun run;
  run.userScreen = "user$ ls\r\nfile-one  file-two\r\nuser$ probe\r\n";
  auto terminal = StartProbe(run);
  EXPECT_TRUE(terminal->altScreen());
  EXPECT_FALSE(terminal->Shows("file-one"));
  EXPECT_EQ(terminal->mouseMode(), VTERM_PROP_MOUSE_DRAG);
  terminal->Send(kAltX);
  ASSERT_TRUE(terminal->WaitForExit());
  EXPECT_EQ(terminal->exitCode(), 0);
  EXPECT_FALSE(terminal->altScreen());
  EXPECT_EQ(terminal->mouseMode(), VTERM_PROP_MOUSE_NONE);
  EXPECT_TRUE(terminal->cursorVisible());
  EXPECT_EQ(terminal->cursorShape(), VTERM_PROP_CURSORSHAPE_BLOCK) << "the terminal's own shape is back";
  EXPECT_EQ(terminal->Row(2).substr(0, 18), "file-one  file-two");
  EXPECT_EQ(terminal->Row(4).substr(0, 25), "Probe ended after 0 keys.");
}

TEST(NcursesDisplay, SuspendGivesTheTerminalBackAndResumeRepaintsAll) {
  PtyRun run;
  run.userScreen = "user$ probe\r\n";
  run.arguments = {"--suspend=00,3B"};
  auto terminal = StartProbe(run);
  terminal->Send("\x1bOP");
  ASSERT_TRUE(terminal->WaitForText("Outside the full screen")) << terminal->Screen();
  EXPECT_FALSE(terminal->altScreen());
  EXPECT_EQ(terminal->mouseMode(), VTERM_PROP_MOUSE_NONE);
  EXPECT_TRUE(terminal->Shows("user$ probe"));

  terminal->Send("z\r");  // the terminal is in line mode again: the line comes when Enter ends it
  ASSERT_TRUE(terminal->WaitForText(kPainted)) << terminal->Screen();
  terminal->Settle(50);
  EXPECT_TRUE(terminal->altScreen());
  EXPECT_EQ(terminal->mouseMode(), VTERM_PROP_MOUSE_DRAG);
  EXPECT_EQ(terminal->Cell(9 + 2 * 1, 3).text, Glyph(0x01)) << "everything is painted again";
  EXPECT_EQ(terminal->Cell(9 + 2 * 1, 12).foreground, 4) << "in its colours";
}

TEST(NcursesDisplay, EveryCrashGivesTheUserScreenBack) {
  struct Case {
    const char* name;
    int signal;  // 0: the probe's fail key raises a run-time error
    const char* line;
  };
  const Case cases[] = {
      {"SIGTERM", SIGTERM, "wrf_terminal_probe: ended by SIGTERM (Terminated)"},
      {"SIGHUP", SIGHUP, "wrf_terminal_probe: ended by SIGHUP (Hangup)"},
      {"SIGSEGV", SIGSEGV, "Runtime error 216 at"},
      {"run-time error", 0, "Runtime error 201 at"},
  };
  for (const Case& c : cases) {
    PtyRun run;
    run.userScreen = "user$ probe\r\n";
    run.arguments = {"--fail=00,3B"};
    auto terminal = StartProbe(run);
    if (c.signal)
      terminal->Signal(c.signal);
    else
      terminal->Send("\x1bOP");
    ASSERT_TRUE(terminal->WaitForExit()) << c.name;
    EXPECT_FALSE(terminal->altScreen()) << c.name;
    EXPECT_EQ(terminal->mouseMode(), VTERM_PROP_MOUSE_NONE) << c.name;
    EXPECT_TRUE(terminal->cursorVisible()) << c.name;
    EXPECT_EQ(terminal->Row(1).substr(0, 11), "user$ probe") << c.name;
    EXPECT_TRUE(terminal->Shows(c.line)) << c.name << "\n" << terminal->Screen();
  }
}

TEST(NcursesDisplay, SmallTerminalShowsANoticeUntilItIsResized) {
  PtyRun run;
  run.columns = 60;
  run.rows = 20;
  PtyHarness terminal(testing::BuiltProgram("wrf_terminal_probe"), run);
  const std::string notice = "Wrenfold needs a terminal of at least 80 x 25; this one is 60 x 20.";
  ASSERT_TRUE(terminal.WaitFor([&] { return (terminal.Row(1) + terminal.Row(2)).find(notice) != std::string::npos; }))
      << terminal.Screen();
  EXPECT_FALSE(terminal.Shows("Wrenfold terminal probe"));

  terminal.Send("a[B");  // keys typed at the notice are dropped, never replayed
  terminal.Settle(150);
  terminal.Resize(80, 25);
  ASSERT_TRUE(terminal.WaitForText(kPainted)) << terminal.Screen();
  terminal.Send("b");
  EXPECT_TRUE(terminal.WaitForText("Key 1: 62")) << terminal.Screen();
  EXPECT_FALSE(terminal.Shows("needs a terminal"));
}

TEST(NcursesDisplay, EscAndCtrlCAtTheSizeNoticeEndTheProgram) {
  struct Case {
    const char* name;
    int rows;  // of 80 columns
    const char* key;
    int exitCode;
  };
  const Case cases[] = {
      {"Esc leaves", 20, "\x1b", 0},
      {"Ctrl-C interrupts", 20, "\x03", 130},
      {"a program that names no spare row needs 25 rows", 24, "\x1b", 0},
  };
  for (const Case& c : cases) {
    PtyRun run;
    run.rows = c.rows;
    PtyHarness terminal(testing::BuiltProgram("wrf_terminal_probe"), run);
    ASSERT_TRUE(terminal.WaitForText("needs a terminal of at least 80 x 25")) << c.name << "\n" << terminal.Screen();
    terminal.Send(c.key);
    ASSERT_TRUE(terminal.WaitForExit()) << c.name << "\n" << terminal.Screen();
    EXPECT_EQ(terminal.exitCode(), c.exitCode) << c.name;
    EXPECT_FALSE(terminal.altScreen()) << c.name;
  }
}

TEST(NcursesDisplay, LargerTerminalGetsTheScreenCentred) {
  PtyRun run;
  run.columns = 100;
  run.rows = 31;
  PtyHarness terminal(testing::BuiltProgram("wrf_terminal_probe"), run);
  ASSERT_TRUE(terminal.WaitForText(kPainted));
  terminal.Settle(50);
  // 10 columns and 3 rows beside and above the screen.
  EXPECT_EQ(terminal.Row(4).substr(0, 35), std::string(12, ' ') + "Wrenfold terminal probe");
  EXPECT_EQ(terminal.Cell(11, 4).background, 4) << "the title bar starts at the screen's first column";
  EXPECT_EQ(terminal.Cell(10, 4).text, " ") << "the margin is blank";
  EXPECT_EQ(terminal.cursorColumn(), 50);
  EXPECT_EQ(terminal.cursorRow(), 25);

  terminal.Resize(90, 25);
  ASSERT_TRUE(terminal.WaitFor([&] { return terminal.Row(1).substr(0, 28) == "       Wrenfold terminal pro"; }))
      << terminal.Screen();
}

TEST(NcursesDisplay, UsesTheControllingTerminalWhenStandardStreamsAreNot) {
  ::wrf::testing::TempDir directory;
  PtyRun run;
  run.stdinFromNull = true;
  run.stdoutFile = directory / "out.txt";
  auto terminal = StartProbe(run);
  terminal->Send("a");
  EXPECT_TRUE(terminal->WaitForText("Key 1: 61"));
  terminal->Send(kAltX);
  ASSERT_TRUE(terminal->WaitForExit());
  EXPECT_FALSE(terminal->altScreen());
  EXPECT_FALSE(terminal->Shows("Probe ended"));
  EXPECT_EQ(::wrf::testing::ReadFile(directory / "out.txt"), "Probe ended after 1 keys.\n");
}

}  // namespace
}  // namespace wrf
