// A display for tests that keeps a copy of the visible screen and the cursor at every flush.
#pragma once

#include <vector>

#include "platform/display.h"
#include "platform/video.h"

namespace wrf::testing {

class RecordingDisplay : public Display {
 public:
  struct Frame {
    Video::Page page;
    int cursorColumn;
    int cursorRow;
    int cursorStyle;
  };

  explicit RecordingDisplay(const Video& video) : video_(video) {}

  void Resume() override { active_ = true; }
  void Suspend() override { active_ = false; }
  bool active() const override { return active_; }
  void Flush() override;

  const std::vector<Frame>& frames() const { return frames_; }
  void Forget() { frames_.clear(); }

 private:
  const Video& video_;
  bool active_ = true;
  std::vector<Frame> frames_;
};

}  // namespace wrf::testing
