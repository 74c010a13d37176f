// The selector's two commands that run other programs: the shell (Alt-D) and the external editor (F9).
#include "selector/program_commands.h"

#include "platform/file_stamp.h"
#include "selector/selector_screen.h"

namespace wrf {
namespace {

// The whole screen, kept by a window of its own while the other program runs: the text on a
// cleared screen, the terminal the user's for `run`, then everything painted again.
template <typename Run>
auto WithTerminalHandedOver(Dialogs& dialogs, std::string_view text, Run run) {
  const DialogDevices& devices = dialogs.devices();
  dialogs.OpenWindow({1, 1, 1, 1}, 0, 0, 0, false, false, " ");
  devices.crt.Window(1, 1, Video::kColumns, Video::kScreenRows);
  devices.crt.TextBackground(kBlack);
  devices.crt.TextColor(kLightGrey);
  devices.crt.ClrScr();
  dialogs.ShowCursor();
  devices.display.Flush();
  devices.crt.SetFullScreen(false);
  devices.display.Suspend();
  devices.display.ClearUserScreen();
  devices.crt.WriteLine(text);  // alone on the user's own screen, above what the program shows
  auto result = run();
  devices.display.Resume();
  devices.crt.SetFullScreen(true);
  dialogs.CloseWindow();
  dialogs.HideCursor();
  return result;
}

}  // namespace

void DosShell(const ProgramCommandServices& services) {
  Dialogs& dialogs = services.dialogs;
  const Settings& settings = dialogs.settings();
  WithTerminalHandedOver(dialogs, "Press EXIT to return to Wrenfold...", [&] {
    // With plenty of memory the shell runs directly, without the swap decision.
    const bool direct = PlentyOfMemory(dialogs.devices().memory);
    return services.runner.RunProgram("", "", settings.swapMethods, direct ? 0 : settings.swapThreshold, true,
                                      services.environment());
  });
  dialogs.ResetIdle();
}

bool RunExternalEditor(const ProgramCommandServices& services, const std::string& taglinesFile) {
  Dialogs& dialogs = services.dialogs;
  const Settings& settings = dialogs.settings();
  MouseServices& mouse = dialogs.devices().mouse;
  if (mouse.MousePresent()) mouse.HideMouse();
  if (settings.externalEditor.empty()) {
    dialogs.ErrorBox("No error is defined!");
    if (mouse.MousePresent()) mouse.ShowMouse();
    dialogs.ResetIdle();
    return false;
  }
  const files::FileStamp before = files::StampOf(taglinesFile);
  const std::uint16_t result = WithTerminalHandedOver(dialogs, "Running external editor...", [&] {
    return services.runner.RunProgram(settings.externalEditor, taglinesFile, settings.swapMethods,
                                      settings.swapThreshold, true, services.environment());
  });
  if (mouse.MousePresent()) mouse.ShowMouse();
  bool changed = false;
  if (result != 0) {
    dialogs.ErrorBox("Error in DosShell.");
  } else {
    changed = files::StampOf(taglinesFile) != before;
  }
  dialogs.ResetIdle();
  return changed;
}

}  // namespace wrf
