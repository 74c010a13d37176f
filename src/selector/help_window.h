// The selector's help window: three pages of keys, paged with PgUp and PgDn or by clicks, closed with Esc.
#pragma once

#include <string_view>

#include "textui/dialogs.h"

namespace wrf {

// Page `page` (1 to 3) from the window's first line.
void DrawHelpPage(Dialogs& dialogs, int page);

// F1, the help sign or the right button. The bottom frame line names the
// message file; a click turns to the next page, and on the last page closes.
void ShowHelp(Dialogs& dialogs, std::string_view messageFile);

}  // namespace wrf
