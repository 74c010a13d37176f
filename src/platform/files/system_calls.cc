// The file system calls that can change a user's file, each asking the test fault hook first.
#include "platform/files/system_calls.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>

#include "platform/files/errors.h"

namespace wrf::files {
namespace {

FaultHook& Hook() {
  static FaultHook hook;
  return hook;
}

bool Injected(Operation op) {
  if (Hook() && Hook()(op)) {
    errno = EIO;
    return true;
  }
  return false;
}

}  // namespace

void SetFaultHook(FaultHook hook) { Hook() = std::move(hook); }

ErrorCode ErrorFromErrno(int err) {
  switch (err) {
    case 0: return kOk;
    case ENOENT: return kFileNotFound;
    case ENOTDIR: case ENAMETOOLONG: case ELOOP: return kPathNotFound;
    case EMFILE: case ENFILE: return kTooManyOpenFiles;
    case EACCES: case EPERM: case EISDIR: case EROFS: case ETXTBSY: case EEXIST: return kAccessDenied;
    case EBADF: return kFileNotOpen;
    case ENOSPC: case EDQUOT: case EFBIG: return kDiskWriteError;
    default: return kDiskReadError;
  }
}

namespace sys {

int Open(const std::string& path, int flags, mode_t mode) {
  if (Injected(Operation::kOpen)) return -1;
  int fd;
  do {
    fd = ::open(path.c_str(), flags | O_CLOEXEC, mode);
  } while (fd < 0 && errno == EINTR);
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
  if (Injected(Operation::kRename)) return false;
  return ::rename(from.c_str(), to.c_str()) == 0;
}

}  // namespace sys
}  // namespace wrf::files
