// A headless display that also keeps a copy of the visible screen and the cursor at every flush.
#pragma once

#include <vector>

#include "platform/display_headless.h"
#include "platform/video.h"

namespace wrf::testing {

class RecordingDisplay : public HeadlessDisplay {
 public:
  struct Frame {
    Video::Page page;
    int cursorColumn;
    int cursorRow;
    int cursorStyle;
  };

  // Active from the start, with no frame recorded yet.
  explicit RecordingDisplay(const Video& video) : HeadlessDisplay(video), video_(video) {
    Resume();
    Forget();
  }

  void Flush() override;

  const std::vector<Frame>& frames() const { return frames_; }
  void Forget() { frames_.clear(); }

 private:
  const Video& video_;
  std::vector<Frame> frames_;
};

}  // namespace wrf::testing
