// A headless machine for dialog tests: video, console, window stack, scripted keys and mouse, a clock that moves when told.
#include "testing/dialog_rig.h"

#include <gtest/gtest.h>

#include "platform/exit.h"
#include "testing/scripted_keyboard.h"

namespace wrf::testing {
namespace {
constexpr std::uint64_t kIdlePollsBeforeGivingUp = 100'000;
}

WaitingKeyboard& WaitingKeyboard::Type(std::string_view keys) {
  for (char key : keys) script_.push_back({Kind::kKey, static_cast<unsigned char>(key), 0, {}});
  return *this;
}

WaitingKeyboard& WaitingKeyboard::Extended(unsigned char scanCode) {
  script_.push_back({Kind::kKey, 0, 0, {}});
  script_.push_back({Kind::kKey, scanCode, 0, {}});
  return *this;
}

WaitingKeyboard& WaitingKeyboard::Wait(std::uint32_t ticks) {
  if (ticks > 0) script_.push_back({Kind::kPause, 0, ticks, {}});
  return *this;
}

WaitingKeyboard& WaitingKeyboard::Do(std::function<void()> action) {
  script_.push_back({Kind::kAction, 0, 0, std::move(action)});
  return *this;
}

void WaitingKeyboard::RunActions() {
  while (!script_.empty() && script_.front().kind == Kind::kAction) {
    std::function<void()> action = std::move(script_.front().action);
    script_.pop_front();
    action();
  }
}

bool WaitingKeyboard::KeyPressed() {
  display_.Flush();
  RunActions();
  if (!script_.empty() && script_.front().kind == Kind::kKey) return true;
  clock_.AdvanceTicks(1);
  if (script_.empty()) {
    if (++idlePolls_ > kIdlePollsBeforeGivingUp) {
      ADD_FAILURE() << "the code under test keeps polling for a key the script does not have";
      throw KeyScriptEnded();
    }
  } else if (--script_.front().ticks == 0) {
    script_.pop_front();
  }
  return false;
}

unsigned char WaitingKeyboard::ReadKey() {
  display_.Flush();
  for (RunActions(); !script_.empty() && script_.front().kind == Kind::kPause; RunActions()) {
    clock_.AdvanceTicks(script_.front().ticks);
    script_.pop_front();
  }
  if (script_.empty()) {
    ADD_FAILURE() << "the code under test waits for a key, but the scripted keys are used up";
    throw KeyScriptEnded();
  }
  unsigned char key = script_.front().key;
  script_.pop_front();
  return key;
}

std::size_t WaitingKeyboard::pending() const {
  std::size_t keys = 0;
  for (const Step& step : script_) keys += step.kind == Kind::kKey ? 1 : 0;
  return keys;
}

DialogRig::DialogRig() {
  crt.SetFullScreen(true);
  mouse.DetectMouse();
  editor.settings().insertMode = true;
}

int ExitCodeOf(const std::function<void()>& body) {
  try {
    body();
  } catch (const ProgramExit& exit) {
    return exit.code;
  }
  return -1;
}

}  // namespace wrf::testing
