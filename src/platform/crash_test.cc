// Orderly ends, run-time errors and the runtime line.
#include "platform/crash.h"

#include <gtest/gtest.h>

#include <poll.h>

#include <csignal>
#include <string>
#include <vector>

#include "platform/exit.h"

namespace wrf {
namespace {

TEST(Crash, RuntimeErrorLineHasTwoFourDigitHexParts) {
  // The address splits at bit 16: 0x0012ABCD gives 0012 and ABCD, each padded to four digits.
  EXPECT_EQ(RuntimeErrorLine({100, 0x0012ABCD}), "Runtime error 100 at 0012:ABCD.");
  EXPECT_EQ(RuntimeErrorLine({255, 0}), "Runtime error 255 at 0000:0000.");
}

TEST(Crash, OrderlyEndGivesItsCodeWithoutReport) {
  bool reported = false;
  SetCrashReport([&](const CrashInfo&) { reported = true; });
  EXPECT_EQ(RunProgramMain([] { EndProgram(0); }), 0);
  EXPECT_FALSE(reported);
  // The hook outlives the test and refers to a local variable, so it must be dropped before
  // returning. An orderly end does not clear it.
  SwitchOffCrashReport();
}

TEST(Crash, RaisedErrorCarriesItsCallersAddress) {
  CrashInfo seen;
  SetCrashReport([&](const CrashInfo& info) { seen = info; });
  // The address is the return address inside this lambda, cut to its low 32 bits, so the test can
  // only ask that it is not zero.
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
    // Crash clears the report before calling it, so each case has to install its own again.
    SetCrashReport([&](const CrashInfo& info) { reports.push_back(info); });
    EXPECT_EQ(RunProgramMain(c.body), c.number) << c.name;
    ASSERT_EQ(reports.size(), 1u) << c.name;
    EXPECT_EQ(reports[0].number, c.number) << c.name;
    EXPECT_EQ(resets, 1) << c.name;
  }
  SetTerminalResetHook(nullptr);
  SwitchOffCrashReport();
}

// The steps record the order of events: the signal alone changes nothing, the check raises the
// end, and only then does the shared crash path run.
TEST(Crash, AnEndSignalIsOnlyRecordedUntilTheProgramChecks) {
  struct Case {
    const char* name;
    int signal;
  };
  const Case cases[] = {{"SIGTERM", SIGTERM}, {"SIGHUP", SIGHUP}, {"SIGINT", SIGINT}};
  for (const Case& c : cases) {
    std::vector<std::string> steps;
    SetTerminalResetHook([&] { steps.push_back("reset"); });
    SetCrashReport([&](const CrashInfo& info) { steps.push_back("report " + std::to_string(info.number)); });
    int code = RunProgramMain([&] {
      CheckEndSignal();  // nothing has come yet
      // The handler has run by the time raise returns, so the flag is set and the pipe written
      // before the next step.
      std::raise(c.signal);
      steps.push_back("went on");
      pollfd wake{EndSignalFd(), POLLIN, 0};
      if (::poll(&wake, 1, 0) == 1) steps.push_back("woken");
      try {
        CheckEndSignal();
      } catch (const RuntimeError&) {
        steps.push_back("raised");
        // The end is already under way, so the handler does not take its emergency exit, and the
        // check below returns without throwing again.
        std::raise(c.signal);  // a second one while the run ends
        CheckEndSignal();
        steps.push_back("ending");
        // Passing the error on lets RunProgramMain catch it, which adds the reset and then the
        // report with 255.
        throw;
      }
    });
    EXPECT_EQ(code, kRuntimeAbnormalEnd) << c.name;
    EXPECT_EQ(steps, (std::vector<std::string>{"went on", "woken", "raised", "ending", "reset", "report 255"}))
        << c.name;
  }
  SetTerminalResetHook(nullptr);
  SwitchOffCrashReport();
}

}  // namespace
}  // namespace wrf
