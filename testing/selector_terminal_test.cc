// The selector as a user meets it: a real terminal, its key sequences and mouse clicks, read back through libvterm.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "testing/program_runner.h"
#include "testing/pty_harness.h"
#include "testing/temp_dir.h"

namespace wrf {
namespace {

using testing::PtyHarness;

// Runs the built probe program in a pseudo-terminal, sends it keys and clicks, and judges it by
// the screen, the exit code and the line left in its redirected output. The fixture writes thirty
// taglines to a fresh directory. Each test calls Start, waits for screen changes rather than for
// fixed times, and reads LastLine only after WaitForExit, when the output is complete.
VTermKey FunctionKey(int n) { return static_cast<VTermKey>(VTERM_KEY_FUNCTION(n)); }

class SelectorTerminal : public ::testing::Test {
 protected:
  SelectorTerminal() {
    std::string lines;
    // Numbers have two digits so that no tagline's text is the beginning of another's, as "Tagline
    // 1" would be of "Tagline 10".
    for (int i = 1; i <= 30; ++i) lines += "Tagline " + std::string(i < 10 ? "0" : "") + std::to_string(i) + "\r\n";
    testing::WriteFile(taglines, lines);
  }

  std::unique_ptr<PtyHarness> Start() {
    testing::PtyRun run;
    run.arguments = {taglines};
    run.stdoutFile = dir / "out.txt";
    auto terminal = std::make_unique<PtyHarness>(testing::BuiltProgram("wrf_selector_probe"), run);
    // Waiting for the count keeps a test from sending keys before the list is loaded. EXPECT is
    // used because an ASSERT cannot return from a function with a result.
    EXPECT_TRUE(terminal->WaitForText("Number of lines: 30")) << terminal->Screen();
    return terminal;
  }
  // What the program printed after it gave the screen back.
  std::string LastLine() {
    std::string out = testing::ReadFile(dir / "out.txt");
    // The closing line end is skipped first, so the search backwards finds the one before the last
    // line. For "a\r\nb\r\n" end is at b and start at the first '\n', giving "b"; with no earlier
    // line end the result starts at 0.
    std::size_t end = out.find_last_not_of("\r\n");
    std::size_t start = out.find_last_of('\n', end);
    return out.substr(start == std::string::npos ? 0 : start + 1, end - (start == std::string::npos ? 0 : start + 1) + 1);
  }

  // Must stay declared before taglines, whose initializer uses it.
  testing::TempDir dir;
  std::string taglines = dir / "TAGS.TAG";
};

TEST_F(SelectorTerminal, MoveByKeysAndMouseThenChoose) {
  auto terminal = Start();
  for (int i = 0; i < 3; ++i) terminal->SendKey(VTERM_KEY_DOWN);
  terminal->SendKey(VTERM_KEY_PAGEDOWN);  // tagline 21 on line 4: taglines 18 to 30 shown
  // Green (2) is the highlight's background: on tagline 21, list line 4.
  ASSERT_TRUE(terminal->WaitFor([&] {
    return terminal->Row(7).find("Tagline 21") != std::string::npos && terminal->Cell(3, 7).background == 2;
  })) << terminal->Screen();
  terminal->Settle();
  EXPECT_NE(terminal->Row(4).find("Tagline 18"), std::string::npos);
  EXPECT_NE(terminal->Row(16).find("Tagline 30"), std::string::npos);
  terminal->SendClick(20, 11);  // list line 8: tagline 25
  ASSERT_TRUE(terminal->WaitFor([&] { return terminal->Cell(3, 11).background == 2; })) << terminal->Screen();
  EXPECT_NE(terminal->Cell(3, 7).background, 2);
  terminal->Send("\r");
  ASSERT_TRUE(terminal->WaitForExit());
  EXPECT_EQ(terminal->exitCode(), 0);
  EXPECT_EQ(LastLine(), "Chosen: Tagline 25");
}

TEST_F(SelectorTerminal, AddATaglineWithF10) {
  auto terminal = Start();
  terminal->SendKey(FunctionKey(10));
  ASSERT_TRUE(terminal->WaitForText("[F9] only file")) << terminal->Screen();
  terminal->Send("Typed in a terminal");
  // The text must have reached the screen before the second F10 accepts it.
  ASSERT_TRUE(terminal->WaitForText("Typed in a terminal"));
  terminal->SendKey(FunctionKey(10));
  ASSERT_TRUE(terminal->WaitForExit());
  EXPECT_EQ(LastLine(), "Chosen: Typed in a terminal");
  std::string file = testing::ReadFile(taglines);
  // The new tagline goes after the last old one, with the same CR LF line end.
  EXPECT_TRUE(file.ends_with("Tagline 30\r\nTyped in a terminal\r\n")) << file;
}

TEST_F(SelectorTerminal, HelpPages) {
  auto terminal = Start();
  terminal->SendKey(FunctionKey(1));
  ASSERT_TRUE(terminal->WaitForText("F1  - This help screen")) << terminal->Screen();
  terminal->Settle();
  EXPECT_TRUE(terminal->Shows("↑↓/PgUp/PgDn/Home/End - Move to select tagline"));
  // The message file name the probe sets in its options.
  EXPECT_TRUE(terminal->Shows(" REPLY.MSG ")) << terminal->Screen();
  terminal->SendKey(VTERM_KEY_PAGEDOWN);
  ASSERT_TRUE(terminal->WaitForText("Alt-F1  - Upcase tagline")) << terminal->Screen();
  terminal->Settle();
  EXPECT_FALSE(terminal->Shows("This help screen"));
  EXPECT_TRUE(terminal->Shows("[PgUp]"));
  terminal->SendKey(VTERM_KEY_PAGEDOWN);
  ASSERT_TRUE(terminal->WaitForText("Alt-X - Immiedate exit")) << terminal->Screen();
  // The first Escape closes only the help and brings the list back; the second leaves the selector
  // with nothing chosen.
  terminal->SendKey(VTERM_KEY_ESCAPE);
  ASSERT_TRUE(terminal->WaitFor([&] { return !terminal->Shows("Immiedate"); })) << terminal->Screen();
  EXPECT_TRUE(terminal->Shows("Tagline 01"));
  terminal->SendKey(VTERM_KEY_ESCAPE);
  ASSERT_TRUE(terminal->WaitForExit());
  EXPECT_EQ(LastLine(), "Nothing chosen.");
}

}  // namespace
}  // namespace wrf
