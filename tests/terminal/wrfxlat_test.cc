// The real wrfxlat on a terminal: editing an entry and saving it, glyphs and colours as a user sees them, F1 by
// Ctrl-O, the bell, the user's screen back; and its saved block pasted into WRENFLD.CFG changing what wrenfld writes.
#include <gtest/gtest.h>

#include <csignal>
#include <memory>
#include <string>

#include "testing/program_runner.h"
#include "testing/pty_harness.h"
#include "testing/temp_dir.h"
#include "testing/wrenfld_scene.h"
#include "text/cp437.h"

namespace wrf {
namespace {

using testing::AppendedBlock;
using testing::PtyHarness;
using testing::PtyRun;

const std::string kUserLine = "robin@desk:~/cfg$ wrfxlat";
const std::string kSavedBlock =
    ";========= BEGIN OF WRENFLD XLAT DEFINITION =========\r\nXLATCHAR 142 65\r\n"
    ";========== END OF WRENFLD XLAT DEFINITION ==========\r\n";
constexpr int kAnsiBlue = 4;  // DOS blue 1, the selection's background

std::unique_ptr<PtyHarness> StartWrfxlat(const std::vector<std::string>& arguments = {}) {
  PtyRun run;
  run.arguments = arguments;
  run.userScreen = kUserLine + "\r\n";
  auto terminal = std::make_unique<PtyHarness>(testing::BuiltProgram("wrfxlat"), run);
  EXPECT_TRUE(terminal->WaitForText("Num: 000 001 002")) << terminal->Screen();
  terminal->Settle();
  return terminal;
}

// The glyphs of columns `from` to `to` of a row.
std::string Cells(const PtyHarness& terminal, int row, int from, int to) {
  std::string text;
  for (int column = from; column <= to; ++column) text += terminal.Cell(column, row).text;
  return text;
}

void Press(PtyHarness& terminal, VTermKey key, int times) {
  for (int i = 0; i < times; ++i) terminal.SendKey(key);
}

// The terminal given back: the user's line still there, the cursor shown, exit code 0.
void ExpectEnded(PtyHarness& terminal) {
  ASSERT_TRUE(terminal.WaitForExit()) << terminal.Screen();
  EXPECT_EQ(terminal.exitCode(), 0);
  EXPECT_FALSE(terminal.altScreen());
  EXPECT_TRUE(terminal.cursorVisible());
  EXPECT_TRUE(terminal.Row(1).starts_with(kUserLine)) << terminal.Screen();
}

// Down seven rows and right sixteen codes to 142; Enter, the value 65, Enter.
void Set142To65(PtyHarness& terminal) {
  Press(terminal, VTERM_KEY_DOWN, 7);
  Press(terminal, VTERM_KEY_RIGHT, 16);
  ASSERT_TRUE(terminal.WaitFor([&] { return terminal.Cell(69, 22).background == kAnsiBlue; })) << terminal.Screen();
  terminal.SendKey(VTERM_KEY_ENTER);
  Press(terminal, VTERM_KEY_BACKSPACE, 3);
  terminal.Send("65");
  terminal.SendKey(VTERM_KEY_ENTER);
  // "Old:" shows the glyph of 142, "New:" now an A.
  ASSERT_TRUE(terminal.WaitFor([&] { return terminal.Cell(71, 24).text == "A"; })) << terminal.Screen();
  EXPECT_EQ(terminal.Cell(71, 23).text, "\u00c4");
}

TEST(WrfxlatTerminal, EditsOneEntryAndSavesTheBlock) {
  testing::TempDir dir;
  auto terminal = StartWrfxlat();
  EXPECT_TRUE(terminal->altScreen());
  EXPECT_TRUE(terminal->Row(25).starts_with(" F1 - ASCII Table, \u2191\u2193\u2192\u2190 ENTER - Edit"))
      << terminal->Row(25);
  EXPECT_EQ(terminal->Cell(79, 1).text + terminal->Cell(79, 2).text + terminal->Cell(79, 3).text, "WRF");
  // Every byte its code page 437 glyph, control bytes included.
  EXPECT_EQ(terminal->Cell(11, 2).text, "\u263a");  // code 1
  EXPECT_EQ(terminal->Cell(47, 2).text, "\u25d9");  // code 10, a line feed on a teletype
  Set142To65(*terminal);

  terminal->Send("s");
  ASSERT_TRUE(terminal->WaitForText("Save, enter file name")) << terminal->Screen();
  terminal->Send("block.cfg");
  ASSERT_TRUE(terminal->WaitForText("BLOCK.CFG")) << terminal->Screen();
  terminal->SendKey(VTERM_KEY_ENTER);
  ASSERT_TRUE(terminal->WaitForText("  Done.")) << terminal->Screen();
  terminal->Send(" ");
  ASSERT_TRUE(terminal->WaitFor([&] { return !terminal->Shows("Done."); })) << terminal->Screen();
  terminal->SendKey(VTERM_KEY_ESCAPE);
  ExpectEnded(*terminal);
  EXPECT_EQ(testing::ReadFile(dir / "BLOCK.CFG"), kSavedBlock);
}

// Each code's own glyph on its "Old:" row, the code page 437 glyph wrenfld shows for the byte;
// looked at once the page's last code is drawn (a busy machine may pause in the middle of the page).
void ExpectGlyphs(PtyHarness& terminal, int pageStart, int firstCode, int lastCode) {
  auto shown = [&](int code) {
    const int row = 3 * ((code - pageStart) / 18 + 1) - 1;
    const int column = 5 + 4 * (code % 18) + 2;
    return terminal.Cell(column, row).text;
  };
  auto glyph = [](int code) { return testing::Cp437ToUtf8(std::string(1, static_cast<char>(code))); };
  ASSERT_TRUE(terminal.WaitFor([&] { return shown(lastCode) == glyph(lastCode); })) << terminal.Screen();
  terminal.Settle();
  for (int code = firstCode; code <= lastCode; ++code) EXPECT_EQ(shown(code), glyph(code)) << code;
}

TEST(WrfxlatTerminal, EveryCodeShowsItsCodePage437Glyph) {
  testing::TempDir dir;
  auto terminal = StartWrfxlat();
  ExpectGlyphs(*terminal, 0, 0, 143);
  Press(*terminal, VTERM_KEY_DOWN, 250);
  ASSERT_TRUE(terminal->WaitForText("Num: 252 253 254 255")) << terminal->Screen();
  terminal->Settle();
  ExpectGlyphs(*terminal, 126, 126, 255);
  terminal->SendKey(VTERM_KEY_ESCAPE);
  ExpectEnded(*terminal);
}

// The title stands down column 79 of rows 1-24, white on blue, and column 80
// beside it is blue too, on the rows below the title as on its own.
TEST(WrfxlatTerminal, TheTitleColumnsAreBlueDownToRow24) {
  auto terminal = StartWrfxlat();
  const std::string title = "WRFXlat ver 1.58";
  for (int row = 1; row <= 24; ++row) {
    for (int column : {79, 80}) {
      const testing::TerminalCell cell = terminal->Cell(column, row);
      EXPECT_EQ(cell.background, kAnsiBlue) << "column " << column << ", row " << row;
      const std::string expected = column == 79 && row <= static_cast<int>(title.size())
                                       ? std::string(1, title[static_cast<std::size_t>(row - 1)])
                                       : " ";
      EXPECT_EQ(cell.text.empty() ? " " : cell.text, expected) << "column " << column << ", row " << row;
    }
  }
  terminal->SendKey(VTERM_KEY_ESCAPE);
  ExpectEnded(*terminal);
}

TEST(WrfxlatTerminal, CtrlOOneShowsTheAsciiTableAndTooBigAValueRings) {
  testing::TempDir dir;
  auto terminal = StartWrfxlat();
  terminal->Send(
      "\x0f"
      "1");  // Ctrl-O 1, for a terminal that keeps F1 for itself
  ASSERT_TRUE(terminal->WaitForText("ASCII table (characters from 0 to 255):")) << terminal->Screen();
  terminal->Settle();
  EXPECT_EQ(Cells(*terminal, 21, 13, 17), " 65-A");
  EXPECT_EQ(Cells(*terminal, 4, 74, 78), "255-\u00a0");
  terminal->Send("x");
  ASSERT_TRUE(terminal->WaitForText("Num: 000 001 002")) << terminal->Screen();

  const std::size_t before = terminal->output().size();
  terminal->SendKey(VTERM_KEY_ENTER);
  terminal->SendKey(VTERM_KEY_BACKSPACE);
  terminal->Send("999");
  terminal->SendKey(VTERM_KEY_ENTER);
  ASSERT_TRUE(terminal->WaitFor([&] { return terminal->output().find('\a', before) != std::string::npos; }))
      << "no bell";
  terminal->SendKey(VTERM_KEY_ESCAPE);
  ExpectEnded(*terminal);
}

TEST(WrfxlatTerminal, ANameOnTheCommandLineIsLoadedAtOnce) {
  testing::TempDir dir;
  testing::WriteFile(dir / "keep.cfg", "DEFAULTTAGFILE X.TAG\nXLATCHAR 65 322\n");
  PtyRun run;
  run.arguments = {"keep.cfg"};
  PtyHarness terminal(testing::BuiltProgram("wrfxlat"), run);
  ASSERT_TRUE(terminal.WaitForText("Load, enter file name")) << terminal.Screen();
  ASSERT_TRUE(terminal.WaitForText("KEEP.CFG")) << terminal.Screen();
  terminal.SendKey(VTERM_KEY_ENTER);
  // 65 is the twelfth code of block row 4: its "New:" cell on row 12 shows B.
  ASSERT_TRUE(terminal.WaitFor([&] { return terminal.Cell(51, 12).text == "B"; })) << terminal.Screen();
  terminal.SendKey(VTERM_KEY_ESCAPE);
  ASSERT_TRUE(terminal.WaitForExit());
  EXPECT_EQ(terminal.exitCode(), 0);
}

// A crash and a signal's end both give the user's screen back before their line.
TEST(WrfxlatTerminal, ACrashGivesTheUsersScreenBackFirst) {
  struct Case {
    int signal;
    const char* line;
  };
  for (const Case& c : {Case{SIGTERM, "wrfxlat: ended by SIGTERM (Terminated)"}, Case{SIGSEGV, "Runtime error "}}) {
    testing::TempDir dir;
    auto terminal = StartWrfxlat();
    terminal->Signal(c.signal);
    ASSERT_TRUE(terminal->WaitForExit()) << c.signal;
    EXPECT_FALSE(terminal->altScreen()) << c.signal;
    EXPECT_TRUE(terminal->cursorVisible()) << c.signal;
    EXPECT_TRUE(terminal->Row(1).starts_with(kUserLine)) << c.signal << "\n" << terminal->Screen();
    EXPECT_TRUE(terminal->Shows(c.line)) << c.signal << "\n" << terminal->Screen();
  }
}

TEST(WrfxlatTerminal, ALargerTerminalShowsTheScreenCentredASmallerOneAsksToGrow) {
  testing::TempDir dir;
  PtyRun run;
  run.columns = 100;
  run.rows = 30;
  PtyHarness large(testing::BuiltProgram("wrfxlat"), run);
  ASSERT_TRUE(large.WaitForText("Num: 000 001")) << large.Screen();
  EXPECT_EQ(large.Row(3).find("Num: 000"), 10u) << large.Screen();
  large.SendKey(VTERM_KEY_ESCAPE);
  ASSERT_TRUE(large.WaitForExit());

  run.columns = 70;
  run.rows = 20;
  PtyHarness small(testing::BuiltProgram("wrfxlat"), run);
  ASSERT_TRUE(small.WaitForText("needs a terminal of at least 80 x 25")) << small.Screen();
  small.Resize(80, 25);
  ASSERT_TRUE(small.WaitForText("Num: 000 001")) << small.Screen();
  small.SendKey(VTERM_KEY_ESCAPE);
  ASSERT_TRUE(small.WaitForExit());
  EXPECT_EQ(small.exitCode(), 0);
}

// What wrfxlat saved, pasted into WRENFLD.CFG: the XLAT message status then turns every 142 of the reply into an A.
TEST(WrfxlatTerminal, TheSavedBlockInWrenfldCfgChangesWhatWrenfldWrites) {
  testing::WrenfldScene scene;  // and the current directory while it lives
  {
    auto terminal = StartWrfxlat();
    Set142To65(*terminal);
    terminal->Send("sxlat.blk");
    terminal->SendKey(VTERM_KEY_ENTER);
    ASSERT_TRUE(terminal->WaitForText("  Done.")) << terminal->Screen();
    terminal->Send(" ");
    terminal->SendKey(VTERM_KEY_ESCAPE);
    ExpectEnded(*terminal);
  }
  const std::string block = scene.Get("XLAT.BLK");
  ASSERT_EQ(block, kSavedBlock);

  const std::string reply =
      "Hi Kim,\r\n\x8eu\xdf"
      "ere Ordnung, \x8e"
      "pfel.\r\n";
  scene.Put("WRENFLD.CFG", "DEFAULTTAGFILE TAGS.TAG\r\n" + block);
  scene.Put("TAGS.TAG", "Apples fall far.\r\n");
  scene.Put("REPLY.MSG", reply);
  PtyRun run;
  run.arguments = {"REPLY.MSG"};
  run.environment = scene.Environment();
  PtyHarness wrenfld(testing::BuiltProgram("wrenfld"), run);
  ASSERT_TRUE(wrenfld.WaitForText("NORMAL")) << wrenfld.Screen();
  for (int press = 0; press < 5; ++press) wrenfld.Send("\x1bOS");  // F4 steps the message status
  ASSERT_TRUE(wrenfld.WaitForText("XLAT     ")) << wrenfld.Screen();
  wrenfld.SendKey(VTERM_KEY_ENTER);
  ASSERT_TRUE(wrenfld.WaitForExit()) << wrenfld.Screen();
  EXPECT_EQ(wrenfld.exitCode(), 0);
  EXPECT_EQ(scene.Get("REPLY.MSG"),
            "Hi Kim,\r\nAu\xdf"
            "ere Ordnung, Apfel.\r\n" +
                AppendedBlock({"Apples fall far."}));
}

}  // namespace
}  // namespace wrf
