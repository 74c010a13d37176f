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

void ConsoleLines(const DialogDevices& devices, const RunOptions& options) {
  Crt& crt = devices.crt;
  if (PlentyOfMemory(devices.memory)) crt.WriteLine("Protected mode detected...");
  if (options.autoRandom) {
    // Marked absent without a search, so StartupScreen later leaves the pointer out.
    devices.mouse.SetMousePresent(false);
  } else {
    crt.Write("Searching for mouse...");
    crt.WriteLine(devices.mouse.DetectMouse() ? "Found." : "Not found.");
  }
  crt.WriteLine("Memory available: " + std::to_string(devices.memory.FreeHeap()) + " bytes.");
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

void StartupScreen(Dialogs& dialogs, const RunOptions& options) {
  const DialogDevices& devices = dialogs.devices();
  WriteBannerBlock(devices.crt);
  ConsoleLines(devices, options);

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
