// A test program: the selector on the real terminal over one taglines file, as the main loop runs it.
//
//   wrf_selector_probe TAGLINES-FILE
//
// After the screen is given back it prints "Chosen: " and the chosen tagline,
// or "Nothing chosen.".
#include <string>

#include "steps/taglines.h"
#include "platform/clock.h"
#include "platform/console.h"
#include "platform/crash.h"
#include "platform/display_ncurses.h"
#include "platform/memory.h"
#include "platform/random.h"
#include "platform/terminal_keyboard.h"
#include "platform/terminal_mouse.h"
#include "textui/dialogs.h"
#include "selector/selector.h"
#include "wrenfld/startup_screen.h"
#include "textui/windowed_ui.h"

namespace wrf {
namespace {

void Run(const std::string& taglinesFile) {
  Video video;
  NcursesDisplay display(video);
  TerminalMouse mouseDevice(display);
  TerminalKeyboard keyboard(display, &mouseDevice);
  StdoutConsole console;
  Crt crt(video, console);
  SystemMemory memory;
  WindowStack windows(video, crt, memory, display);
  SystemClock clock;
  Random random = Random::FromClock();
  MouseServices mouse(mouseDevice);

  Settings settings;
  settings.taglinesFile = taglinesFile;
  RunOptions options;
  options.messageFile = "REPLY.MSG";
  RunState state;
  Dialogs dialogs({video, crt, windows, display, keyboard, mouse, clock, random, memory}, settings, options);
  LineEditor editor(crt, video, keyboard, display);
  editor.InitLineInput();
  windows.InitWindowStack();
  WindowedUi ui(dialogs, editor);

  dialogs.SaveScreen();
  StartupScreen(dialogs, options);
  TaglineList list;
  MessageInfo message;
  SelectorMemory kept;
  SelectorContext context{list, settings, options, state, message, dialogs, ui, kept, {}};
  do {
    list = ReadTaglines(settings.taglinesFile, ui, memory).list;
    RunSelector(context);
  } while (state.runAgain);
  dialogs.RestoreScreen();
  console.WriteLine(state.chosenIndex != 0 ? "Chosen: " + TaglineText(list, state.chosenIndex) : "Nothing chosen.");
}

}  // namespace
}  // namespace wrf

int main(int argc, char** argv) {
  if (argc != 2) return 2;
  return wrf::RunProgramMain([&] { wrf::Run(argv[1]); });
}
