// wrfenc: encodes a file as text that can travel inside a message.
#include "base/switch_tables.h"
#include "encoding/encoder.h"
#include "platform/command_front.h"
#include "platform/crash.h"
#include "platform/exit.h"

int main(int argc, char** argv) {
  return wrf::RunProgramMain([&] {
    wrf::StdoutConsole terminal("wrfenc");
    wrf::VisibleConsole console(terminal);
    wrf::EndProgram(
        wrf::RunEncoder(wrf::CompanionParameters(wrf::kWrfencSwitches, {argv + 1, argv + argc}, console), console));
  });
}
