// Orderly ends, run-time errors and the runtime line.
#include "platform/crash.h"

#include <gtest/gtest.h>

#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>

#include <csignal>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/exit.h"

namespace wrf {
namespace {

// Checks how the end of a run becomes a status, a report and a line of text, chiefly by handing
// RunProgramMain bodies that end in different ways. The reset hook and the report are process-wide
// and capture test locals by reference, so a test that sets one has to unset it before those
// locals die. RunProgramMain clears the crash and signal flags at its start, which lets several
// runs follow each other in one process. The stuck program runs in a forked child, because the
// handler's end is _exit().
TEST(Crash, RuntimeErrorLineHasTwoFourDigitHexParts) {
  EXPECT_EQ(RuntimeErrorLine({100, 0x0012ABCD}), "Runtime error 100 at 0012:ABCD.");
  EXPECT_EQ(RuntimeErrorLine({255, 0}), "Runtime error 255 at 0000:0000.");
}

TEST(Crash, OrderlyEndGivesItsCodeWithoutReport) {
  bool reported = false;
  SetCrashReport([&](const CrashInfo&) { reported = true; });
  EXPECT_EQ(RunProgramMain([] { EndProgram(0); }), 0);
  EXPECT_FALSE(reported);
  SwitchOffCrashReport();
}

TEST(Crash, RaisedErrorCarriesItsCallersAddress) {
  CrashInfo seen;
  SetCrashReport([&](const CrashInfo& info) { seen = info; });
  // The address is the return address of RaiseRuntimeError, a place inside this lambda, so only
  // its being nonzero can be tested.
  RunProgramMain([] { RaiseRuntimeError(100); });
  EXPECT_EQ(seen.number, 100);
  EXPECT_NE(seen.address, 0u);
  SwitchOffCrashReport();
}

TEST(Crash, EachKindOfFailureReportsItsNumberOnce) {
  struct Case {
    const char* name;
    std::function<void()> body;
    int number;
  };
  const std::vector<Case> cases = {
      {"io", [] { RaiseRuntimeError(100); }, 100},
      {"heap", [] { throw std::bad_alloc(); }, kRuntimeHeapOverflow},
      {"range", [] { throw std::out_of_range("x"); }, kRuntimeRangeError},
      {"other", [] { throw 42; }, kRuntimeAbnormalEnd},
  };
  for (const Case& c : cases) {
    std::vector<CrashInfo> reports;
    int resets = 0;
    SetTerminalResetHook([&] { ++resets; });
    // Crash() empties the stored report before calling it, so each case has to install its own
    // again; the reset hook stays until it is replaced.
    SetCrashReport([&](const CrashInfo& info) { reports.push_back(info); });
    EXPECT_EQ(RunProgramMain(c.body), c.number) << c.name;
    ASSERT_EQ(reports.size(), 1u) << c.name;
    EXPECT_EQ(reports[0].number, c.number) << c.name;
    EXPECT_EQ(resets, 1) << c.name;
  }
  SetTerminalResetHook(nullptr);
  SwitchOffCrashReport();
}

TEST(Crash, AnEndSignalIsOnlyRecordedUntilTheProgramChecksThenEndsWithoutReport) {
  struct Case {
    const char* name;
    int signal;
    std::function<void()> end;  // how the run meets it
  };
  const Case cases[] = {
      {"SIGTERM", SIGTERM, [] { CheckEndSignal(); }},
      {"SIGHUP", SIGHUP, [] { CheckEndSignal(); }},
      {"SIGINT", SIGINT, [] { CheckEndSignal(); }},
      {"Ctrl-C typed", SIGINT, [] { RaiseEndSignal(SIGINT); }},
  };
  for (const Case& c : cases) {
    std::vector<std::string> steps;
    SetTerminalResetHook([&] { steps.push_back("reset"); });
    SetCrashReport([&](const CrashInfo& info) { steps.push_back("report " + std::to_string(info.number)); });
    const bool typed = std::string_view(c.name) == "Ctrl-C typed";
    int code = RunProgramMain([&] {
      CheckEndSignal();  // nothing has come yet
      // raise() returns only after the handler has run, so the flag and the pipe byte are in place
      // before the poll below, which does not wait.
      if (!typed) std::raise(c.signal);
      steps.push_back("went on");
      pollfd wake{EndSignalFd(), POLLIN, 0};
      if (typed || ::poll(&wake, 1, 0) == 1) steps.push_back("woken");
      try {
        c.end();
      } catch (const SignalEnd& end) {
        steps.push_back("raised " + std::to_string(end.signal));
        // The end has been raised by now, so the handler skips its stuck-program exit and
        // CheckEndSignal() returns instead of throwing; "ending" is recorded only if both hold.
        std::raise(c.signal);  // a second one while the run ends
        CheckEndSignal();
        steps.push_back("ending");
        throw;
      }
    });
    EXPECT_EQ(code, 128 + c.signal) << c.name;
    EXPECT_EQ(steps,
              (std::vector<std::string>{"went on", "woken", "raised " + std::to_string(c.signal), "ending", "reset"}))
        << c.name;
  }
  SetTerminalResetHook(nullptr);
  SwitchOffCrashReport();
}

// A program stuck where it never checks ends at a second signal two seconds after the first:
// quietly, from the handler, with the signal's line and status.
TEST(Crash, AStuckProgramEndsAtALaterSecondSignal) {
  int errors[2];
  ASSERT_EQ(::pipe(errors), 0);
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    ::dup2(errors[1], STDERR_FILENO);
    RunProgramMain([] {
      for (;;) ::pause();  // never looks at the signal
    });
    ::_exit(0);
  }
  ::close(errors[1]);
  ::usleep(100'000);
  ::kill(child, SIGTERM);
  ::usleep(500'000);
  int status = 0;
  EXPECT_EQ(::waitpid(child, &status, WNOHANG), 0) << "the first signal only waits to be noticed";
  ::usleep(1'700'000);
  ::kill(child, SIGTERM);
  // The signals are at least 0.5 + 1.7 = 2.2 seconds apart. The handler subtracts whole seconds
  // only, so a gap of exactly 2 would leave no margin; 2.2 gives a difference of 2 or more
  // wherever in a second the first one fell.
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  EXPECT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 128 + SIGTERM);
  char text[256] = {};
  // The parent has closed its own write end, so a child that wrote nothing gives end of file here
  // instead of a read that blocks.
  const ssize_t got = ::read(errors[0], text, sizeof text - 1);
  ::close(errors[0]);
  EXPECT_EQ(std::string(text, got > 0 ? static_cast<std::size_t>(got) : 0),
            std::string(program_invocation_short_name) + ": ended by SIGTERM (Terminated)\n");
}

}  // namespace
}  // namespace wrf
