// The interactive program on headless devices, built by the one assembly: scripted keys and mouse, a clock that moves when told.
#pragma once

#include <functional>

#include "platform/display_headless.h"
#include "testing/fake_mouse.h"
#include "testing/recording_display.h"
#include "testing/scripted_keyboard.h"
#include "textui/screen_services.h"
#include "wrenfld/interactive_program.h"

namespace wrf::testing {

// The devices first, then the run's records, then the program that
// InteractiveProgram assembles from them. The start-up screen is left out,
// so a test begins on a blank screen: the rig takes the full screen and finds
// the mouse as the start-up would.
// The screen services alone on a headless machine, for units that draw through nothing else.
struct ScreenRig {
  Video video;
  CapturedConsole terminal;
  Crt crt{video, terminal};
  HeadlessDisplay display{video};
  ScreenServices screen{video, crt, display};
};

struct DialogRig {
  DialogRig();

  Video video;
  CapturedConsole terminal;
  FakeMemory memory{1 << 30};
  RecordingDisplay display{video};
  FakeClock clock;
  ScriptedKeyboard keyboard{&display, &clock};
  FakeMouse mouseDevice;
  Random random{7};
  CaptureAudio audio;
  RunRecords run;
  Settings& settings = run.settings;
  RunOptions& options = run.options;
  InteractiveProgram program{{video, display, keyboard, mouseDevice, terminal, clock, random, memory, audio}, run};
  Crt& crt = program.crt();
  WindowStack& windows = program.windows();
  MouseServices& mouse = program.mouse();
  Dialogs& dialogs = program.dialogs();
  LineEditor& editor = program.editor();
  Ui& ui = program.ui();
};

// The exit code of the orderly end that `body` reaches; -1 when it returns.
int ExitCodeOf(const std::function<void()>& body);

}  // namespace wrf::testing
