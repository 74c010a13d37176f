// A test program that runs the start-up screen and the file picker on the real terminal.
//
//   wrf_dialogs_probe SPECIFICATION
//
// It keeps the user's screen, draws the start-up screen, opens the file
// picker on SPECIFICATION, gives the terminal back and writes
// "Picked: PATH" (empty when nothing was chosen) on it.
#include <string>

#include "platform/clock.h"
#include "platform/console.h"
#include "platform/crash.h"
#include "platform/crt.h"
#include "platform/display_ncurses.h"
#include "platform/memory.h"
#include "platform/random.h"
#include "platform/terminal_keyboard.h"
#include "platform/terminal_mouse.h"
#include "platform/video.h"
#include "textui/dialogs.h"
#include "textui/file_picker.h"
#include "wrenfld/startup_screen.h"

namespace wrf {
namespace {

void Run(const std::string& searchPath) {
  Video video;
  StdoutConsole terminal;
  Crt crt(video, terminal);
  SystemMemory memory;
  NcursesDisplay display(video);
  TerminalMouse mouseDevice(display);
  TerminalKeyboard keyboard(display, &mouseDevice);
  WindowStack windows(video, crt, memory, display);
  MouseServices mouse(mouseDevice);
  SystemClock clock;
  Random random = Random::FromClock();
  Settings settings;
  RunOptions options;
  Dialogs dialogs({video, crt, windows, display, keyboard, mouse, clock, random, memory}, settings, options);

  dialogs.SaveScreen();
  StartupScreen(dialogs, options);
  std::string picked = FilePicker(dialogs, searchPath);
  if (mouse.MousePresent()) mouse.HideMouse();
  dialogs.RestoreScreen();
  crt.WriteLine("Picked: " + picked);
}

}  // namespace
}  // namespace wrf

int main(int argc, char** argv) {
  std::string searchPath = argc > 1 ? argv[1] : "*.*";
  return wrf::RunProgramMain([&] { wrf::Run(searchPath); });
}
