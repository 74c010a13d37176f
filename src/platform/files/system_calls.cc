// The file system calls that can change or open a user's file, each asking the test fault hook first.
#include "platform/files/system_calls.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "platform/files/errors.h"

namespace wrf::files {
namespace {

PathFaultHook& Hook() {
  static PathFaultHook hook;
  return hook;
}

bool Injected(Operation op, const std::string& path = {}, bool writing = true) {
  if (!Hook()) return false;
  if (int err = Hook()(FileCall{op, path, writing}); err != 0) {
    errno = err;
    return true;
  }
  return false;
}

// True for the character device of /dev/null.
bool IsNullDeviceEntry(const struct stat& st) {
  struct stat null;
  return S_ISCHR(st.st_mode) && ::stat("/dev/null", &null) == 0 && st.st_rdev == null.st_rdev;
}

bool Accepted(const struct stat& st, Accept accept) {
  return S_ISREG(st.st_mode) || (accept == Accept::kRegularOrNull && IsNullDeviceEntry(st));
}

}  // namespace

void SetFaultHook(FaultHook hook) {
  if (!hook) return SetPathFaultHook(nullptr);
  SetPathFaultHook([hook = std::move(hook)](const FileCall& call) { return hook(call.op) ? EIO : 0; });
}

void SetPathFaultHook(PathFaultHook hook) { Hook() = std::move(hook); }

ErrorCode ErrorFromErrno(int err) {
  switch (err) {
    case 0: return kOk;
    case ENOENT: return kFileNotFound;
    case ENOTDIR: case ENAMETOOLONG: case ELOOP: return kPathNotFound;
    case EMFILE: case ENFILE: return kTooManyOpenFiles;
    case EACCES: case EPERM: case EISDIR: case EROFS: case ETXTBSY: case EEXIST: case ENXIO: case ENODEV:
      return kAccessDenied;
    case EBADF: return kFileNotOpen;
    case ENOSPC: case EDQUOT: case EFBIG: return kDiskWriteError;
    default: return kDiskReadError;
  }
}

namespace sys {

int Open(const std::string& path, int flags, mode_t mode, Accept accept) {
  if (Injected(Operation::kOpen, path, (flags & O_ACCMODE) != O_RDONLY || (flags & O_CREAT))) return -1;
  // Looked at before the open, so that no FIFO blocks and no device is opened;
  // and again after it, for an entry swapped in between.
  struct stat st;
  if (::stat(path.c_str(), &st) == 0 && !Accepted(st, accept)) {
    errno = EACCES;
    return -1;
  }
  int fd;
  do {
    fd = ::open(path.c_str(), flags | O_CLOEXEC | O_NOCTTY | O_NONBLOCK, mode);
  } while (fd < 0 && errno == EINTR);
  if (fd < 0) return fd;
  if (::fstat(fd, &st) != 0 || !Accepted(st, accept)) {
    ::close(fd);
    errno = EACCES;
    return -1;
  }
  ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
  return fd;
}

bool WriteAll(int fd, const char* data, std::size_t size) {
  if (Injected(Operation::kWrite)) return false;
  while (size > 0) {
    ssize_t n = ::write(fd, data, size);
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    data += n;
    size -= static_cast<std::size_t>(n);
  }
  return true;
}

bool WriteAllAt(int fd, const char* data, std::size_t size, std::uint64_t offset) {
  if (Injected(Operation::kWrite)) return false;
  while (size > 0) {
    ssize_t n = ::pwrite(fd, data, size, static_cast<off_t>(offset));
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    data += n;
    size -= static_cast<std::size_t>(n);
    offset += static_cast<std::uint64_t>(n);
  }
  return true;
}

bool Close(int fd) {
  bool injected = Injected(Operation::kClose);
  int saved = errno;
  bool closed = ::close(fd) == 0;
  if (injected) errno = saved;
  return closed && !injected;
}

bool Fsync(int fd) {
  if (Injected(Operation::kFsync)) return false;
  return ::fsync(fd) == 0;
}

bool Rename(const std::string& from, const std::string& to) {
  if (Injected(Operation::kRename, to)) return false;
  return ::rename(from.c_str(), to.c_str()) == 0;
}

bool LinkNew(const std::string& from, const std::string& to) {
  if (Injected(Operation::kRename, to)) return false;
  return ::link(from.c_str(), to.c_str()) == 0;
}

bool Truncate(int fd, std::uint64_t size) {
  if (Injected(Operation::kTruncate)) return false;
  int result;
  do {
    result = ::ftruncate(fd, static_cast<off_t>(size));
  } while (result != 0 && errno == EINTR);
  return result == 0;
}

bool MayWrite(const std::string& path) {
  if (Injected(Operation::kAccess, path)) return false;
  return ::faccessat(AT_FDCWD, path.c_str(), W_OK, AT_EACCESS) == 0;
}

DIR* OpenDirectory(const std::string& path) {
  if (Injected(Operation::kOpen, path, false)) return nullptr;
  return ::opendir(path.c_str());
}

}  // namespace sys
}  // namespace wrf::files
