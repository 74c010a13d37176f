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

// Signals and Ctrl-C end a run quietly: the reply whole, the terminal given back, one line on
// standard error, status 128 + the signal; no crash report, no work file left.
TEST_F(WrenfldTerminal, SignalsAndCtrlCEndTheRunQuietlyWithTheReplyWhole) {
  const std::string reply = "Hi Jo,\r\nThe boat is ready.\r\n--- Reader 2.1\r\n * Origin: the harbour\r\n";
  scene.Put("TAGS.TAG", ThirtySayings());
  // A signature "file" that is a directory: the run stops at an error box with the tearline block cut off.
  scene.MakeDirectory("SIG");
  scene.Put("WRENFLD.CFG", "DEFAULTTAGFILE TAGS.TAG\r\nCHECKTEARLINE\r\nSIGNFILE SIG\r\n");
  struct Case {
    const char* name;
    int signal;
    std::string keysFirst;  // typed in the selector before the screen the signal comes to
    const char* waitFor;
    bool typed;  // Ctrl-C typed, not a signal sent
    const char* line;
  };
  const Case cases[] = {
      {"SIGHUP in the selector", SIGHUP, "", "Number of lines: 30 ", false, "wrenfld: ended by SIGHUP (Hangup)"},
      {"SIGTERM in the selector", SIGTERM, "", "Number of lines: 30 ", false, "wrenfld: ended by SIGTERM (Terminated)"},
      {"SIGINT in the selector", SIGINT, "", "Number of lines: 30 ", false, "wrenfld: ended by SIGINT (Interrupt)"},
      {"Ctrl-C in the selector", SIGINT, "", "Number of lines: 30 ", true, "wrenfld: ended by SIGINT (Interrupt)"},
      {"Ctrl-C at the find prompt", SIGINT, kAltF, "Search tagline-text:", true,
       "wrenfld: ended by SIGINT (Interrupt)"},
      {"SIGHUP with the tearline cut", SIGHUP, kEnter, "Cannot open signature file!", false,
       "wrenfld: ended by SIGHUP (Hangup)"},
      {"SIGTERM with the tearline cut, twice", SIGTERM, kEnter, "Cannot open signature file!", false,
       "wrenfld: ended by SIGTERM (Terminated)"},
      {"Ctrl-C with the tearline cut", SIGINT, kEnter, "Cannot open signature file!", true,
       "wrenfld: ended by SIGINT (Interrupt)"},
  };
  for (const Case& c : cases) {
    scene.Put("REPLY.MSG", reply);
    auto terminal = Start();
    ASSERT_TRUE(terminal->WaitForText("Number of lines: 30 ")) << c.name << "\n" << terminal->Screen();
    terminal->Send(c.keysFirst);
    ASSERT_TRUE(terminal->WaitForText(c.waitFor)) << c.name << "\n" << terminal->Screen();
    terminal->Settle();
    if (c.typed)
      terminal->Send("\x03");
    else
      terminal->Signal(c.signal);
    if (std::string_view(c.name).ends_with("twice")) terminal->Signal(c.signal);
    ASSERT_TRUE(terminal->WaitForExit()) << c.name << "\n" << terminal->Screen();
    EXPECT_EQ(terminal->exitCode(), 128 + c.signal) << c.name;
    EXPECT_EQ(scene.Get("REPLY.MSG"), reply) << c.name;
    EXPECT_EQ(scene.Changes(), TextLines{}) << c.name << ": no report and no work file is left";
    EXPECT_FALSE(terminal->altScreen()) << c.name;
    EXPECT_EQ(terminal->mouseMode(), 0) << c.name;
    EXPECT_TRUE(terminal->cursorVisible()) << c.name;
    EXPECT_TRUE(LastLineShown(*terminal).starts_with(std::string(c.line) + " ")) << c.name << "\n"
                                                                                 << terminal->Screen();
    EXPECT_FALSE(terminal->Shows("Runtime error")) << c.name << "\n" << terminal->Screen();
    EXPECT_FALSE(terminal->Shows("Internal error")) << c.name << "\n" << terminal->Screen();
    EXPECT_TRUE(terminal->Row(1).starts_with(kUserLine)) << c.name << "\n" << terminal->Screen();
  }
}

// A run waiting for another run's lock ends at the first signal, at once.
TEST_F(WrenfldTerminal, ASignalEndsTheWaitForALockAtOnce) {
  scene.Put("TAGS.TAG", "One saying.\r\n");
  const int held = ::open(scene.Path("REPLY.MSG").c_str(), O_RDONLY | O_CLOEXEC);
  ASSERT_EQ(::flock(held, LOCK_EX), 0);
  for (const TextLines& arguments : {TextLines{"REPLY.MSG", "/Q"}, TextLines{"REPLY.MSG"}}) {
    auto terminal = Start(arguments);
    ASSERT_TRUE(terminal->WaitForText("Waiting for another run on REPLY.MSG to finish...")) << terminal->Screen();
    terminal->Settle(200);
    terminal->Signal(SIGTERM);
    ASSERT_TRUE(terminal->WaitForExit(1000)) << arguments.size() << "\n" << terminal->Screen();
    EXPECT_EQ(terminal->exitCode(), 128 + SIGTERM);
    EXPECT_TRUE(terminal->Shows("wrenfld: ended by SIGTERM (Terminated)")) << terminal->Screen();
    EXPECT_EQ(scene.Get("REPLY.MSG"), kReply);
    EXPECT_EQ(scene.Changes(), TextLines{});
  }
  ::close(held);
}

// A signal in the middle of a long step ends the run there: the step is not finished, the
// later ones are skipped, and the reply is as the last finished step left it.
TEST_F(WrenfldTerminal, ASignalInsideALongStepSkipsTheRest) {
  scene.Put("TAGS.TAG", "One saying.\r\n");
  scene.Put("WRENFLD.CFG", "DEFAULTTAGFILE TAGS.TAG\r\nTEXTMACRO @N Nobody at all\r\n");
  std::string reply;
  for (int line = 0; line < 400'000; ++line) reply += "A long reply line for @N, the same again and again.\r\n";
  scene.Put("REPLY.MSG", reply);
  const std::string trace = scene.Path("trace.log");
  PtyRun run;
  run.arguments = {"REPLY.MSG", "/Q"};
  run.environment = scene.Environment();
  run.environment.push_back("WRFTRACE=" + trace);
  PtyHarness terminal(testing::BuiltProgram("wrenfld"), run);
  // The text macros' rewrite of the reply has begun.
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (
      std::chrono::steady_clock::now() < deadline &&
      (!std::filesystem::exists(trace) || scene.Get("trace.log").find("replace begin REPLY.MSG") == std::string::npos))
    ::usleep(2'000);
  terminal.Signal(SIGTERM);
  ASSERT_TRUE(terminal.WaitForExit()) << terminal.Screen();
  EXPECT_EQ(terminal.exitCode(), 128 + SIGTERM);
  const std::string traced = scene.Get("trace.log");
  EXPECT_EQ(traced.find("replace commit"), std::string::npos) << traced;
  EXPECT_EQ(traced.find("step load taglines"), std::string::npos) << traced;
  EXPECT_TRUE(scene.Get("REPLY.MSG") == reply) << "the reply as it was before the unfinished step";
  EXPECT_EQ(scene.Changes(), TextLines{"+trace.log"}) << "no work file is left";
}

// Ctrl-Z (and SIGTSTP) stop the job in a shell with job control, the user's screen back; `fg` brings
// the selector back as it was, and a key typed before it is back is not taken.
TEST_F(WrenfldTerminal, CtrlZStopsTheJobAndFgBringsTheScreenBack) {
  scene.Put("TAGS.TAG", ThirtySayings());
  struct Case {
    const char* name;
    bool typed;  // Ctrl-Z typed; else SIGTSTP sent to wrenfld
  };
  for (const Case& c : {Case{"Ctrl-Z", true}, Case{"SIGTSTP", false}}) {
    PtyRun run;
    run.arguments = {"--norc", "--noprofile", "-i"};
    run.environment = scene.Environment();
    run.environment.push_back("PS1=$ ");
    PtyHarness terminal("/bin/bash", run);
    ASSERT_TRUE(terminal.WaitForText("$ ")) << c.name << "\n" << terminal.Screen();
    terminal.Send(testing::BuiltProgram("wrenfld") + " REPLY.MSG\r");
    ASSERT_TRUE(terminal.WaitFor([&] {
      return terminal.Shows("Number of lines: 30 ") && HighlightedLine(terminal) == 1;
    })) << c.name
        << "\n"
        << terminal.Screen();
    terminal.Send(kDown);
    ASSERT_TRUE(terminal.WaitFor([&] { return HighlightedLine(terminal) == 2; })) << c.name;
    terminal.Settle();
    const std::vector<std::string> before = ScreenWithoutClock(terminal);
    if (c.typed) {
      terminal.Send("\x1a");
    } else {
      // wrenfld is the shell's job, the only child of the shell.
      const std::string children = testing::ReadFile("/proc/" + std::to_string(terminal.pid()) + "/task/" +
                                                     std::to_string(terminal.pid()) + "/children");
      ASSERT_FALSE(children.empty()) << c.name;
      ::kill(std::stoi(children), SIGTSTP);
    }
    ASSERT_TRUE(terminal.WaitFor([&] { return !terminal.altScreen() && terminal.Shows("Stopped"); }))
        << c.name << "\n"
        << terminal.Screen();
    EXPECT_EQ(terminal.mouseMode(), 0) << c.name;
    EXPECT_TRUE(terminal.cursorVisible()) << c.name;
    // "fg" and Enter reach the shell; the second Enter comes while the job goes on and is dropped.
    terminal.Send("fg\r\r");
    ASSERT_TRUE(terminal.WaitFor([&] { return terminal.altScreen() && terminal.Shows("Number of lines: 30 "); }))
        << c.name << "\n"
        << terminal.Screen();
    terminal.Settle(300);
    EXPECT_EQ(ScreenWithoutClock(terminal), before) << c.name;
    EXPECT_NE(terminal.mouseMode(), 0) << c.name << ": mouse reports are asked for again";
    EXPECT_EQ(scene.Get("REPLY.MSG"), kReply) << c.name << ": no Enter chose a tagline";
    terminal.Send(kEnter);
    ASSERT_TRUE(terminal.WaitFor([&] { return !terminal.altScreen() && terminal.Shows("Done."); }))
        << c.name << "\n"
        << terminal.Screen();
    EXPECT_EQ(scene.Get("REPLY.MSG"), kReply + AppendedBlock({Saying(2)})) << c.name;
    terminal.Send("exit\r");
    EXPECT_TRUE(terminal.WaitForExit()) << c.name;
    scene.Put("REPLY.MSG", kReply);
  }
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
