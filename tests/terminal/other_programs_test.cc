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
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "base/short_string.h"
#include "testing/program_runner.h"
#include "testing/pty_harness.h"
#include "testing/temp_dir.h"
#include "testing/wrenfld_scene.h"
#include "text/cp437.h"

namespace wrf::terminal_tests {
namespace {

// The line each of them writes alone on the user's screen before the program starts.
const std::string kEditorLine = "Running external editor...";
const std::string kShellLine = "Press EXIT to return to Wrenfold...";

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
    EXPECT_TRUE(terminal->WaitFor([&] {
      return terminal->Shows("Number of lines: 30 ") && HighlightedLine(*terminal) == 1;
    })) << terminal->Screen();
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
    ExpectDone(*terminal, c.name, kEditorLine);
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
    ExpectDone(*terminal, editor, kEditorLine);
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
    terminal->Send(
        "\x1b"
        "d");
    ASSERT_TRUE(terminal->WaitFor([&] {
      return !terminal->altScreen() && terminal->Shows("Press EXIT to return to Wrenfold...") &&
             terminal->Shows("shell ready");
    })) << c.name
        << "\n"
        << terminal->Screen();
    EXPECT_EQ(terminal->mouseMode(), 0) << c.name;
    EXPECT_TRUE(terminal->cursorVisible()) << c.name;
    terminal->Send(c.typed);
    ASSERT_TRUE(terminal->WaitFor([&] { return terminal->altScreen() && terminal->Shows("Number of lines: 30 "); }))
        << c.name << "\n"
        << terminal->Screen();
    terminal->Settle();
    EXPECT_EQ(ScreenWithoutClock(*terminal), before) << c.name;
    EXPECT_EQ(c.written.empty() ? std::string("<missing>") : c.written,
              std::filesystem::exists(scene.Path("shell.out")) ? scene.Get("shell.out") : std::string("<missing>"))
        << c.name;
    terminal->Send(kEsc);
    ExpectDone(*terminal, c.name, kShellLine);
  }
}

// While the shell or the editor runs, the user's screen is cleared first: their line alone on it.
TEST_F(WrenfldOtherPrograms, AnotherProgramStartsOnACleanScreen) {
  Script("quiet.sh", "read answer\n");  // shows nothing of its own
  struct Case {
    const char* name;
    std::string configuration;
    TextLines environment;
    std::string key;
    std::string line;
  };
  const Case cases[] = {
      {"F9", "EXTRNEDITOR " + scene.Path("quiet.sh") + "\r\n", {}, kF9, kEditorLine},
      {"Alt-D",
       "",
       {"COMSPEC=" + scene.Path("quiet.sh")},
       "\x1b"
       "d",
       kShellLine},
  };
  for (const Case& c : cases) {
    auto terminal = StartWith(c.configuration, c.environment);
    terminal->Send(c.key);
    ASSERT_TRUE(terminal->WaitFor([&] { return !terminal->altScreen() && terminal->Shows(c.line); }))
        << c.name << "\n"
        << terminal->Screen();
    terminal->Settle();
    EXPECT_EQ(terminal->Row(1), c.line + std::string(80 - c.line.size(), ' ')) << c.name;
    for (int row = 2; row <= 25; ++row) EXPECT_EQ(terminal->Row(row), std::string(80, ' ')) << c.name << " row " << row;
    EXPECT_EQ(terminal->cursorRow(), 2) << c.name;
    EXPECT_EQ(terminal->cursorColumn(), 1) << c.name;
    terminal->Send(kEnter);
    ASSERT_TRUE(terminal->WaitFor([&] { return terminal->altScreen() && terminal->Shows("Number of lines: 30 "); }))
        << c.name << "\n"
        << terminal->Screen();
    terminal->Send(kEsc);
    ExpectDone(*terminal, c.name, c.line);
  }
}

// Closing the terminal while the shell or the editor has it ends the run at once, as a hang-up
// does, though that program is still running and the mail reader that started wrenfld lives on:
// the reply whole, its lock released, no crash report.
TEST_F(WrenfldOtherPrograms, ClosingTheTerminalDuringAnotherProgramEndsTheRun) {
  // A program that neither notices the hang-up nor ends by itself.
  Script("stubborn.sh", "trap '' HUP\necho $$ > stubborn.pid\necho 'stubborn ready'\nwhile :; do sleep 1; done\n");
  struct Case {
    const char* name;
    std::string configuration;
    std::string environment;
    std::string key;
  };
  const Case cases[] = {
      {"Alt-D", "", "COMSPEC=" + scene.Path("stubborn.sh"),
       "\x1b"
       "d"},
      {"F9", "EXTRNEDITOR " + scene.Path("stubborn.sh") + "\r\n", "", kF9},
  };
  for (const Case& c : cases) {
    for (const char* name : {"status.txt", "stubborn.pid"}) std::filesystem::remove(scene.Path(name));
    scene.Put("TAGS.TAG", ThirtySayings());
    scene.Put("WRENFLD.CFG", "DEFAULTTAGFILE TAGS.TAG\r\n" + c.configuration);
    PtyRun run;
    // The mail reader: it outlives the hang-up and keeps wrenfld's status.
    run.arguments = {"-c", "trap : HUP; \"$0\" REPLY.MSG; echo $? > status.txt; sleep 30",
                     testing::BuiltProgram("wrenfld")};
    run.environment = scene.Environment();
    if (!c.environment.empty()) run.environment.push_back(c.environment);
    PtyHarness terminal("/bin/sh", run);
    ASSERT_TRUE(terminal.WaitFor([&] {
      return terminal.Shows("Number of lines: 30 ") && HighlightedLine(terminal) == 1;
    })) << c.name
        << "\n"
        << terminal.Screen();
    terminal.Settle();
    terminal.Send(c.key);
    ASSERT_TRUE(terminal.WaitForText("stubborn ready")) << c.name << "\n" << terminal.Screen();
    terminal.HangUp();
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (!std::filesystem::exists(scene.Path("status.txt")) && std::chrono::steady_clock::now() < deadline)
      ::usleep(20'000);
    ::usleep(50'000);  // the status written whole
    ASSERT_TRUE(std::filesystem::exists(scene.Path("status.txt"))) << c.name << ": wrenfld still runs";
    EXPECT_EQ(scene.Get("status.txt"), std::to_string(128 + SIGHUP) + "\n") << c.name;
    EXPECT_EQ(scene.Get("REPLY.MSG"), kReply) << c.name;
    EXPECT_FALSE(std::filesystem::exists(scene.Path("REPORT.ERR"))) << c.name;
    const int reply = ::open(scene.Path("REPLY.MSG").c_str(), O_RDONLY | O_CLOEXEC);
    EXPECT_EQ(::flock(reply, LOCK_EX | LOCK_NB), 0) << c.name << ": the lock is released";
    ::close(reply);
    const std::string pid = scene.Get("stubborn.pid");
    if (!pid.empty()) ::kill(std::stoi(pid), SIGKILL);
  }
}

// A reply that the user rewrites from the shell (an editor that writes a new file and renames it
// over the old one) is the reply the tagline goes under: nothing of the edit is lost.
TEST_F(WrenfldOtherPrograms, AReplyReplacedFromTheShellKeepsTheEdit) {
  Script("shell.sh", "printf 'Edited in the shell.\\r\\n' > edited.tmp && mv edited.tmp REPLY.MSG\n");
  auto terminal = StartWith("", {"COMSPEC=" + scene.Path("shell.sh")});
  terminal->Send(
      "\x1b"
      "d");
  ASSERT_TRUE(terminal->WaitFor([&] { return scene.Get("REPLY.MSG").starts_with("Edited"); })) << terminal->Screen();
  ASSERT_TRUE(terminal->WaitFor([&] { return terminal->altScreen() && terminal->Shows("Number of lines: 30 "); }))
      << terminal->Screen();
  terminal->Settle();
  terminal->Send(kEnter);
  ExpectDone(*terminal, "the chosen tagline", kShellLine);
  EXPECT_EQ(scene.Get("REPLY.MSG"), "Edited in the shell.\r\n\r\n... " + Saying(1) + "\r\n___ Wrenfold v1.58\r\n");
}

// A COMSPEC that names no program gives no interpreter: Alt-D comes back to
// the selector, and no other shell (SHELL, the system's) is started instead.
TEST_F(WrenfldOtherPrograms, AComspecNotFoundStartsNoShell) {
  Script("shell.sh", "touch \"" + scene.Path("started") + "\"\n");
  auto terminal = StartWith("", {"COMSPEC=" + scene.Path("no-such-shell") + " /k", "SHELL=" + scene.Path("shell.sh")});
  const std::vector<std::string> before = ScreenWithoutClock(*terminal);
  terminal->Send(
      "\x1b"
      "d");
  ASSERT_TRUE(terminal->WaitFor([&] { return terminal->altScreen() && terminal->Shows("Number of lines: 30 "); }))
      << terminal->Screen();
  terminal->Settle();
  EXPECT_EQ(ScreenWithoutClock(*terminal), before);
  terminal->Send(kEsc);
  ExpectDone(*terminal, "no shell", kShellLine);
  EXPECT_FALSE(std::filesystem::exists(scene.Path("started"))) << "another shell ran in COMSPEC's place";
}

}  // namespace
}  // namespace wrf::terminal_tests
