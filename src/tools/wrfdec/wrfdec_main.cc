// wrfdec: restores a file carried as an encoded block inside a message.
#include "encoding/decoder.h"
#include "platform/crash.h"
#include "platform/exit.h"

int main(int argc, char** argv) {
  return wrf::RunProgramMain([&] {
    wrf::StdoutConsole terminal;
    wrf::VisibleConsole console(terminal);
    wrf::StderrConsole diagnostics;
    wrf::VisibleConsole errors(diagnostics);
    wrf::EndProgram(wrf::RunDecoder(std::vector<std::string>(argv + 1, argv + argc), console, errors));
  });
}
