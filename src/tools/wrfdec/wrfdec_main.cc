// wrfdec: restores a file carried as an encoded block inside a message.
#include "base/switch_tables.h"
#include "encoding/decoder.h"
#include "platform/command_front.h"
#include "platform/crash.h"
#include "platform/exit.h"

// Passes the command line through CompanionParameters, runs the decoder with one console for
// standard output and another for standard error, and ends the process with the status the decoder
// returns.
int main(int argc, char** argv) {
  return wrf::RunProgramMain([&] {
    wrf::StdoutConsole terminal("wrfdec");
    wrf::VisibleConsole console(terminal);
    wrf::StderrConsole diagnostics("wrfdec");
    wrf::VisibleConsole errors(diagnostics);
    const std::vector<std::string> parameters =
        wrf::CompanionParameters(wrf::kWrfdecSwitches, {argv + 1, argv + argc}, console);
    wrf::EndProgram(wrf::RunDecoder(parameters, console, errors));
  });
}
