// A keyboard for tests: hands out the DOS key bytes queued by the test, and fails the test when they run out.
#pragma once

#include <deque>
#include <string_view>

#include "platform/display.h"
#include "platform/keyboard.h"

namespace wrf::testing {

// Thrown when the code under test waits for a key the script does not have.
// Not an std::exception, so that handlers of those do not swallow it.
struct ScriptedKeysExhausted {};

class ScriptedKeyboard : public Keyboard {
 public:
  // As the real keyboard does, flushes `display` (when given) before it would wait.
  explicit ScriptedKeyboard(Display* display = nullptr) : display_(display) {}

  // Bytes as ReadKey gives them.
  void Type(std::string_view bytes);
  // An extended key: 0 and then `scan`.
  void Press(unsigned char scan);

  // False when the script is used up; a million empty polls in a row fail
  // the test, since the code under test then waits for a key it will never get.
  bool KeyPressed() override;
  // With the script used up: fails the test and throws ScriptedKeysExhausted.
  unsigned char ReadKey() override;

  bool empty() const { return keys_.empty(); }

 private:
  static constexpr long kIdlePollLimit = 1'000'000;
  void Flush();

  Display* display_;
  std::deque<unsigned char> keys_;
  long idlePolls_ = 0;
};

}  // namespace wrf::testing
