// A keyboard for tests: hands out the DOS key bytes queued by the test, and fails the test when they run out.
#include "testing/scripted_keyboard.h"

#include <gtest/gtest.h>

namespace wrf::testing {

void ScriptedKeyboard::Type(std::string_view bytes) {
  for (char c : bytes) keys_.push_back(static_cast<unsigned char>(c));
}

void ScriptedKeyboard::Press(unsigned char scan) {
  keys_.push_back(0);
  keys_.push_back(scan);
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
    throw ScriptedKeysExhausted{};
  }
  return false;
}

unsigned char ScriptedKeyboard::ReadKey() {
  idlePolls_ = 0;
  if (keys_.empty()) {
    Flush();
    ADD_FAILURE() << "the code under test waits for a key, but the scripted keys are used up";
    throw ScriptedKeysExhausted{};
  }
  unsigned char key = keys_.front();
  keys_.pop_front();
  return key;
}

}  // namespace wrf::testing
