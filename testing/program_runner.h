// Runs a built program as a child process and collects what it printed.
#pragma once

#include <sys/types.h>

#include <optional>
#include <string>
#include <vector>

namespace wrf::testing {

struct ProgramResult {
  int exitCode = -1;   // -1 when the program was ended by a signal
  std::string output;  // standard output, and standard error interleaved unless separated
  std::string errors;  // standard error when the run separated it
  // The output split at line ends (CR LF or LF), without them.
  std::vector<std::string> Lines() const;
  // True when some line begins with `text`.
  bool HasLineStartingWith(const std::string& text) const;
};

struct ProgramRun {
  std::string program;  // a name in WRF_BIN_DIR, or a path
  std::vector<std::string> arguments;
  std::vector<std::string> environment;  // extra NAME=VALUE entries
  std::string input;                     // bytes for standard input
  std::string directory;                 // working directory; empty for the current one
  // As UnprivilegedUser() rather than as root: permissions bind it.
  bool unprivileged = false;
  // Standard error into ProgramResult::errors instead of the output.
  bool separateErrors = false;
};

struct UserIds {
  uid_t uid;
  gid_t gid;
};
// The user an unprivileged run is: "nobody" when the tests run as root,
// else the user running them; none when root has no "nobody" to become.
std::optional<UserIds> UnprivilegedUser();

// Runs without a terminal: standard input is a pipe, output is captured.
ProgramResult Run(const ProgramRun& run);
// Run of `program` with `arguments` in `directory`, fed `input`.
ProgramResult RunIn(const std::string& directory, const std::string& program,
                    const std::vector<std::string>& arguments = {}, const std::string& input = {});

// A run in `directory` whose configuration is WRENFLD.CFG there (WRFCFG names it).
ProgramResult RunWithConfigurationIn(const std::string& directory, const std::string& program,
                                     const std::vector<std::string>& arguments, const std::string& input = {},
                                     bool unprivileged = false);

// The full path of a program built into WRF_BIN_DIR.
std::string BuiltProgram(const std::string& name);

}  // namespace wrf::testing
