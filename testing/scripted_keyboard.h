// The one keyboard of the tests: a script of keys (extended keys as 0 and their scan code), pauses and actions.
#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <string_view>

#include "platform/clock.h"
#include "platform/display.h"
#include "platform/keyboard.h"

namespace wrf::testing {

// Thrown when the code under test waits for a key the script does not have,
// so the test ends instead of hanging. Not an std::exception, so handlers of
// those do not swallow it.
struct KeyScriptEnded {};

// Keys, pauses and actions in script order. Every look at the keyboard
// flushes `display` (when given), so a test sees the screen as it stood
// before each key. With a `clock`, a poll that finds no key moves it on one
// tick, as waiting for a key takes time, and ReadKey sits out a pause. An
// action runs when the program first looks past it.
class ScriptedKeyboard : public Keyboard {
 public:
  explicit ScriptedKeyboard(Display* display = nullptr, FakeClock* clock = nullptr)
      : display_(display), clock_(clock) {}

  // Each byte is one key.
  ScriptedKeyboard& Type(std::string_view keys);
  // An extended key: 0, then the scan code.
  ScriptedKeyboard& Extended(unsigned char scanCode);
  // No key for the next `ticks` polls (ticks of the clock).
  ScriptedKeyboard& Wait(std::uint32_t ticks);
  // Something that happens between two keys, such as a file going away.
  ScriptedKeyboard& Do(std::function<void()> action);

  // Fails the test and throws KeyScriptEnded after very many empty polls, so
  // that a loop waiting for a key the test never typed ends the test.
  bool KeyPressed() override;
  // With the script used up: fails the test and throws KeyScriptEnded.
  unsigned char ReadKey() override;
  // Keys not read yet.
  std::size_t pending() const;

 private:
  static constexpr std::uint64_t kIdlePollLimit = 100'000;
  enum class Kind { kKey, kPause, kAction };
  struct Step {
    Kind kind;
    unsigned char key = 0;
    std::uint32_t ticks = 0;
    std::function<void()> action;
  };
  void Flush();
  void RunActions();

  Display* display_;
  FakeClock* clock_;
  std::deque<Step> script_;
  std::uint64_t idlePolls_ = 0;
};

}  // namespace wrf::testing
