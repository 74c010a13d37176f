// The interactive program on headless devices, built by the one assembly: scripted keys and mouse, a clock that moves
// when told.
#pragma once

#include "testing/toolkit_rig.h"
#include "wrenfld/interactive_program.h"

namespace wrf::testing {

// The devices first, then the run's records, then the program that
// InteractiveProgram assembles from them. The start-up screen is left out,
// so a test begins on a blank screen: the rig takes the full screen and finds
// the mouse as the start-up would.
struct ProgramRig : HeadlessDevices {
  ProgramRig();

  CaptureAudio audio;
  RunRecords run;
  Settings& settings = run.settings;
  RunOptions& options = run.options;
  InteractiveProgram program{{Devices(), audio}, run};
  Crt& crt = program.crt();
  WindowStack& windows = program.windows();
  MouseServices& mouse = program.mouse();
  Dialogs& dialogs = program.dialogs();
  LineEditor& editor = program.editor();
  Ui& ui = program.ui();
};

}  // namespace wrf::testing
