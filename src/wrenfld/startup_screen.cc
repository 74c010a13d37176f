// The start of a run on the screen: the console lines, the mouse search and the program's background screen.
#include "wrenfld/startup_screen.h"

#include <algorithm>
#include <string>

#include "base/text_utils.h"
#include "wrenfld/command_line.h"

namespace wrf {
namespace {

// Takes a run from plain console lines to the drawn full screen. The banner, memory and mouse
// lines go out while the terminal is still shown; then the full screen is taken, the display
// resumed and video page 0 painted. The mouse search among the console lines decides whether the
// pointer is shown later, and Present comes last so that the frame holds everything drawn.
constexpr Cell kBackground{0xB0, 0x71};  // light shade, blue on light grey

// The mouse is looked for on a brief console too; only the lines are left out.
void ConsoleLines(const DialogDevices& devices, const RunOptions& options, bool brief) {
  Crt& crt = devices.crt;
  auto line = [&](std::string_view text) {
    if (!brief) crt.WriteLine(text);
  };
  if (!brief) WriteBannerBlock(crt);
  if (PlentyOfMemory(devices.memory)) line("Protected mode detected...");
  if (options.autoRandom) {
    devices.mouse.SetMousePresent(false);
  } else {
    if (!brief) crt.Write("Searching for mouse...");
    line(devices.mouse.DetectMouse() ? "Found." : "Not found.");
  }
  line("Memory available: " + std::to_string(devices.memory.FreeHeap()) + " bytes.");
}

void DrawBackground(Dialogs& dialogs, const RunOptions& options) {
  const DialogDevices& devices = dialogs.devices();
  Crt& crt = devices.crt;
  Video::Page& page = devices.video.page(0);
  std::fill_n(page.begin(), Video::kColumns * Video::kScreenRows, kBackground);

  crt.TextBackground(kLightGrey);
  crt.GotoXY(1, 1);
  crt.ClrEol();
  crt.TextColor(kBlue);
  crt.Write(kStartupTitle);
  // The clock, such as 21:05, overwrites leading blanks of kStartupTitle, so it must be written
  // after the title.
  dialogs.WriteAt(1, 1, TimeText(devices.clock.Now()), kRed, kLightGrey);

  crt.GotoXY(1, Video::kScreenRows);
  crt.ClrEol();
  crt.TextColor(kRed);
  if (options.autoRandom) {
    crt.Write("AUTO-RANDOM");
  } else {
    crt.Write("F1");
    crt.TextColor(kBlack);
    crt.Write(" Help");
  }
}

}  // namespace

void StartupScreen(Dialogs& dialogs, const RunOptions& options, bool briefConsole) {
  const DialogDevices& devices = dialogs.devices();
  ConsoleLines(devices, options, briefConsole);

  devices.crt.SetFullScreen(true);
  devices.display.Resume();
  DrawBackground(dialogs, options);
  if (devices.mouse.MousePresent()) {
    devices.mouse.ShowMouse();
    devices.mouse.SetMousePosition(0, 0);
  }
  dialogs.Present();
}

}  // namespace wrf
