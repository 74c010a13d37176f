// CONSOLE BRIEF on a real terminal: after an interactive run the user's screen holds only what was there before.
#include "tests/terminal/wrenfld_terminal.h"

namespace wrf::terminal_tests {
namespace {

class BriefConsoleTerminal : public WrenfldTerminal {};

// The setting off, the start-up lines and "Done." stay on the normal screen; on, nothing does.
TEST_F(BriefConsoleTerminal, NothingLeftOnTheNormalScreen) {
  for (const bool brief : {false, true}) {
    scene.Put("WRENFLD.CFG",
              std::string("DEFAULTTAGFILE TAGS.TAG\r\nDISABLECOUNTERS\r\n") + (brief ? "CONSOLE BRIEF\r\n" : ""));
    scene.Put("TAGS.TAG", "The one quip here.\r\n");
    scene.Put("REPLY.MSG", kReply);
    auto terminal = StartSelector(1);
    terminal->Send("\r");
    ASSERT_TRUE(terminal->WaitForExit()) << terminal->Screen();
    EXPECT_EQ(terminal->exitCode(), 0) << brief;
    EXPECT_FALSE(terminal->altScreen()) << brief;
    EXPECT_NE(scene.Get("REPLY.MSG").find("... The one quip here."), std::string::npos) << brief;
    EXPECT_TRUE(terminal->Row(1).starts_with(kUserLine + " ")) << terminal->Screen();
    std::string below;
    for (int row = 2; row <= 25; ++row) below += terminal->Row(row);
    if (brief) {
      EXPECT_EQ(below.find_first_not_of(' '), std::string::npos) << terminal->Screen();
    } else {
      for (const char* line : {"Wrenfold version 1.58", "Searching for mouse...", "Memory available: ", "Done."})
        EXPECT_NE(below.find(line), std::string::npos) << line << "\n" << terminal->Screen();
    }
  }
}

}  // namespace
}  // namespace wrf::terminal_tests
