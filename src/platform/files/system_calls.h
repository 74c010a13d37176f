// The file system calls that can change or open a user's file, each asking the test fault hook first.
#pragma once

#include <dirent.h>
#include <sys/types.h>

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>

namespace wrf::files {

// Test seam: every open (of a file or a directory), write, close, fsync,
// rename, link, truncate and check of write access asks the hook first, at
// each system call it makes (a write that the system takes in parts asks for
// each part). The plain hook fails the call with a disk error when it answers
// true; the path hook sees the call and answers the errno to fail with (EINTR
// is retried as the system's own would be), 0 to let it go on, or
// kShortWrite to have a write take only part of its bytes.
enum class Operation { kOpen, kWrite, kClose, kFsync, kRename, kTruncate, kAccess, kLink };
inline constexpr int kShortWrite = -1;
struct FileCall {
  Operation op;
  const std::string& path;  // empty for calls on a descriptor; a rename's or a link's new name
  bool writing;             // an open for writing, or a call that changes the file
  int fd = -1;              // the descriptor a call works on, when it has one
  bool unnamed = false;     // an open of an unnamed file (O_TMPFILE) that will get `path` as its name
};
using FaultHook = std::function<bool(Operation)>;
using PathFaultHook = std::function<int(const FileCall& call)>;
void SetFaultHook(FaultHook hook);
void SetPathFaultHook(PathFaultHook hook);

// Which entries an open accepts. Reading or writing a FIFO, a socket, a device
// or a directory as if it were a file hangs or harms, so only regular files
// (or links to one) are opened; the null device only where a DOS name asked for it.
enum class Accept { kRegular, kRegularOrNull };

namespace sys {

// Each returns what its POSIX call does (-1 or false with errno set); EINTR is retried.
// Open refuses with EACCES an entry that `accept` does not take, before opening it.
int Open(const std::string& path, int flags, mode_t mode = 0, Accept accept = Accept::kRegular);
// Open for an entry that the caller has just seen is one `accept` takes: only
// the check after the open is made.
int OpenAccepted(const std::string& path, int flags, mode_t mode = 0, Accept accept = Accept::kRegular);
bool WriteAll(int fd, const char* data, std::size_t size);
bool WriteAllAt(int fd, const char* data, std::size_t size, std::uint64_t offset);
bool Close(int fd);
bool Fsync(int fd);
bool Rename(const std::string& from, const std::string& to);
// A second name `to` for `from` (link); fails with EEXIST when `to` is there.
// Asks the hook first, and is made again after EINTR, as the other calls are.
bool LinkNew(const std::string& from, const std::string& to);
// An unnamed regular file in `directory` (O_TMPFILE), open for writing and
// reading (a replacement's new file is read on as the file it replaced), that
// LinkUnnamed names `name` later; -1 with errno set, EOPNOTSUPP among others
// where the file system has no unnamed files.
int OpenUnnamed(const std::string& directory, const std::string& name, mode_t mode);
// Gives the unnamed file open as `fd` the name `name`, which must be free.
bool LinkUnnamed(int fd, const std::string& name);
bool Truncate(int fd, std::uint64_t size);
// Whether this process may write `path` (its effective ids, as open would judge).
bool MayWrite(const std::string& path);
// opendir; null with errno set.
DIR* OpenDirectory(const std::string& path);

}  // namespace sys
}  // namespace wrf::files
