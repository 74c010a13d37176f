// A display without a terminal, for tests: counts flushes and keeps what the last flush showed.
#include "platform/display_headless.h"

namespace wrf {

bool HeadlessDisplay::Resume() {
  active_ = true;
  Flush();
  return true;
}

void HeadlessDisplay::Flush() {
  if (!active_) return;
  ++flushCount_;
  screen_ = video_.page(video_.visiblePage());
  cursorColumn_ = video_.cursorColumn();
  cursorRow_ = video_.cursorRow();
  cursorStyle_ = video_.cursorStyle();
  shownPointer_ = pointer_;
}

}  // namespace wrf
