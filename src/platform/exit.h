// Every orderly end of a program leaves through one exit value caught in main.
#pragma once

namespace wrf {

// The exit statuses of an orderly end. A run-time error ends with its error
// number instead (the crash report's path).
inline constexpr int kExitDone = 0;     // "Done.", "Maintenance ended.", the usage text
inline constexpr int kExitAborted = 1;  // "Aborted.": the run could not go on
inline constexpr int kExitRefused = 2;  // the command line was refused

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
