// The screen of a run that is not quiet: the terminal, the window toolkit, the dialogs and the selector.
#pragma once

#include <memory>

#include "wrenfld/run_flow.h"

namespace wrf {

// True when a terminal can be taken for the full screen (the controlling
// terminal, through /dev/tty, or standard input and output).
bool TerminalAvailable();

// A RunScreen on the user's terminal; null when there is no terminal to take,
// so the run goes on without windows.
std::unique_ptr<RunScreen> MakeTerminalScreen(RunRecords& run, Console& console, Clock& clock, Random& random,
                                              Memory& memory);

}  // namespace wrf
