// Runs a program in a pseudo-terminal and reads back what a user would see, through libvterm.
#include "testing/pty_harness.h"

#include <gtest/gtest.h>

namespace wrf::testing {
namespace {

// Checks the harness against real programs: each test builds a PtyRun, starts printf or a shell,
// waits for the exit or a text, and then inspects the rendered screen and tracked state. Waiting
// comes first because the output is read only during the wait.
TEST(PtyHarness, RendersGlyphsAndColoursAndSeesTheExit) {
  PtyRun run;
  // printf turns the octal escapes into bytes. Codes 31 and 44 give colour indexes 1 and 4, and 92
  // is bright green, 8 + 2 = 10.
  run.arguments = {"\\033[31;44mR\\033[0m \\342\\225\\224\\033[1;92mG"};
  PtyHarness terminal("/usr/bin/printf", run);
  ASSERT_TRUE(terminal.WaitForExit());
  EXPECT_EQ(terminal.exitCode(), 0);
  TerminalCell red = terminal.Cell(1, 1);
  EXPECT_EQ(red.text, "R");
  EXPECT_EQ(red.foreground, 1);
  EXPECT_EQ(red.background, 4);
  TerminalCell plain = terminal.Cell(2, 1);
  EXPECT_EQ(plain.foreground, -1) << "after a reset the default colour is not an index";
  EXPECT_EQ(terminal.Cell(3, 1).text, "\xE2\x95\x94");
  TerminalCell bright = terminal.Cell(4, 1);
  EXPECT_EQ(bright.foreground, 10);
  EXPECT_TRUE(bright.bold);
  // Six bytes cover four cells, since the box character takes three.
  EXPECT_EQ(terminal.Row(1).substr(0, 6), "R \xE2\x95\x94G");
  EXPECT_EQ(terminal.bytesReceived(), terminal.output().size());
}

TEST(PtyHarness, ProgramGetsTheTerminalEnvironmentAndReadsWhatIsSent) {
  PtyRun run;
  run.arguments = {"-c", "read line; echo \"$TERM $LC_ALL $ESCDELAY $EXTRA got $line\""};
  run.environment = {"EXTRA=more"};
  PtyHarness terminal("/bin/sh", run);
  // The terminal's default input mode turns the carriage return into a newline, which completes
  // the shell's read.
  terminal.Send("hello\r");
  EXPECT_TRUE(terminal.WaitForText("xterm-256color C.UTF-8 25 more got hello")) << terminal.Screen();
  ASSERT_TRUE(terminal.WaitForExit());
}

TEST(PtyHarness, TracksTheAlternateScreenAndKeepsTheUserScreen) {
  PtyRun run;
  run.arguments = {"\\033[?1049hinside"};
  run.userScreen = "user$ ls\r\n";
  PtyHarness terminal("/usr/bin/printf", run);
  ASSERT_TRUE(terminal.WaitForExit());
  EXPECT_TRUE(terminal.altScreen());
  EXPECT_TRUE(terminal.Shows("inside"));
  // The text written beforehand belongs to the main buffer, which is hidden as the program ends
  // without switching back.
  EXPECT_FALSE(terminal.Shows("user$ ls"));
}

}  // namespace
}  // namespace wrf::testing
