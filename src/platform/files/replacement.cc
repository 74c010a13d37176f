// The one way an existing user file is changed: a temporary file beside it, synced and renamed over it.
#include "platform/files/replacement.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <vector>

#include "platform/files/dos_names.h"
#include "platform/files/file_lock.h"
#include "platform/files/held_file.h"
#include "platform/files/system_calls.h"
#include "platform/files/work_files.h"
#include "platform/trace.h"

namespace wrf::files {
namespace {

constexpr std::size_t kCopyChunk = 65536;

// The trace's line for a step of a replacement: "replace commit REPLY.MSG".
void TraceReplace(std::string_view step, const std::string& target, std::string_view detail = {}) {
  if (trace::On()) trace::Line("replace " + std::string(step) + " " + target + std::string(detail));
}

std::string ErrorDetail(ErrorCode error) { return " error " + std::to_string(error); }

void SyncDirectoryOf(const std::string& path) {
  int fd = ::open(DirectoryOf(path).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  sys::Fsync(fd);
  ::close(fd);
}

mode_t NewFileMode() {
  mode_t mask = ::umask(0);
  ::umask(mask);
  return 0666 & ~mask;
}

// The target's owner and group go to the new file, as far as this user may
// give them: a user who is not in the target's group gets the group a new
// file gets, as the system would give it.
void KeepOwner(int fd, const struct stat& target) {
  if (::fchown(fd, target.st_uid, target.st_gid) != 0) (void)::fchown(fd, static_cast<uid_t>(-1), target.st_gid);
}

bool DirectoryRefusesNewFiles(int err) { return err == EACCES || err == EPERM || err == EROFS; }

}  // namespace

bool HasOtherLinks(std::string_view target) {
  struct stat st;
  const HeldFile* held = FindHeldOpen(target);
  const bool there = held ? held->Status(&st) : ::stat(ResolvePath(target).c_str(), &st) == 0;
  return there && S_ISREG(st.st_mode) && st.st_nlink > 1;
}

ErrorCode CutInPlace(std::string_view target, std::uint64_t keep) {
  const std::string path = ResolvePath(target);
  int fd = sys::Open(path, O_WRONLY);
  if (fd < 0) return ErrorFromErrno(errno);
  ErrorCode error = sys::Truncate(fd, keep) && sys::Fsync(fd) ? kOk : ErrorFromErrno(errno);
  TraceReplace(error == kOk ? "cut" : "abandon", path, error == kOk ? " in place" : ErrorDetail(error));
  sys::Close(fd);
  return error;
}

Replacement::~Replacement() { Abandon(); }

ErrorCode Replacement::Begin(std::string_view target, Links links) {
  // A target whose line end cannot be read must not silently get CR LF.
  LineEnd end;
  if (ErrorCode error = ReadLineEnd(target, &end); error != kOk) return error;
  return Begin(target, end, links);
}

ErrorCode Replacement::CheckTarget(std::string_view target, Links links, bool* hardLinked) {
  *hardLinked = false;
  target_ = ResolvePath(target);
  // A held file was looked at when it was opened: its descriptor answers.
  if (HeldFile* held = FindHeldOpen(target_)) {
    struct stat st;
    if (!held->Status(&st)) return ErrorFromErrno(errno);
    if (!held->MayWrite()) return kAccessDenied;
    *hardLinked = st.st_nlink > 1;
    return kOk;
  }
  if (links == Links::kFollow) {
    char real[PATH_MAX];
    struct stat st;
    if (::lstat(target_.c_str(), &st) == 0 && S_ISLNK(st.st_mode) && ::realpath(target_.c_str(), real)) target_ = real;
  }
  struct stat st;
  if (::lstat(target_.c_str(), &st) != 0) return errno == ENOENT ? kOk : ErrorFromErrno(errno);
  if (links == Links::kReplace && S_ISLNK(st.st_mode)) return kOk;  // the link goes, whatever it points at
  if (!S_ISREG(st.st_mode)) return kAccessDenied;
  if (!sys::MayWrite(target_)) return kAccessDenied;
  *hardLinked = st.st_nlink > 1;
  return kOk;
}

ErrorCode Replacement::Begin(std::string_view target, LineEnd end, Links links) {
  Abandon();
  if (IsNullDevice(target)) {
    int fd = sys::Open(ResolvePath(target), O_WRONLY, 0, Accept::kRegularOrNull);
    if (fd < 0) return ErrorFromErrno(errno);
    writer_.Attach(fd, end);
    kind_ = Kind::kDiscard;
    return kOk;
  }
  bool hardLinked = false;
  if (ErrorCode error = CheckTarget(target, links, &hardLinked); error != kOk) return error;
  if (hardLinked && links == Links::kFollow) return kAccessDenied;
  return OpenTemporary(end) ? kOk : FailedToBegin();
}

bool Replacement::OpenTemporary(LineEnd end) {
  int fd = CreateUnnamedBeside(target_, &temporary_, &unnamed_);
  if (fd < 0) {
    temporary_.clear();  // errno stays the creation's
    return false;
  }
  TraceReplace("begin", target_, (unnamed_ ? " through unnamed " : " through ") + temporary_);
  writer_.Attach(fd, end);
  kind_ = Kind::kTemporary;
  return true;
}

ErrorCode Replacement::FailedToBegin() {
  const ErrorCode error = ErrorFromErrno(errno);
  TraceReplace("begin", target_, ErrorDetail(error));
  return error;
}

ErrorCode Replacement::CopyHead(std::uint64_t keep) {
  int fd = DuplicateHeld(target_);
  if (fd < 0) fd = sys::Open(target_, O_RDONLY);
  if (fd < 0) return ErrorFromErrno(errno);
  std::vector<char> chunk(kCopyChunk);
  ErrorCode error = kOk;
  for (std::uint64_t at = 0; at < keep && error == kOk;) {
    ssize_t got = ::pread(fd, chunk.data(), static_cast<std::size_t>(std::min<std::uint64_t>(keep - at, chunk.size())),
                          static_cast<off_t>(at));
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) error = kDiskReadError;
    if (got <= 0) break;  // a file that became shorter keeps what it has
    writer_.Write(std::string_view(chunk.data(), static_cast<std::size_t>(got)));
    at += static_cast<std::uint64_t>(got);
  }
  ::close(fd);
  return error;
}

ErrorCode Replacement::BeginKeeping(std::string_view target, std::uint64_t keep) {
  ErrorCode error = Begin(target);
  if (error == kOk && kind_ == Kind::kTemporary) error = CopyHead(keep);
  if (error != kOk) Abandon();
  return error;
}

ErrorCode Replacement::BeginAppend(std::string_view target, std::uint64_t keep, LineEnd end) {
  Abandon();
  if (IsNullDevice(target)) return Begin(target, end);
  bool hardLinked = false;
  if (ErrorCode error = CheckTarget(target, Links::kFollow, &hardLinked); error != kOk) return error;
  if (hardLinked) return BeginInPlace(keep, end);
  if (!OpenTemporary(end)) return DirectoryRefusesNewFiles(errno) ? BeginInPlace(keep, end) : FailedToBegin();
  if (ErrorCode error = CopyHead(keep); error != kOk) {
    Abandon();
    return error;
  }
  return kOk;
}

ErrorCode Replacement::BeginInPlace(std::uint64_t keep, LineEnd end) {
  int fd = sys::Open(target_, O_RDWR);
  if (fd < 0) return ErrorFromErrno(errno);
  struct stat st;
  if (::fstat(fd, &st) != 0) {
    ::close(fd);
    return ErrorFromErrno(errno);
  }
  oldSize_ = static_cast<std::uint64_t>(st.st_size);
  appendAt_ = std::min(keep, oldSize_);
  // The bytes from the append point on (an end mark at most) are kept to be put back.
  overwritten_.assign(static_cast<std::size_t>(oldSize_ - appendAt_), '\0');
  if (::pread(fd, overwritten_.data(), overwritten_.size(), static_cast<off_t>(appendAt_)) !=
          static_cast<ssize_t>(overwritten_.size()) ||
      ::lseek(fd, static_cast<off_t>(appendAt_), SEEK_SET) < 0) {
    ::close(fd);
    return kDiskReadError;
  }
  TraceReplace("begin", target_, " in place");
  writer_.Attach(fd, end);
  kind_ = Kind::kInPlace;
  return kOk;
}

void Replacement::CutBack() {
  int fd = writer_.fd();
  if (!overwritten_.empty()) sys::WriteAllAt(fd, overwritten_.data(), overwritten_.size(), appendAt_);
  sys::Truncate(fd, oldSize_);
  sys::Fsync(fd);
}

ErrorCode Replacement::CommitInPlace() {
  ErrorCode error = writer_.Flush();
  off_t end = ::lseek(writer_.fd(), 0, SEEK_CUR);
  if (error == kOk && end < 0) error = ErrorFromErrno(errno);
  if (error == kOk && static_cast<std::uint64_t>(end) < oldSize_ && !sys::Truncate(writer_.fd(), end))
    error = ErrorFromErrno(errno);
  if (error == kOk && !sys::Fsync(writer_.fd())) error = kDiskWriteError;
  if (error != kOk) CutBack();
  TraceReplace(error == kOk ? "commit" : "abandon", target_, error == kOk ? "" : ErrorDetail(error));
  // Once synced the text is in the file: a failing close changes nothing of that.
  writer_.Close();
  kind_ = Kind::kNone;
  return error;
}

ErrorCode Replacement::Commit() { return CommitTemporary(true); }

ErrorCode Replacement::CommitNew() { return CommitTemporary(false); }

ErrorCode Replacement::CommitTemporary(bool replace) {
  if (kind_ == Kind::kNone) return kFileNotOpen;
  if (kind_ == Kind::kInPlace) return CommitInPlace();
  if (kind_ == Kind::kDiscard) {
    kind_ = Kind::kNone;
    return writer_.Close();
  }
  ErrorCode error = writer_.Flush();
  if (error == kOk && !sys::Fsync(writer_.fd())) error = kDiskWriteError;
  // A regular target hands on its owner, group and mode; a new file, or a
  // link being replaced, gets the mode a newly created file would (never the
  // bits of a link's target).
  struct stat st;
  HeldFile* held = FindHeld(target_);
  const bool regular =
      (held && held->open() ? held->Status(&st) : ::lstat(target_.c_str(), &st) == 0) && S_ISREG(st.st_mode);
  if (error == kOk && regular) KeepOwner(writer_.fd(), st);
  // After the owner: a change of owner clears the set-id bits.
  if (error == kOk && ::fchmod(writer_.fd(), regular ? (st.st_mode & 07777) : NewFileMode()) != 0)
    error = ErrorFromErrno(errno);
  LockHandOver lock(st, writer_.fd());
  // A work file kept for the target must name the new file before it stands at the name.
  if (error == kOk && regular &&
      !RetieWorkFiles(FileNode{static_cast<std::uint64_t>(st.st_dev), static_cast<std::uint64_t>(st.st_ino)},
                      writer_.fd()))
    error = kDiskWriteError;
  // Named only now, just before the rename, so that a kill leaves nothing behind.
  if (error == kOk && unnamed_) {
    if (NameUnnamed(writer_.fd(), target_, &temporary_))
      unnamed_ = false;
    else
      error = ErrorFromErrno(errno);
  }
  // A held target goes on being read through the new file, which needs no opening then.
  const int heldNext = error == kOk && held ? ::fcntl(writer_.fd(), F_DUPFD_CLOEXEC, 0) : -1;
  ErrorCode closed = writer_.Close();
  if (error == kOk) error = closed;
  if (error == kOk && replace && !sys::Rename(temporary_, target_)) error = ErrorFromErrno(errno);
  if (error == kOk && !replace) {
    if (!sys::LinkNew(temporary_, target_))
      error = errno == EEXIST ? kFileExists : ErrorFromErrno(errno);
    else
      ::unlink(temporary_.c_str());
  }
  if (error != kOk) {
    if (heldNext >= 0) ::close(heldNext);
    TraceReplace("abandon", target_, ErrorDetail(error));
    Drop();
    return error;
  }
  if (heldNext >= 0) held->TakeOver(heldNext);
  if (regular) lock.Renamed();
  temporary_.clear();
  kind_ = Kind::kNone;
  SyncDirectoryOf(target_);
  TraceReplace("commit", target_);
  return kOk;
}

void Replacement::Abandon() {
  if (kind_ == Kind::kTemporary || kind_ == Kind::kInPlace) TraceReplace("abandon", target_);
  Drop();
}

void Replacement::Drop() {
  if (kind_ == Kind::kInPlace && writer_.IsOpen()) CutBack();
  if (writer_.IsOpen()) writer_.Close();
  // An unnamed file goes with its descriptor; only a name of ours is removed.
  if (!temporary_.empty() && !unnamed_) ::unlink(temporary_.c_str());
  temporary_.clear();
  unnamed_ = false;
  kind_ = Kind::kNone;
}

}  // namespace wrf::files
