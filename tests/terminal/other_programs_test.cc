// Other programs from the selector: the external editor (F9) and the shell (Alt-D).
#include "tests/terminal/wrenfld_terminal.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <functional>
#include <sstream>
#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "base/short_string.h"
#include "text/cp437.h"
#include "testing/program_runner.h"
#include "testing/pty_harness.h"
#include "testing/temp_dir.h"
#include "testing/wrenfld_scene.h"

namespace wrf::terminal_tests {
namespace {

class WrenfldOtherPrograms : public WrenfldTerminal {
 protected:
  void SetUp() override { scene.Put("REPLY.MSG", kReply); }
  // An executable shell script in the scene.
  void Script(const std::string& name, const std::string& body) { testing::WriteScript(scene.Path(name), body); }
  std::unique_ptr<PtyHarness> StartWith(const std::string& configuration, const TextLines& environment = {}) {
    scene.Put("TAGS.TAG", ThirtySayings());
    scene.Put("WRENFLD.CFG", "DEFAULTTAGFILE TAGS.TAG\r\n" + configuration);
    PtyRun run;
    run.arguments = {"REPLY.MSG"};
    run.environment = scene.Environment();
    run.environment.insert(run.environment.end(), environment.begin(), environment.end());
    run.userScreen = kUserLine + "\r\n";
    auto terminal = std::make_unique<PtyHarness>(testing::BuiltProgram("wrenfld"), run);
    EXPECT_TRUE(terminal->WaitFor([&] { return terminal->Shows("Number of lines: 30 ") && HighlightedLine(*terminal) == 1; }))
        << terminal->Screen();
    terminal->Settle();
    return terminal;
  }
};

// F9: the editor gets the taglines file; a file it changed is read again, one it left alone is not.
TEST_F(WrenfldOtherPrograms, TheExternalEditor) {
  struct Case {
    const char* name;
    std::string editor;  // the script's body
    std::function<bool(const PtyHarness&)> after;
    std::string closingKeys;
  };
  const Case cases[] = {
      {"an editor that adds a line: the list is read again", "printf 'Brand new line\\r\\n' >> \"$1\"\n",
       [](const PtyHarness& t) { return t.Shows("Number of lines: 31 ") && HighlightedLine(t) == 1; }, kEsc},
      {"an editor that changes nothing: the selector stays as it was", "exit 0\n",
       [](const PtyHarness& t) { return t.Shows("Number of lines: 30 ") && !t.Shows("Error in DosShell."); }, kEsc},
      {"an editor that fails", "exit 4\n", [](const PtyHarness& t) { return t.Shows("  Error in DosShell.  "); },
       std::string(" ") + kEsc},
  };
  for (const Case& c : cases) {
    Script("edit.sh", c.editor);
    auto terminal = StartWith("EXTRNEDITOR " + scene.Path("edit.sh") + "\r\n");
    const std::vector<std::string> before = ScreenWithoutClock(*terminal);
    terminal->Send(kF9);
    ASSERT_TRUE(terminal->WaitFor([&] { return c.after(*terminal) && terminal->altScreen(); })) << c.name << "\n"
                                                                                               << terminal->Screen();
    terminal->Settle();
    if (std::string(c.name).find("changes nothing") != std::string::npos) {
      EXPECT_EQ(ScreenWithoutClock(*terminal), before) << c.name;
    }
    EXPECT_NE(terminal->mouseMode(), 0) << c.name << ": mouse reports are asked for again";
    terminal->Send(c.closingKeys);
    ExpectDone(*terminal, c.name);
  }
}

// An editor setting that reads like a command is only ever a name to look up.
TEST_F(WrenfldOtherPrograms, AnEditorSettingIsNeverACommand) {
  for (const std::string editor : {"$(touch${IFS}pwned)", "edit.sh;touch", "`touch`"}) {
    auto terminal = StartWith("EXTRNEDITOR " + editor + "\r\n");
    terminal->Send(kF9);
    ASSERT_TRUE(terminal->WaitFor([&] { return terminal->Shows("  Error in DosShell.  "); })) << editor << "\n"
                                                                                             << terminal->Screen();
    terminal->Send(std::string(" ") + kEsc);
    ExpectDone(*terminal, editor);
    EXPECT_FALSE(std::filesystem::exists(scene.Path("pwned"))) << editor;
    EXPECT_FALSE(std::filesystem::exists(scene.Path("touch"))) << editor;
  }
}

// Alt-D: the shell has the user's terminal, with its own modes, until it ends; Ctrl-C there ends the shell only.
TEST_F(WrenfldOtherPrograms, TheShellHasTheTerminalUntilItEnds) {
  Script("shell.sh", "echo 'shell ready'\nread answer\necho \"$answer\" > shell.out\n");
  struct Case {
    const char* name;
    std::string typed;
    std::string written;
  };
  const Case cases[] = {
      {"the shell ends by itself", "bye\r", "bye\n"},
      {"Ctrl-C ends the shell, not wrenfld", "\x03", ""},
  };
  for (const Case& c : cases) {
    std::filesystem::remove(scene.Path("shell.out"));
    auto terminal = StartWith("", {"COMSPEC=" + scene.Path("shell.sh")});
    const std::vector<std::string> before = ScreenWithoutClock(*terminal);
    terminal->Send("\x1b" "d");
    ASSERT_TRUE(terminal->WaitFor([&] {
      return !terminal->altScreen() && terminal->Shows("Press EXIT to return to Wrenfold...") &&
             terminal->Shows("shell ready");
    }))
        << c.name << "\n" << terminal->Screen();
    EXPECT_EQ(terminal->mouseMode(), 0) << c.name;
    EXPECT_TRUE(terminal->cursorVisible()) << c.name;
    terminal->Send(c.typed);
    ASSERT_TRUE(terminal->WaitFor([&] { return terminal->altScreen() && terminal->Shows("Number of lines: 30 "); }))
        << c.name << "\n" << terminal->Screen();
    terminal->Settle();
    EXPECT_EQ(ScreenWithoutClock(*terminal), before) << c.name;
    EXPECT_EQ(c.written.empty() ? std::string("<missing>") : c.written,
              std::filesystem::exists(scene.Path("shell.out")) ? scene.Get("shell.out") : std::string("<missing>"))
        << c.name;
    terminal->Send(kEsc);
    ExpectDone(*terminal, c.name);
  }
}

}  // namespace
}  // namespace wrf::terminal_tests
