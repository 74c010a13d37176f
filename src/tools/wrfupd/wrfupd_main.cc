// wrfupd: adds the options of version 1.58 to an older WRENFLD.CFG.
#include "tools/wrfupd/setup_updater.h"
#include "platform/crash.h"

int main() {
  return wrf::RunProgramMain([] {
    wrf::StdoutConsole terminal;
    wrf::VisibleConsole console(terminal);
    wrf::StdinInput input;
    wrf::RunSetupUpdater(console, input);
  });
}
