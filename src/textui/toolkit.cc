// The window toolkit put together over one set of devices.
#include "textui/toolkit.h"

namespace wrf {

Toolkit::Toolkit(const ToolkitDevices& devices, const Settings& settings, const RunOptions& options,
                 const StandIns& standIns)
    : crt(devices.video, devices.console),
      windows(devices.video, crt, devices.memory, devices.display),
      editor(crt, devices.video, devices.keyboard, devices.display, standIns),
      mouse(devices.mouse),
      dialogs({devices.video, crt, windows, devices.display, devices.keyboard, mouse, devices.clock, devices.random,
               devices.memory},
              settings, options),
      ui(dialogs, editor) {
  // Every bell on the full screen (the window stack's errors, a wrong password) is the terminal's,
  // with sound or without: a tone besides would ring twice.
  crt.SetBell([&display = devices.display] { display.Beep(); });
}

}  // namespace wrf
