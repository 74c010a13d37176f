// The interactive program on headless devices, built by the one assembly: scripted keys and mouse, a clock that moves
// when told.
#include "testing/program_rig.h"

namespace wrf::testing {

ProgramRig::ProgramRig() {
  crt.SetFullScreen(true);
  mouse.DetectMouse();
}

}  // namespace wrf::testing
