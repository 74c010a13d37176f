// A mouse for tests: presses scripted at cells, one button state handed out per poll.
#pragma once

#include <deque>

#include "platform/mouse.h"

namespace wrf::testing {

class FakeMouse : public MouseDevice {
 public:
  explicit FakeMouse(bool present = true) : present_(present) {}

  // The left button (or `buttons`) is down at the 1-based cell for the next
  // `polls` button reads; after them it is up and the pointer stays there.
  FakeMouse& Press(int column, int row, int polls = 1, int buttons = 1);
  // The button is up for the next `polls` reads.
  FakeMouse& Pause(int polls);

  bool Detect() override { return present_; }
  int X() override { return x_; }
  int Y() override { return y_; }
  int Buttons() override;
  void SetPosition(int x, int y) override;
  void Show() override { visible_ = true; }
  void Hide() override {
    visible_ = false;
    ++hides_;
  }

  bool visible() const { return visible_; }
  int hides() const { return hides_; }
  // Button reads still scripted.
  std::size_t pending() const { return script_.size(); }

 private:
  struct State {
    int buttons, x, y;
  };
  bool present_;
  std::deque<State> script_;
  int x_ = 0;
  int y_ = 0;
  bool visible_ = false;
  int hides_ = 0;
};

}  // namespace wrf::testing
