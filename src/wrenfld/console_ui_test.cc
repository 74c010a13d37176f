// A quiet run's screen: notices as console lines, every error ending the run.
#include "wrenfld/console_ui.h"

#include <gtest/gtest.h>

#include "platform/exit.h"

namespace wrf {
namespace {

// A brief console keeps the errors and warnings and drops the rest.
TEST(ConsoleUi, NoticesAndLinesOnlyWhenTheConsoleIsNotBrief) {
  for (const bool brief : {false, true}) {
    CapturedConsole console;
    const bool maintenance = false;
    ConsoleUi ui(console, maintenance, brief);
    ui.OpenNotice({DialogId::kTaglinesReading, "          Reading...", "Reading.."});
    ui.CloseNotice();
    ui.QuietLine("Free mem: 10 bytes.");
    ui.QuietWarning("No Alternate lists were declared!");
    EXPECT_EQ(console.text(),
              std::string(brief ? "" : "Reading..\nFree mem: 10 bytes.\n") + "No Alternate lists were declared!\n")
        << brief;
    EXPECT_EQ(console.diagnostics(), std::vector<std::string>{"No Alternate lists were declared!"}) << brief;
  }
}

TEST(ConsoleUi, ErrorBoxEndsTheRunWithItsText) {
  struct Case {
    bool maintenance;
    const char* expected;
  };
  for (const Case& c : {Case{false, "No taglines were found!\nAborted.\n"},
                        Case{true, "No taglines were found!\nMaintenance ended.\n"}}) {
    CapturedConsole console;
    const bool brief = true;  // errors are shown all the same
    ConsoleUi ui(console, c.maintenance, brief);
    int code = -1;
    try {
      ui.ErrorBox("No taglines were found!");
    } catch (const ProgramExit& exit) {
      code = exit.code;
    }
    EXPECT_EQ(code, kExitAborted);
    EXPECT_EQ(console.text(), c.expected);
    EXPECT_EQ(console.diagnostics(), std::vector<std::string>{"No taglines were found!"});
  }
}

}  // namespace
}  // namespace wrf
