// The interactive program on headless devices, built by the one assembly: scripted keys and mouse, a clock that moves when told.
#include "testing/dialog_rig.h"

#include "platform/exit.h"

namespace wrf::testing {

DialogRig::DialogRig() {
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
