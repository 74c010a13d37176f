// A step's notice window, open for as long as the object lives, on every way out of the step.
#pragma once

#include "records/ui.h"

namespace wrf {

class NoticeScope {
 public:
  NoticeScope(Ui& ui, const NoticeSpec& notice) : ui_(ui) { ui_.OpenNotice(notice); }
  NoticeScope(const NoticeScope&) = delete;
  NoticeScope& operator=(const NoticeScope&) = delete;
  ~NoticeScope() {
    ui_.CloseNotice();
    ui_.HideCursor();
  }

 private:
  Ui& ui_;
};

}  // namespace wrf
