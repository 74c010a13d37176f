// The process's environment variables and the place of the running program on disk.
#pragma once

#include <string>
#include <string_view>

namespace wrf {

// The variable's value; empty when it is not set.
std::string EnvironmentVariable(std::string_view name);

// The full path of the running program; empty when the system does not say.
std::string RunningProgramPath();

}  // namespace wrf
