// The one table of the run's dialog windows: where each stands, its title and the hint on its frame.
#pragma once

#include <string>
#include <string_view>

#include "records/settings.h"
#include "records/ui.h"
#include "textui/dialogs.h"

namespace wrf {

struct DialogLayout {
  DialogId dialog;
  WindowRect frame;
  std::string_view title;                // a title of its own, or none
  std::string Settings::*settingsTitle;  // else the title the settings give
  std::string_view hint;                 // on the bottom frame line; empty for none
  int hintColumn;                        // the hint's first column
};

const DialogLayout& LayoutOf(DialogId dialog);
// The title the window shows under `settings`.
std::string_view TitleOf(const DialogLayout& layout, const Settings& settings);

}  // namespace wrf
