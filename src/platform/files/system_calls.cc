// The file system calls that can change or open a user's file, each asking the test fault hook first.
#include "platform/files/system_calls.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "platform/files/errors.h"
#include "platform/files/held_file.h"

namespace wrf::files {
namespace {

// Puts one process-wide hook in front of the POSIX calls, so that tests can make them fail.
// Injected asks the hook and sets errno, and the wrapper then returns its usual failure value, so
// callers handle injected and real errors alike. Both setters fill the same hook, so each replaces
// what the other set. Open also checks the kind of entry, before and after opening it.
PathFaultHook& Hook() {
  static PathFaultHook hook;
  return hook;
}

// The hook's answer for one system call: 0 to make it, else the errno it
// fails with (or kShortWrite). errno is set to the answer.
int Injected(Operation op, const std::string& path = {}, bool writing = true, int fd = -1, bool unnamed = false) {
  if (!Hook()) return 0;
  int answer = Hook()(FileCall{op, path, writing, fd, unnamed});
  if (answer > 0) errno = answer;
  return answer;
}

// Makes `call` until it gives an answer other than EINTR, asking the hook
// before each try: -1 (with errno) for an injected or a real failure.
template <typename Call>
auto Retried(Operation op, const std::string& path, bool writing, int fd, Call call) -> decltype(call()) {
  for (;;) {
    int injected = Injected(op, path, writing, fd);
    if (injected == EINTR) continue;
    if (injected > 0) return -1;
    auto result = call();
    if (result < 0 && errno == EINTR) continue;
    return result;
  }
}

// True for the character device of /dev/null.
bool IsNullDeviceEntry(const struct stat& st) {
  struct stat null;
  // st_rdev names the device a node stands for, so another node for the same device matches too.
  return S_ISCHR(st.st_mode) && ::stat("/dev/null", &null) == 0 && st.st_rdev == null.st_rdev;
}

bool Accepted(const struct stat& st, Accept accept) {
  return S_ISREG(st.st_mode) || (accept == Accept::kRegularOrNull && IsNullDeviceEntry(st));
}

}  // namespace

void SetFaultHook(FaultHook hook) {
  // An empty hook must not be wrapped: the wrapper would count as set, and calling the empty
  // function throws.
  if (!hook) return SetPathFaultHook(nullptr);
  SetPathFaultHook([hook = std::move(hook)](const FileCall& call) { return hook(call.op) ? EIO : 0; });
}

void SetPathFaultHook(PathFaultHook hook) { Hook() = std::move(hook); }

ErrorCode ErrorFromErrno(int err) {
  switch (err) {
    case 0:
      return kOk;
    case ENOENT:
      return kFileNotFound;
    case ENOTDIR:
    case ENAMETOOLONG:
    case ELOOP:
      return kPathNotFound;
    case EMFILE:
    case ENFILE:
      return kTooManyOpenFiles;
    case EACCES:
    case EPERM:
    case EISDIR:
    case EROFS:
    case ETXTBSY:
    case EEXIST:
    case ENXIO:
    case ENODEV:
      return kAccessDenied;
    case EBADF:
      return kFileNotOpen;
    case ENOSPC:
    case EDQUOT:
    case EFBIG:
      return kDiskWriteError;
    default:
      return kDiskReadError;
  }
}

namespace sys {

int Open(const std::string& path, int flags, mode_t mode, Accept accept) {
  // A file made at a held name other than by its replacement: the name is looked up again from now on.
  if (HeldFile* held = FindHeld(path); held && !held->open() && (flags & O_CREAT)) held->Release();
  // Looked at before the open, so that no FIFO blocks and no device is opened;
  // and again after it, for an entry swapped in between.
  struct stat st;
  if (::stat(path.c_str(), &st) == 0 && !Accepted(st, accept)) {
    errno = EACCES;
    return -1;
  }
  return OpenAccepted(path, flags, mode, accept);
}

int OpenAccepted(const std::string& path, int flags, mode_t mode, Accept accept) {
  const bool writing = (flags & O_ACCMODE) != O_RDONLY || (flags & O_CREAT);
  struct stat st;
  int fd = Retried(Operation::kOpen, path, writing, -1,
                   [&] { return ::open(path.c_str(), flags | O_CLOEXEC | O_NOCTTY | O_NONBLOCK, mode); });
  if (fd < 0) return fd;
  if (::fstat(fd, &st) != 0 || !Accepted(st, accept)) {
    ::close(fd);
    errno = EACCES;
    return -1;
  }
  ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
  return fd;
}

int OpenUnnamed(const std::string& directory, const std::string& name, mode_t mode) {
  for (;;) {
    int injected = Injected(Operation::kOpen, name, true, -1, true);
    if (injected == EINTR) continue;
    if (injected > 0) return -1;
    int fd = ::open(directory.c_str(), O_TMPFILE | O_RDWR | O_CLOEXEC, mode);
    if (fd < 0 && errno == EINTR) continue;
    return fd;
  }
}

bool LinkUnnamed(int fd, const std::string& name) {
  const std::string self = "/proc/self/fd/" + std::to_string(fd);
  return Retried(Operation::kLink, name, true, fd,
                 [&] { return ::linkat(AT_FDCWD, self.c_str(), AT_FDCWD, name.c_str(), AT_SYMLINK_FOLLOW); }) == 0;
}

namespace {

// Writes all of `size` bytes with `write(data, size, done)`, continuing
// after a short write and retrying after EINTR.
template <typename Write>
bool WriteInParts(int fd, const char* data, std::size_t size, Write write) {
  std::size_t done = 0;
  while (done < size) {
    std::size_t part = size - done;
    int injected = Injected(Operation::kWrite, {}, true, fd);
    if (injected == EINTR) continue;
    if (injected > 0) return false;
    if (injected == kShortWrite) part = (part + 1) / 2;
    ssize_t n = write(data + done, part, done);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return false;
    done += static_cast<std::size_t>(n);
  }
  return true;
}

}  // namespace

bool WriteAll(int fd, const char* data, std::size_t size) {
  return WriteInParts(fd, data, size,
                      [fd](const char* from, std::size_t n, std::size_t) { return ::write(fd, from, n); });
}

bool WriteAllAt(int fd, const char* data, std::size_t size, std::uint64_t offset) {
  return WriteInParts(fd, data, size, [fd, offset](const char* from, std::size_t n, std::size_t done) {
    return ::pwrite(fd, from, n, static_cast<off_t>(offset + done));
  });
}

bool Close(int fd) {
  // Never retried: on Linux the descriptor is gone even when close says EINTR,
  // and a retry could close a descriptor another part of the program just got.
  int injected = Injected(Operation::kClose, {}, true, fd);
  int saved = errno;
  bool closed = ::close(fd) == 0 || errno == EINTR;
  if (injected == EINTR) return closed;
  if (injected > 0) errno = saved;
  return closed && injected <= 0;
}

bool Fsync(int fd) {
  return Retried(Operation::kFsync, {}, true, fd, [fd] { return ::fsync(fd); }) == 0;
}

bool Rename(const std::string& from, const std::string& to) {
  return Retried(Operation::kRename, to, true, -1, [&] { return ::rename(from.c_str(), to.c_str()); }) == 0;
}

bool LinkNew(const std::string& from, const std::string& to) {
  return Retried(Operation::kLink, to, true, -1, [&] { return ::link(from.c_str(), to.c_str()); }) == 0;
}

bool Truncate(int fd, std::uint64_t size) {
  return Retried(Operation::kTruncate, {}, true, fd, [&] { return ::ftruncate(fd, static_cast<off_t>(size)); }) == 0;
}

bool MayWrite(const std::string& path) {
  return Retried(Operation::kAccess, path, true, -1,
                 [&] { return ::faccessat(AT_FDCWD, path.c_str(), W_OK, AT_EACCESS); }) == 0;
}

DIR* OpenDirectory(const std::string& path) {
  for (;;) {
    int injected = Injected(Operation::kOpen, path, false);
    if (injected == EINTR) continue;
    if (injected > 0) return nullptr;
    DIR* dir = ::opendir(path.c_str());
    if (dir == nullptr && errno == EINTR) continue;
    return dir;
  }
}

}  // namespace sys
}  // namespace wrf::files
