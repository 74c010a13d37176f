// wrenfld: puts a tagline under the reply whose file the mail reader names.
#include <string>
#include <vector>

#include "platform/clock.h"
#include "platform/console.h"
#include "platform/crash.h"
#include "platform/environment.h"
#include "platform/memory.h"
#include "platform/random.h"
#include "wrenfld/crash_report.h"
#include "wrenfld/run_flow.h"
#include "wrenfld/terminal_screen.h"

int main(int argc, char** argv) {
  // These outlive the run, so the crash report can still use them.
  wrf::StdoutConsole console("wrenfld");
  wrf::SystemClock clock;
  wrf::SystemMemory memory;
  wrf::Random random = wrf::Random::FromSeedOrClock(wrf::EnvironmentVariable("WRFSEED"));
  std::vector<std::string> parameters(argv + 1, argv + argc);
  return wrf::RunProgramMain([&] {
    wrf::InstallCrashReport(console, clock);
    wrf::RunServices services{
        console, clock, random, memory, wrf::SystemConfigurationPlaces(), [&](wrf::RunRecords& run) {
          return wrf::MakeTerminalScreen(run, console, clock, random, memory);
        }};
    wrf::RunWrenfold(parameters, services);
  });
}
