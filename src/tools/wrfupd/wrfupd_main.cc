// wrfupd: adds the options of version 1.58 to an older WRENFLD.CFG.
#include "config/configuration.h"
#include "platform/crash.h"
#include "platform/exit.h"
#include "tools/wrfupd/setup_updater.h"

int main() {
  return wrf::RunProgramMain([] {
    wrf::StdoutConsole terminal;
    wrf::VisibleConsole console(terminal);
    wrf::StdinInput input;
    std::string path = wrf::LocateConfiguration(wrf::kConfigurationFileName, wrf::SystemConfigurationPlaces());
    wrf::EndProgram(wrf::RunSetupUpdater(console, input, path));
  });
}
