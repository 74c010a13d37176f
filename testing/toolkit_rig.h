// The window toolkit on headless devices: scripted keys and mouse, a clock that moves when told, and
// settings of the test's own. Links no program.
#pragma once

#include <functional>

#include "platform/display_headless.h"
#include "testing/fake_mouse.h"
#include "testing/recording_display.h"
#include "testing/scripted_keyboard.h"
#include "textui/screen_services.h"
#include "textui/toolkit.h"

namespace wrf::testing {

// The screen services alone on a headless machine, for units that draw through nothing else.
struct ScreenRig {
  Video video;
  CapturedConsole terminal;
  Crt crt{video, terminal};
  HeadlessDisplay display{video};
  ScreenServices screen{video, crt, display};
};

// The machine without a terminal that the rigs build on: scripted keys and
// mouse, a recording display, a clock that moves when told, plenty of memory.
struct HeadlessDevices {
  ToolkitDevices Devices() { return {video, display, keyboard, mouseDevice, terminal, clock, random, memory}; }

  Video video;
  CapturedConsole terminal;
  FakeMemory memory{1 << 30};
  RecordingDisplay display{video};
  FakeClock clock;
  ScriptedKeyboard keyboard{&display, &clock};
  FakeMouse mouseDevice;
  Random random{7};
};

// The devices, then the records the toolkit reads, then the toolkit. The rig
// takes the full screen and finds the mouse as a program's start-up would.
struct ToolkitRig : HeadlessDevices {
  ToolkitRig();

  Settings settings;
  RunOptions options;
  StandIns standIns;
  Toolkit toolkit{Devices(), settings, options, standIns};
  Crt& crt = toolkit.crt;
  WindowStack& windows = toolkit.windows;
  MouseServices& mouse = toolkit.mouse;
  Dialogs& dialogs = toolkit.dialogs;
  LineEditor& editor = toolkit.editor;
  Ui& ui = toolkit.ui;
};

// The exit code of the orderly end that `body` reaches; -1 when it returns.
int ExitCodeOf(const std::function<void()>& body);

}  // namespace wrf::testing
