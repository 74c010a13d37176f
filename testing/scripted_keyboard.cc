// A keyboard for tests that hands out a script of keys, extended keys as 0 and their scan code.
#include "testing/scripted_keyboard.h"

#include <gtest/gtest.h>

namespace wrf::testing {

ScriptedKeyboard& ScriptedKeyboard::Type(std::string_view keys) {
  for (char key : keys) keys_.push_back(static_cast<unsigned char>(key));
  return *this;
}

ScriptedKeyboard& ScriptedKeyboard::Extended(unsigned char scanCode) {
  keys_.push_back(0);
  keys_.push_back(scanCode);
  return *this;
}

void ScriptedKeyboard::Flush() {
  if (display_) display_->Flush();
}

bool ScriptedKeyboard::KeyPressed() {
  if (!keys_.empty()) return true;
  Flush();
  if (++idlePolls_ >= kIdlePollLimit) {
    idlePolls_ = 0;
    ADD_FAILURE() << "the code under test keeps polling for a key the script does not have";
    throw KeyScriptEnded{};
  }
  return false;
}

unsigned char ScriptedKeyboard::ReadKey() {
  idlePolls_ = 0;
  if (keys_.empty()) {
    Flush();
    ADD_FAILURE() << "the code under test waits for a key, but the scripted keys are used up";
    throw KeyScriptEnded{};
  }
  unsigned char key = keys_.front();
  keys_.pop_front();
  return key;
}

}  // namespace wrf::testing
