// cookconv: converts a file of cookies into a Wrenfold taglines file.
#include "platform/crash.h"
#include "platform/exit.h"
#include "tools/cookconv/cookie_converter.h"

int main(int argc, char** argv) {
  return wrf::RunProgramMain([&] {
    wrf::StdoutConsole terminal;
    wrf::VisibleConsole console(terminal);
    wrf::StdinInput input;
    wrf::EndProgram(wrf::RunCookieConverter(std::vector<std::string>(argv + 1, argv + argc), console, input));
  });
}
