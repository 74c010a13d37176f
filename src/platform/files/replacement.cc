// The one way an existing user file is rewritten: a temporary file beside it, synced and renamed over it.
#include "platform/files/replacement.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdlib>

#include "platform/files/dos_names.h"
#include "platform/files/system_calls.h"
#include "platform/files/work_files.h"

namespace wrf::files {
namespace {

void SyncDirectoryOf(const std::string& path) {
  int fd = ::open(DirectoryOf(path).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  sys::Fsync(fd);
  ::close(fd);
}

}  // namespace

Replacement::~Replacement() { Abandon(); }

ErrorCode Replacement::Begin(std::string_view target, Links links) {
  // A target whose line end cannot be read must not silently get CR LF.
  LineEnd end;
  if (ErrorCode error = ReadLineEnd(target, &end); error != kOk) return error;
  return Begin(target, end, links);
}

ErrorCode Replacement::Begin(std::string_view target, LineEnd end, Links links) {
  Abandon();
  if (IsDirectory(target)) return kAccessDenied;
  target_ = ResolvePath(target);
  if (links == Links::kFollow) {
    char real[PATH_MAX];
    struct stat st;
    if (::lstat(target_.c_str(), &st) == 0 && S_ISLNK(st.st_mode) && ::realpath(target_.c_str(), real))
      target_ = real;
  }
  int fd = CreateUniqueBeside(target_, "new", &temporary_);
  if (fd < 0) {
    temporary_.clear();
    return ErrorFromErrno(errno);
  }
  writer_.Attach(fd, end);
  return kOk;
}

ErrorCode Replacement::Commit() {
  if (temporary_.empty()) return kFileNotOpen;
  ErrorCode error = writer_.Flush();
  if (error == kOk && !sys::Fsync(writer_.fd())) error = kDiskWriteError;
  // A regular target hands its mode on; a new file, or a link being replaced,
  // gets the mode a newly created file would (never the bits of a link's target).
  struct stat st;
  mode_t mode = ::lstat(target_.c_str(), &st) == 0 && S_ISREG(st.st_mode) ? (st.st_mode & 07777) : (0666 & ~[] {
    mode_t mask = ::umask(0);
    ::umask(mask);
    return mask;
  }());
  if (error == kOk && ::fchmod(writer_.fd(), mode) != 0) error = ErrorFromErrno(errno);
  ErrorCode closed = writer_.Close();
  if (error == kOk) error = closed;
  if (error == kOk && !sys::Rename(temporary_, target_)) error = ErrorFromErrno(errno);
  if (error != kOk) {
    Abandon();
    return error;
  }
  temporary_.clear();
  SyncDirectoryOf(target_);
  return kOk;
}

void Replacement::Abandon() {
  if (writer_.IsOpen()) writer_.Close();
  if (!temporary_.empty()) ::unlink(temporary_.c_str());
  temporary_.clear();
}

}  // namespace wrf::files
