// The orderly end of a run that cannot go on.
#include "records/run_end.h"

#include "platform/crash.h"
#include "platform/exit.h"

namespace wrf {

void EndRunAborted(Console& console, bool maintenanceMode) {
  console.WriteLine(maintenanceMode ? "Maintenance ended." : "Aborted.");
  SwitchOffCrashReport();
  EndProgram(kExitAborted);
}

}  // namespace wrf
