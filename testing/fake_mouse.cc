// A mouse for tests: presses scripted at cells, one button state handed out per poll.
#include "testing/fake_mouse.h"

namespace wrf::testing {

namespace {
constexpr int kUnitsPerCell = 8;
}

FakeMouse& FakeMouse::Press(int column, int row, int polls, int buttons) {
  for (int i = 0; i < polls; ++i) script_.push_back({buttons, (column - 1) * kUnitsPerCell, (row - 1) * kUnitsPerCell});
  return *this;
}

FakeMouse& FakeMouse::Pause(int polls) {
  for (int i = 0; i < polls; ++i) script_.push_back({0, -1, -1});
  return *this;
}

int FakeMouse::Buttons() {
  if (script_.empty()) return 0;
  State state = script_.front();
  script_.pop_front();
  if (state.x >= 0) SetPosition(state.x, state.y);
  return state.buttons;
}

void FakeMouse::SetPosition(int x, int y) {
  x_ = x;
  y_ = y;
}

}  // namespace wrf::testing
