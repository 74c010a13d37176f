// wrfupd: adds the options of version 1.58 to an older WRENFLD.CFG.
#include "base/switch_tables.h"
#include "config/configuration.h"
#include "platform/command_front.h"
#include "platform/crash.h"
#include "platform/exit.h"
#include "tools/wrfupd/setup_updater.h"

int main(int argc, char** argv) {
  return wrf::RunProgramMain([&] {
    wrf::StdoutConsole terminal("wrfupd");
    wrf::VisibleConsole console(terminal);
    // Its only parameters are --help and --version; anything else is left alone, as it always was.
    wrf::CompanionParameters(wrf::kWrfupdSwitches, {argv + 1, argv + argc}, console);
    wrf::StdinInput input;
    std::string path = wrf::LocateConfiguration(wrf::kConfigurationFileName, wrf::SystemConfigurationPlaces());
    wrf::EndProgram(wrf::RunSetupUpdater(console, input, path));
  });
}
