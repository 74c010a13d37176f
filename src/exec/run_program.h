// Running another program: the command interpreter found once a run, the program looked up, its
// redirections taken out of the parameters, the swap decision, and the child run to its end.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

#include "exec/program_lookup.h"

namespace wrf {

class ProgramRunner {
 public:
  // The result: when the program ran, its termination type in the high byte
  // (0 a normal end, 1 ended by a signal) and its exit code or signal in the
  // low byte; otherwise one of the codes of exec/program_lookup.h, with the
  // error of the system added to kStartRefused and kBadRedirection. The child
  // gets this program's environment (`ownEnvironment` changes nothing here,
  // where there is no second copy of it).
  std::uint16_t RunProgram(std::string_view program, std::string_view parameters, std::uint16_t swapMethods,
                           std::uint16_t swapThreshold, bool ownEnvironment, const ExecEnvironment& environment);

 private:
  std::optional<CommandInterpreter> interpreter_;
};

}  // namespace wrf
