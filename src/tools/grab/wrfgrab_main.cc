// wrfgrab: steals the taglines of a message into a taglines file.
#include "platform/crash.h"
#include "platform/exit.h"
#include "tools/grab/tagline_grabber.h"

int main(int argc, char** argv) {
  return wrf::RunProgramMain([&] {
    wrf::StdoutConsole terminal;
    wrf::VisibleConsole console(terminal);
    wrf::EndProgram(wrf::RunTaglineGrabber(std::vector<std::string>(argv + 1, argv + argc), console));
  });
}
