// A headless machine for dialog tests: video, console, window stack, scripted keys and mouse, a clock that moves when told.
#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <string_view>

#include "textui/dialogs.h"
#include "textui/line_input.h"
#include "testing/fake_mouse.h"
#include "testing/recording_display.h"

namespace wrf::testing {

// Keys, pauses and actions in script order. A poll that finds no key moves
// the clock on one tick, as waiting for a key takes time; ReadKey sits out a
// pause. An action runs when the program first looks past it. Every look at
// the keyboard flushes the display, so a test sees the screen as it stood
// before each key.
class WaitingKeyboard : public Keyboard {
 public:
  WaitingKeyboard(FakeClock& clock, Display& display) : clock_(clock), display_(display) {}

  WaitingKeyboard& Type(std::string_view keys);
  WaitingKeyboard& Extended(unsigned char scanCode);
  // No key for the next `ticks` ticks.
  WaitingKeyboard& Wait(std::uint32_t ticks);
  // Something that happens between two keys, such as a file going away.
  WaitingKeyboard& Do(std::function<void()> action);

  // Throws KeyScriptEnded after very many empty polls, so that a loop waiting
  // for a key the test never typed ends the test instead of hanging it.
  bool KeyPressed() override;
  // Throws KeyScriptEnded when no key is left.
  unsigned char ReadKey() override;
  // Keys not read yet.
  std::size_t pending() const;

 private:
  enum class Kind { kKey, kPause, kAction };
  struct Step {
    Kind kind;
    unsigned char key = 0;
    std::uint32_t ticks = 0;
    std::function<void()> action;
  };
  void RunActions();
  FakeClock& clock_;
  Display& display_;
  std::deque<Step> script_;
  std::uint64_t idlePolls_ = 0;
};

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
  Crt crt{video, terminal};
  FakeMemory memory{1 << 30};
  RecordingDisplay display{video};
  WindowStack windows{video, crt, memory, display};
  FakeClock clock;
  WaitingKeyboard keyboard{clock, display};
  FakeMouse mouseDevice;
  MouseServices mouse{mouseDevice};
  Random random{7};
  Settings settings;
  RunOptions options;
  Dialogs dialogs{{video, crt, windows, display, keyboard, mouse, clock, random, memory}, settings, options};
  LineEditor editor{crt, video, keyboard, display};
};

// The exit code of the orderly end that `body` reaches; -1 when it returns.
int ExitCodeOf(const std::function<void()>& body);

}  // namespace wrf::testing
