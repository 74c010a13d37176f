// Work files as runs that were killed leave them, for the tests of what a later run takes up.
#pragma once

#include <sys/types.h>

#include <cstdint>
#include <string>

namespace wrf::testing {

// A process id that no process has: a child that has ended and been reaped.
pid_t EndedProcess();

// A tearline block that a run killed after the cut at `cutAt` left beside
// `file`, made by a process that has ended, as the real step makes it; its path.
std::string KeptBlockOfDeadRun(const std::string& file, std::uint64_t cutAt, const std::string& block);

// The name such a block has beside `file` while no other block is there.
std::string DeadRunBlockName(const std::string& file);

}  // namespace wrf::testing
