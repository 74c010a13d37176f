// The one keyboard of the tests: a script of keys (extended keys as 0 and their scan code), pauses and actions.
#include "testing/scripted_keyboard.h"

#include <gtest/gtest.h>

namespace wrf::testing {

// Plays one queue of steps to the code under test. Type, Extended, Wait and Do append at the back
// and return the object so that calls chain; KeyPressed and ReadKey take from the front, after
// flushing the display and running the actions that wait there. They differ at a pause: KeyPressed
// uses up one tick a call, ReadKey the whole pause at once.
ScriptedKeyboard& ScriptedKeyboard::Type(std::string_view keys) {
  for (char key : keys) script_.push_back({Kind::kKey, static_cast<unsigned char>(key), 0, {}});
  return *this;
}

ScriptedKeyboard& ScriptedKeyboard::Extended(unsigned char scanCode) {
  script_.push_back({Kind::kKey, 0, 0, {}});
  script_.push_back({Kind::kKey, scanCode, 0, {}});
  return *this;
}

ScriptedKeyboard& ScriptedKeyboard::Wait(std::uint32_t ticks) {
  // A pause of 0 is not queued: KeyPressed decrements before it compares, so 0 would wrap to the
  // largest 32-bit value.
  if (ticks > 0) script_.push_back({Kind::kPause, 0, ticks, {}});
  return *this;
}

ScriptedKeyboard& ScriptedKeyboard::Do(std::function<void()> action) {
  script_.push_back({Kind::kAction, 0, 0, std::move(action)});
  return *this;
}

void ScriptedKeyboard::Flush() {
  if (display_) display_->Flush();
}

void ScriptedKeyboard::RunActions() {
  while (!script_.empty() && script_.front().kind == Kind::kAction) {
    // Taken off the queue before it runs, so an action may itself add steps or read keys without
    // meeting itself again.
    std::function<void()> action = std::move(script_.front().action);
    script_.pop_front();
    action();
  }
}

bool ScriptedKeyboard::KeyPressed() {
  Flush();
  RunActions();
  if (!script_.empty() && script_.front().kind == Kind::kKey) return true;
  if (clock_) clock_->AdvanceTicks(1);
  if (script_.empty()) {
    // Counts only polls made with the script used up; the 100,001st without a ReadKey between them
    // throws.
    if (++idlePolls_ > kIdlePollLimit) {
      idlePolls_ = 0;
      ADD_FAILURE() << "the code under test keeps polling for a key the script does not have";
      throw KeyScriptEnded{};
    }
  } else if (--script_.front().ticks == 0) {
    script_.pop_front();
  }
  return false;
}

unsigned char ScriptedKeyboard::ReadKey() {
  Flush();
  idlePolls_ = 0;
  for (RunActions(); !script_.empty() && script_.front().kind == Kind::kPause; RunActions()) {
    if (clock_) clock_->AdvanceTicks(script_.front().ticks);
    script_.pop_front();
  }
  if (script_.empty()) {
    ADD_FAILURE() << "the code under test waits for a key, but the scripted keys are used up";
    throw KeyScriptEnded{};
  }
  unsigned char key = script_.front().key;
  script_.pop_front();
  return key;
}

std::size_t ScriptedKeyboard::pending() const {
  std::size_t keys = 0;
  for (const Step& step : script_) keys += step.kind == Kind::kKey ? 1 : 0;
  return keys;
}

}  // namespace wrf::testing
