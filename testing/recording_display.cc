// A display for tests that keeps a copy of the visible screen and the cursor at every flush.
#include "testing/recording_display.h"

namespace wrf::testing {

void RecordingDisplay::Flush() {
  frames_.push_back(
      {video_.page(video_.visiblePage()), video_.cursorColumn(), video_.cursorRow(), video_.cursorStyle()});
}

}  // namespace wrf::testing
