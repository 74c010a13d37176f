// The window toolkit on headless devices.
#include "testing/toolkit_rig.h"

#include "platform/exit.h"

namespace wrf::testing {

ToolkitRig::ToolkitRig() {
  crt.SetFullScreen(true);
  mouse.DetectMouse();
}

int ExitCodeOf(const std::function<void()>& body) {
  try {
    body();
  } catch (const ProgramExit& exit) {
    return exit.code;
  }
  return -1;
}

}  // namespace wrf::testing
