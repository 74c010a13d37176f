// The file system calls that can change a user's file, each asking the test fault hook first.
#pragma once

#include <sys/types.h>

#include <cstddef>
#include <functional>
#include <string>

namespace wrf::files {

// Test seam: every open, write, close, fsync and rename asks the hook first
// and fails with a disk error when it answers true.
enum class Operation { kOpen, kWrite, kClose, kFsync, kRename };
using FaultHook = std::function<bool(Operation)>;
void SetFaultHook(FaultHook hook);

namespace sys {

// Each returns what its POSIX call does (-1 or false with errno set); EINTR is retried.
int Open(const std::string& path, int flags, mode_t mode = 0);
bool WriteAll(int fd, const char* data, std::size_t size);
bool Close(int fd);
bool Fsync(int fd);
bool Rename(const std::string& from, const std::string& to);

}  // namespace sys
}  // namespace wrf::files
