// A companion's question on the console, answered with Ctrl-C in a terminal.
#include <gtest/gtest.h>

#include <csignal>

#include "testing/program_runner.h"
#include "testing/pty_harness.h"
#include "testing/temp_dir.h"

namespace wrf {
namespace {

// Ctrl-C at wrfupd's question ends it as SIGINT does: the file as it was, one line, status 130.
TEST(ConsolePrompt, CtrlCEndsTheProgramAsAnInterrupt) {
  testing::TempDir dir;
  const std::string configuration = "DEFAULTTAGFILE A.TAG\r\n";
  testing::WriteFile(dir / "WRENFLD.CFG", configuration);
  testing::PtyRun run;
  run.environment = {"WRFCFG=" + (dir / "WRENFLD.CFG")};
  testing::PtyHarness terminal(testing::BuiltProgram("wrfupd"), run);
  ASSERT_TRUE(terminal.WaitForText("Continue")) << terminal.Screen();
  terminal.Settle();
  terminal.Send("\x03");
  ASSERT_TRUE(terminal.WaitForExit()) << terminal.Screen();
  EXPECT_EQ(terminal.exitCode(), 128 + SIGINT);
  EXPECT_TRUE(terminal.Shows("wrfupd: ended by SIGINT (Interrupt)")) << terminal.Screen();
  EXPECT_EQ(testing::ReadFile(dir / "WRENFLD.CFG"), configuration);
}

}  // namespace
}  // namespace wrf
