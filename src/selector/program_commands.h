// The selector's two commands that run other programs: the shell (Alt-D) and the external editor (F9).
//
// While the other program runs it has the terminal as the user's shell has it: the full screen is
// given back (keys, mouse and the alternate screen off), a line says what is going on, and afterwards
// the screen is taken again and painted whole.
#pragma once

#include <functional>
#include <string>

#include "exec/run_program.h"
#include "textui/dialogs.h"

namespace wrf {

struct ProgramCommandServices {
  Dialogs& dialogs;
  ProgramRunner& runner;
  // The environment a run of the other program sees now.
  std::function<ExecEnvironment()> environment;
};

// A shell until the user leaves it; the selector's screen comes back unchanged.
void DosShell(const ProgramCommandServices& services);

// The editor of EXTRNEDITOR on the taglines file; true when the file's time
// stamp, size or attributes changed and the editor ended well. Without an
// editor, "No error is defined!"; when it cannot run, "Error in DosShell.".
bool RunExternalEditor(const ProgramCommandServices& services, const std::string& taglinesFile);

}  // namespace wrf
