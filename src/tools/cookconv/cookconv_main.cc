// cookconv: converts a file of cookies into a Wrenfold taglines file.
#include "base/switch_tables.h"
#include "platform/command_front.h"
#include "platform/crash.h"
#include "platform/exit.h"
#include "tools/cookconv/cookie_converter.h"

int main(int argc, char** argv) {
  return wrf::RunProgramMain([&] {
    wrf::StdoutConsole terminal("cookconv");
    wrf::VisibleConsole console(terminal);
    wrf::StdinInput input;
    wrf::EndProgram(wrf::RunCookieConverter(
        wrf::CompanionParameters(wrf::kCookconvSwitches, {argv + 1, argv + argc}, console), console, input));
  });
}
