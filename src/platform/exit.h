// Every orderly end of a program leaves through one exit value caught in main.
#pragma once

namespace wrf {

// Thrown by EndProgram; RunProgramMain turns it into the process's exit code.
struct ProgramExit {
  int code = 0;
};

[[noreturn]] inline void EndProgram(int code = 0) { throw ProgramExit{code}; }

// Thrown by the keyboard when the user leaves from where no program screen
// can be seen (Esc at the notice of a terminal too small): the run ends as
// Esc in the selector ends it, without a tagline.
struct UserLeaves {};

}  // namespace wrf
