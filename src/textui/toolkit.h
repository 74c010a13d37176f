// The window toolkit put together: the console unit with the terminal's bell, the window stack, the
// line editor, the mouse services, the dialogs and the windowed Ui, over one set of devices.
#pragma once

#include "platform/clock.h"
#include "platform/console.h"
#include "platform/crt.h"
#include "platform/display.h"
#include "platform/keyboard.h"
#include "platform/memory.h"
#include "platform/mouse.h"
#include "platform/random.h"
#include "platform/video.h"
#include "records/run_state.h"
#include "records/settings.h"
#include "text/stand_ins.h"
#include "textui/dialogs.h"
#include "textui/line_input.h"
#include "textui/mouse_services.h"
#include "textui/window_stack.h"
#include "textui/windowed_ui.h"

namespace wrf {

struct ToolkitDevices {
  Video& video;
  Display& display;
  Keyboard& keyboard;
  MouseDevice& mouse;
  Console& console;  // where console lines go while the screen is not taken
  Clock& clock;
  Random& random;
  Memory& memory;
};

// The parts every windowed program builds on, made in the order they need one another.
class Toolkit {
 public:
  Toolkit(const ToolkitDevices& devices, const Settings& settings, const RunOptions& options, const StandIns& standIns);
  Toolkit(const Toolkit&) = delete;
  Toolkit& operator=(const Toolkit&) = delete;

  Crt crt;
  WindowStack windows;
  LineEditor editor;
  MouseServices mouse;
  Dialogs dialogs;
  WindowedUi ui;
};

}  // namespace wrf
