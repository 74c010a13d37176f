// wrfgrab: steals the taglines of a message into a taglines file.
#include "base/switch_tables.h"
#include "platform/command_front.h"
#include "platform/crash.h"
#include "platform/exit.h"
#include "tools/grab/tagline_grabber.h"

int main(int argc, char** argv) {
  return wrf::RunProgramMain([&] {
    wrf::StdoutConsole terminal("wrfgrab");
    wrf::VisibleConsole console(terminal);
    wrf::EndProgram(wrf::RunTaglineGrabber(
        wrf::CompanionParameters(wrf::kWrfgrabSwitches, {argv + 1, argv + argc}, console), console));
  });
}
