// A keyboard for tests that hands out a script of keys, extended keys as 0 and their scan code.
#pragma once

#include <cstddef>
#include <deque>
#include <string_view>

#include "platform/display.h"
#include "platform/keyboard.h"

namespace wrf::testing {

// Thrown when the code under test waits for a key the script does not have,
// so the test ends instead of hanging. Not an std::exception, so handlers of
// those do not swallow it.
struct KeyScriptEnded {};

class ScriptedKeyboard : public Keyboard {
 public:
  // As the real keyboard does, flushes `display` (when given) before it would wait.
  explicit ScriptedKeyboard(Display* display = nullptr) : display_(display) {}

  // Each byte is one key.
  ScriptedKeyboard& Type(std::string_view keys);
  // An extended key: 0, then the scan code.
  ScriptedKeyboard& Extended(unsigned char scanCode);

  // False when the script is used up; a million empty polls in a row fail the
  // test, since the code under test then waits for a key it will never get.
  bool KeyPressed() override;
  // With the script used up: fails the test and throws KeyScriptEnded.
  unsigned char ReadKey() override;
  std::size_t pending() const { return keys_.size(); }

 private:
  static constexpr long kIdlePollLimit = 1'000'000;
  void Flush();

  Display* display_;
  std::deque<unsigned char> keys_;
  long idlePolls_ = 0;
};

}  // namespace wrf::testing
