// The start of a run on the screen: the console lines, the mouse search and the program's background screen.
#pragma once

#include "records/run_state.h"
#include "textui/dialogs.h"

namespace wrf {

inline constexpr char kStartupTitle[] = "                         Wrenfold version 1.58";

// Writes the banner block and the memory and mouse lines on
// the user's terminal; then takes the full screen and draws the background,
// the title row with the clock and the bottom row. The mouse is looked for
// only when the run does not choose at random by itself. A brief console
// gets none of these lines.
void StartupScreen(Dialogs& dialogs, const RunOptions& options, bool briefConsole = false);

}  // namespace wrf
