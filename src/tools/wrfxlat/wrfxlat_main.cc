// wrfxlat: edits the character translation table and keeps it as XLATCHAR lines for WRENFLD.CFG.
#include <string>
#include <vector>

#include "base/switch_tables.h"
#include "platform/command_front.h"
#include "platform/console.h"
#include "platform/crash.h"
#include "platform/crt.h"
#include "platform/display_ncurses.h"
#include "platform/exit.h"
#include "platform/memory.h"
#include "platform/terminal_keyboard.h"
#include "platform/video.h"
#include "tools/wrfxlat/xlat_editor.h"

// Deals with the command line first, then builds the screen, keyboard and text output around one
// shared Video and one StandIns and runs the editor on them. Later objects hold on to earlier
// ones, so the order of the declarations matters.
int main(int argc, char** argv) {
  wrf::StdoutConsole console("wrfxlat");
  return wrf::RunProgramMain([&] {
    const std::vector<std::string> parameters =
        wrf::CompanionParameters(wrf::kWrfxlatSwitches, {argv + 1, argv + argc}, console);
    wrf::Video video;
    wrf::StandIns standIns;
    wrf::NcursesDisplay display(video, standIns);
    wrf::TerminalKeyboard keyboard(display, standIns);
    wrf::Crt crt(video, console);
    crt.SetBell([&] { display.Beep(); });
    wrf::SystemMemory memory;
    // With status 0 the lambda simply ends and its objects are destroyed in reverse order.
    if (int code = wrf::RunWrfxlat(parameters, {video, crt, display, keyboard, memory, standIns}); code != 0)
      wrf::EndProgram(code);
  });
}
