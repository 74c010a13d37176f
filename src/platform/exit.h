// Every orderly end of a program leaves through one exit value caught in main.
#pragma once

namespace wrf {

// Thrown by EndProgram; RunProgramMain turns it into the process's exit code.
struct ProgramExit {
  int code = 0;
};

[[noreturn]] inline void EndProgram(int code = 0) { throw ProgramExit{code}; }

}  // namespace wrf
