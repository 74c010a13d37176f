// The orderly end of a run that cannot go on, shared by the quiet and the windowed screens.
#pragma once

#include "platform/console.h"

namespace wrf {

// Writes "Aborted." (or "Maintenance ended."), switches the crash report off
// and ends the program with kExitAborted: the tail of every FatalExit. A
// maintenance run cut short keeps its text but still reports the failure.
[[noreturn]] void EndRunAborted(Console& console, bool maintenanceMode);

}  // namespace wrf
