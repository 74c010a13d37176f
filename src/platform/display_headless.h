// A display without a terminal, for tests: counts flushes and keeps what the last flush showed.
#pragma once

#include "platform/display.h"
#include "platform/video.h"

namespace wrf {

class HeadlessDisplay : public Display {
 public:
  explicit HeadlessDisplay(const Video& video) : video_(video) {}

  bool Resume() override;
  void Suspend() override { active_ = false; }
  void ClearUserScreen() override {}  // no user's screen here
  bool active() const override { return active_; }
  // While active: a copy of the visible page, the cursor and the pointer.
  void Flush() override;
  bool EnableMouseReports() override {
    mouseReports_ = true;
    return true;
  }
  void SetPointer(const PointerCell& pointer) override { pointer_ = pointer; }
  void Beep() override {
    if (active_) ++beepCount_;
  }

  int flushCount() const { return flushCount_; }
  // As of the last flush.
  const Video::Page& screen() const { return screen_; }
  int cursorColumn() const { return cursorColumn_; }
  int cursorRow() const { return cursorRow_; }
  int cursorStyle() const { return cursorStyle_; }
  const PointerCell& shownPointer() const { return shownPointer_; }
  bool mouseReports() const { return mouseReports_; }
  int beepCount() const { return beepCount_; }

 private:
  const Video& video_;
  bool active_ = false;
  bool mouseReports_ = false;
  int flushCount_ = 0;
  int beepCount_ = 0;
  Video::Page screen_{};
  int cursorColumn_ = 1;
  int cursorRow_ = 1;
  int cursorStyle_ = 0;
  PointerCell pointer_;
  PointerCell shownPointer_;
};

}  // namespace wrf
