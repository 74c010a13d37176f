// How a run on a terminal ends: script errors in the error window, hang-ups and signals, wrong passwords.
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

// On the full screen a script's errors wait in the error window: a script
// error then ends the run, a script that cannot be read only goes unrun.
// BEEP rings the terminal's bell.
TEST_F(WrenfldTerminal, ScriptErrorsWaitInTheErrorWindow) {
  scene.Put("TAGS.TAG", "The only quip.\r\n");
  scene.Put("evening.scr", "; after six\r\nIF CURTIME=\"18:00\"\r\nTAGFILE NIGHT.TAG\r\nENDIF\r\n");
  auto terminal = Start({"REPLY.MSG", "/R", "/Uevening.scr"});
  ASSERT_TRUE(terminal->WaitForText("  Script Error in line 2: Operand mismatches.")) << terminal->Screen();
  terminal->Send(kEnter);
  ASSERT_TRUE(terminal->WaitForExit()) << terminal->Screen();
  EXPECT_FALSE(terminal->altScreen());
  EXPECT_TRUE(LastLineShown(*terminal).starts_with("Aborted. ")) << terminal->Screen();
  EXPECT_EQ(scene.Changes(), TextLines{});

  terminal = Start({"REPLY.MSG", "/R", "/Unosuch.scr"});
  ASSERT_TRUE(terminal->WaitForText("  Cannot read script file.")) << terminal->Screen();
  terminal->Send(kEnter);
  ExpectDone(*terminal, "no script");
  EXPECT_EQ(scene.Get("REPLY.MSG"), kReply + AppendedBlock({"The only quip."}));

  scene.Put("beeps.scr", "BEEP\r\nbeep again\r\n");
  scene.Put("REPLY.MSG", kReply);
  terminal = Start({"REPLY.MSG", "/R", "/Ubeeps.scr"});
  ExpectDone(*terminal, "two bells");
  EXPECT_EQ(BellsSent(*terminal), 2);
}

TEST_F(WrenfldTerminal, HangUpAndTerminateEndTheRunWithTheReplyWhole) {
  const std::string reply = "Hi Jo,\r\nThe boat is ready.\r\n--- Reader 2.1\r\n * Origin: the harbour\r\n";
  scene.Put("TAGS.TAG", ThirtySayings());
  // A signature "file" that is a directory: the run stops at an error box with the tearline block cut off.
  scene.MakeDirectory("SIG");
  scene.Put("WRENFLD.CFG", "DEFAULTTAGFILE TAGS.TAG\r\nCHECKTEARLINE\r\nSIGNFILE SIG\r\n");
  struct Case {
    const char* name;
    int signal;
    const char* waitFor;  // the screen the signal comes to
  };
  const Case cases[] = {
      {"SIGHUP in the selector", SIGHUP, "Number of lines: 30 "},
      {"SIGTERM in the selector", SIGTERM, "Number of lines: 30 "},
      {"SIGHUP with the tearline cut", SIGHUP, "Cannot open signature file!"},
      {"SIGTERM with the tearline cut, twice", SIGTERM, "Cannot open signature file!"},
  };
  for (const Case& c : cases) {
    scene.Put("REPLY.MSG", reply);
    auto terminal = Start();
    ASSERT_TRUE(terminal->WaitForText("Number of lines: 30 ")) << c.name << "\n" << terminal->Screen();
    if (std::string_view(c.waitFor).starts_with("Cannot")) {
      terminal->Send(kEnter);
      ASSERT_TRUE(terminal->WaitForText(c.waitFor)) << c.name << "\n" << terminal->Screen();
    }
    terminal->Settle();
    terminal->Signal(c.signal);
    if (std::string_view(c.name).ends_with("twice")) terminal->Signal(c.signal);
    ASSERT_TRUE(terminal->WaitForExit()) << c.name << "\n" << terminal->Screen();
    EXPECT_EQ(terminal->exitCode(), 255) << c.name;
    EXPECT_EQ(scene.Get("REPLY.MSG"), reply) << c.name;
    EXPECT_EQ(scene.Changes(), TextLines{"+REPORT.ERR"}) << c.name << ": no work file is left";
    EXPECT_FALSE(terminal->altScreen()) << c.name;
    EXPECT_EQ(terminal->mouseMode(), 0) << c.name;
    EXPECT_TRUE(terminal->cursorVisible()) << c.name;
    EXPECT_TRUE(terminal->Shows("Runtime error 255 at 0000:0000.")) << c.name << "\n" << terminal->Screen();
    EXPECT_TRUE(terminal->Row(1).starts_with(kUserLine)) << c.name << "\n" << terminal->Screen();
    std::filesystem::remove(scene.Path("REPORT.ERR"));
  }
}

TEST_F(WrenfldTerminal, ARunStuckWhereItNeverChecksEndsAtALaterSecondSignal) {
  scene.Put("TAGS.TAG", "One saying.\r\n");
  // A reply that another run holds: the quiet run waits for its lock, and never checks for signals there.
  const int held = ::open(scene.Path("REPLY.MSG").c_str(), O_RDONLY | O_CLOEXEC);
  ASSERT_EQ(::flock(held, LOCK_EX), 0);
  auto terminal = Start({"REPLY.MSG", "/Q"});
  ASSERT_TRUE(terminal->WaitForText("Waiting for another run on REPLY.MSG to finish...")) << terminal->Screen();
  terminal->Settle(200);
  terminal->Signal(SIGTERM);
  EXPECT_FALSE(terminal->WaitForExit(500)) << "the first signal waits for the run to notice it";
  ::usleep(2'000'000);
  terminal->Signal(SIGTERM);
  ASSERT_TRUE(terminal->WaitForExit()) << terminal->Screen();
  EXPECT_EQ(terminal->exitCode(), 255);
  EXPECT_TRUE(terminal->Shows("Runtime error 255 at 0000:0000.")) << terminal->Screen();
  ::close(held);
}

// Each wrong password rings the terminal's bell once; the third ends the run.
TEST_F(WrenfldTerminal, WrongPasswordsRingTheBell) {
  scene.Put("TAGS.TAG", ThirtySayings());
  scene.Put("WRENFLD.CFG", "DEFAULTTAGFILE TAGS.TAG\r\nPASSWORD Open sesame\r\n");
  struct Case {
    const char* name;
    std::vector<std::string> tries;
    int bells;
    bool opens;
  };
  const Case cases[] = {
      {"three wrong tries", {"open\r", "sesame\r", "x\r"}, 3, false},
      {"right at the third try", {"open\r", "\r", "Open sesame\r"}, 2, true},
  };
  for (const Case& c : cases) {
    auto terminal = Start();
    ASSERT_TRUE(terminal->WaitForText(" Password ")) << c.name << "\n" << terminal->Screen();
    const int before = BellsSent(*terminal);
    for (const std::string& typed : c.tries) {
      terminal->Send(typed);
      terminal->Settle();
    }
    if (c.opens) {
      ASSERT_TRUE(terminal->WaitForText("Number of lines: 30 ")) << c.name << "\n" << terminal->Screen();
      EXPECT_EQ(BellsSent(*terminal) - before, c.bells) << c.name;
      terminal->Send(kEsc);
      ExpectDone(*terminal, c.name);
    } else {
      ASSERT_TRUE(terminal->WaitForText("Wrong password! Get out of here!")) << c.name << "\n" << terminal->Screen();
      EXPECT_EQ(BellsSent(*terminal) - before, c.bells) << c.name;
      terminal->Send(" ");
      ASSERT_TRUE(terminal->WaitForExit()) << c.name;
      EXPECT_TRUE(terminal->Shows("Aborted.")) << c.name << "\n" << terminal->Screen();
    }
  }
}

}  // namespace
}  // namespace wrf::terminal_tests
