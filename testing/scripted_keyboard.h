// A keyboard for tests that hands out a script of keys, extended keys as 0 and their scan code.
#pragma once

#include <cstddef>
#include <deque>
#include <stdexcept>
#include <string_view>

#include "platform/keyboard.h"

namespace wrf::testing {

// Thrown by ReadKey when the script has no key left, so that a loop waiting
// for a key the test never typed ends the test instead of hanging it.
struct KeyScriptEnded : std::runtime_error {
  KeyScriptEnded() : std::runtime_error("the key script ran out") {}
};

class ScriptedKeyboard : public Keyboard {
 public:
  // Each byte is one key.
  ScriptedKeyboard& Type(std::string_view keys);
  // An extended key: 0, then the scan code.
  ScriptedKeyboard& Extended(unsigned char scanCode);

  bool KeyPressed() override { return !keys_.empty(); }
  unsigned char ReadKey() override;
  std::size_t pending() const { return keys_.size(); }

 private:
  std::deque<unsigned char> keys_;
};

}  // namespace wrf::testing
