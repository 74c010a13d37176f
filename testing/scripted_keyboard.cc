// A keyboard for tests that hands out a script of keys, extended keys as 0 and their scan code.
#include "testing/scripted_keyboard.h"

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

unsigned char ScriptedKeyboard::ReadKey() {
  if (keys_.empty()) throw KeyScriptEnded();
  unsigned char key = keys_.front();
  keys_.pop_front();
  return key;
}

}  // namespace wrf::testing
