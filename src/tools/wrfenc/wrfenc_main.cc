// wrfenc: encodes a file as text that can travel inside a message.
#include "encoding/encoder.h"
#include "platform/crash.h"
#include "platform/exit.h"

int main(int argc, char** argv) {
  return wrf::RunProgramMain([&] {
    wrf::StdoutConsole terminal;
    wrf::VisibleConsole console(terminal);
    wrf::EndProgram(wrf::RunEncoder(std::vector<std::string>(argv + 1, argv + argc), console));
  });
}
