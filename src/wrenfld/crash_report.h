// The report a run-time error leaves: an explanation on the console and REPORT.ERR.
#pragma once

#include "platform/clock.h"
#include "platform/console.h"
#include "platform/crash.h"

namespace wrf {

// Installs the report as the program's crash report (see platform/crash.h).
void InstallCrashReport(Console& console, Clock& clock);

// Writes the explanation to `console` and REPORT.ERR into the current directory.
void WriteCrashReport(const CrashInfo& info, Console& console, Clock& clock);

}  // namespace wrf
