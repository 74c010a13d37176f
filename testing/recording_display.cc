// A headless display that also keeps a copy of the visible screen and the cursor at every flush.
#include "testing/recording_display.h"

namespace wrf::testing {

void RecordingDisplay::Flush() {
  HeadlessDisplay::Flush();
  frames_.push_back(
      {video_.page(video_.visiblePage()), video_.cursorColumn(), video_.cursorRow(), video_.cursorStyle()});
}

}  // namespace wrf::testing
