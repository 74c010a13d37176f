// The file picker on a real terminal: keys and clicks as a terminal sends them, the screen as libvterm shows it.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "base/path_ops.h"
#include "testing/program_runner.h"
#include "testing/pty_harness.h"
#include "testing/temp_dir.h"

namespace wrf {
namespace {

using testing::PtyHarness;
using testing::PtyRun;

constexpr int kAnsiRed = 1;   // DOS red 4, with red and blue swapped
constexpr int kAnsiBlue = 4;  // DOS blue 1

// The list line `line` as the terminal shows it.
std::string ListLine(const PtyHarness& terminal, int line) {
  std::string text;
  for (int column = 11; column <= 26; ++column) text += terminal.Cell(column, 12 + line).text;
  return text;
}

// The list line that shows in red (0 when none does).
int HighlightedLine(const PtyHarness& terminal) {
  for (int line = 1; line <= 9; ++line)
    if (terminal.Cell(11, 12 + line).background == kAnsiRed) return line;
  return 0;
}

TEST(DialogsOnATerminal, ThePickerTakesKeysAndClicksAndGivesTheTerminalBack) {
  testing::TempDir dir;
  std::filesystem::create_directory(dir / "old");
  testing::WriteFile(dir / "first.tag", "");
  testing::WriteFile(dir / "second.tag", "");
  testing::WriteFile(dir / "notes.txt", "");

  PtyRun run;
  run.arguments = {"*.tag"};
  run.userScreen = "user$ ";
  PtyHarness terminal(testing::BuiltProgram("wrf_dialogs_probe"), run);
  ASSERT_TRUE(terminal.WaitForText("List:")) << terminal.Screen();
  // The list is drawn line by line: wait for its last line, not only for the highlight.
  ASSERT_TRUE(terminal.WaitFor([&] {
    return HighlightedLine(terminal) == 1 && ListLine(terminal, 5) == std::string(16, ' ');
  })) << terminal.Screen();
  EXPECT_TRUE(terminal.altScreen());
  EXPECT_EQ(ListLine(terminal, 1), "<..>            ");
  EXPECT_EQ(ListLine(terminal, 2), "<old>           ");
  EXPECT_EQ(ListLine(terminal, 3), "first.tag       ");
  EXPECT_EQ(ListLine(terminal, 4), "second.tag      ");
  EXPECT_EQ(ListLine(terminal, 5), std::string(16, ' '));
  EXPECT_EQ(terminal.Cell(11, 14).background, kAnsiBlue);
  EXPECT_TRUE(terminal.Row(25).starts_with("F1 Help")) << terminal.Row(25);

  terminal.SendKey(VTERM_KEY_DOWN);
  terminal.SendKey(VTERM_KEY_DOWN);
  ASSERT_TRUE(terminal.WaitFor([&] { return HighlightedLine(terminal) == 3; })) << terminal.Screen();
  // A click moves the highlight to second.tag; a click on it chooses it.
  terminal.SendClick(14, 16);
  ASSERT_TRUE(terminal.WaitFor([&] { return HighlightedLine(terminal) == 4; })) << terminal.Screen();
  terminal.SendClick(14, 16);

  ASSERT_TRUE(terminal.WaitForExit()) << terminal.Screen();
  EXPECT_EQ(terminal.exitCode(), 0);
  EXPECT_FALSE(terminal.altScreen());
  const std::string picked = "Picked: " + ExpandPath(dir.path() + "/", "/") + "second.tag";
  EXPECT_TRUE(terminal.Shows(picked)) << terminal.Screen();
  EXPECT_TRUE(terminal.Shows("user$ ")) << terminal.Screen();
}

}  // namespace
}  // namespace wrf
