// A quiet run's screen: notices as console lines, every error ending the run.
#include "wrenfld/console_ui.h"

#include <gtest/gtest.h>

#include "platform/exit.h"

namespace wrf {
namespace {

TEST(ConsoleUi, NoticeIsItsConsoleLine) {
  CapturedConsole console;
  bool maintenance = false;
  ConsoleUi ui(console, maintenance);
  ui.OpenNotice({DialogId::kTaglinesReading, "          Reading...", "Reading.."});
  ui.CloseNotice();
  EXPECT_EQ(console.text(), "Reading..\n");
}

TEST(ConsoleUi, ErrorBoxEndsTheRunWithItsText) {
  struct Case {
    bool maintenance;
    const char* expected;
  };
  for (const Case& c : {Case{false, "No taglines were found!\nAborted.\n"},
                        Case{true, "No taglines were found!\nMaintenance ended.\n"}}) {
    CapturedConsole console;
    ConsoleUi ui(console, c.maintenance);
    int code = -1;
    try {
      ui.ErrorBox("No taglines were found!");
    } catch (const ProgramExit& exit) {
      code = exit.code;
    }
    EXPECT_EQ(code, kExitAborted);
    EXPECT_EQ(console.text(), c.expected);
  }
}

}  // namespace
}  // namespace wrf
