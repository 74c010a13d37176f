// Advisory locks on user files, so that one run at a time changes a reply or a taglines file.
#include "platform/files/file_lock.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <string>
#include <vector>

#include "platform/crash.h"
#include "platform/files/dos_names.h"
#include "platform/files/held_file.h"

namespace wrf::files {
namespace {

constexpr auto kPollInterval = std::chrono::milliseconds(20);

// The locks this process holds, so that a replacement can find the one on its target.
std::vector<FileLock*>& HeldLocks() {
  static std::vector<FileLock*> locks;
  return locks;
}

// Sleeps one poll interval, or less when an end signal comes, which then ends the wait at once.
void PauseUnlessEnding() {
  pollfd wake{EndSignalFd(), POLLIN, 0};
  ::poll(&wake, EndSignalFd() >= 0 ? 1 : 0, static_cast<int>(kPollInterval.count()));
  CheckEndSignal();
}

}  // namespace

ErrorCode LockWait::Lock(int fd) {
  while (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
    if (errno != EWOULDBLOCK && errno != EINTR) return ErrorFromErrno(errno);
    if (!told_ && onWait_ && std::chrono::steady_clock::now() >= noticeAt_) {
      onWait_();
      told_ = true;
    }
    PauseUnlessEnding();
  }
  return kOk;
}

FileLock::~FileLock() { Release(); }

ErrorCode FileLock::Acquire(std::string_view name, const std::function<void()>& onWait, int noticeAfterMs) {
  Release();
  const std::string path = ResolvePath(name);
  LockWait wait(onWait, noticeAfterMs);
  for (;;) {
    // A held file is locked through its own open, and looked at through it.
    HeldFile* heldFile = FindHeld(path);
    struct stat st;
    if (heldFile ? !heldFile->Status(&st) : ::stat(path.c_str(), &st) != 0) return ErrorFromErrno(errno);
    if (!S_ISREG(st.st_mode)) return kAccessDenied;
    // This process holds it already (the taglines file is the reply): waiting would never end.
    for (const FileLock* held : HeldLocks())
      if (held->device_ == st.st_dev && held->inode_ == st.st_ino) return kOk;
    int fd = heldFile ? ::fcntl(heldFile->fd(), F_DUPFD_CLOEXEC, 0)
                      : ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
    if (fd < 0) return ErrorFromErrno(errno);
    ErrorCode waited;
    try {
      waited = wait.Lock(fd);
    } catch (...) {
      ::close(fd);
      throw;
    }
    if (waited != kOk) {
      ::close(fd);
      return waited;
    }
    // The holder may have replaced the file meanwhile: then the lock got is on
    // a file no longer at that name, and the new one is what must be locked.
    // A held file, never hard-linked when it is replaced, has lost its name then.
    struct stat locked, now;
    const bool current =
        ::fstat(fd, &locked) == 0 &&
        (heldFile ? locked.st_nlink > 0
                  : ::stat(path.c_str(), &now) == 0 && locked.st_dev == now.st_dev && locked.st_ino == now.st_ino);
    if (current) {
      fd_ = fd;
      device_ = locked.st_dev;
      inode_ = locked.st_ino;
      HeldLocks().push_back(this);
      return kOk;
    }
    ::close(fd);
    if (heldFile && heldFile->Reopen() != kOk) return ErrorFromErrno(errno);
  }
}

void FileLock::Release() {
  if (fd_ < 0) return;
  // A held file's lock shares that file's open, which stays: closing ours alone would keep the lock.
  ::flock(fd_, LOCK_UN);
  ::close(fd_);
  fd_ = -1;
  auto& locks = HeldLocks();
  locks.erase(std::remove(locks.begin(), locks.end(), this), locks.end());
}

bool HoldsLockOn(const std::string& path) {
  struct stat st;
  const HeldFile* heldFile = FindHeldOpen(path);
  if (heldFile ? !heldFile->Status(&st) : ::stat(path.c_str(), &st) != 0) return false;
  for (const FileLock* held : HeldLocks())
    if (held->device_ == st.st_dev && held->inode_ == st.st_ino && held->held()) return true;
  return false;
}

LockHandOver::LockHandOver(const struct stat& oldTarget, int newFd) {
  for (FileLock* lock : HeldLocks()) {
    if (lock->device_ != oldTarget.st_dev || lock->inode_ != oldTarget.st_ino) continue;
    newLockFd_ = ::fcntl(newFd, F_DUPFD_CLOEXEC, 0);
    // Nobody else knows the new file yet, so its lock is free.
    if (newLockFd_ >= 0 && ::flock(newLockFd_, LOCK_EX | LOCK_NB) == 0) {
      lock_ = lock;
    } else if (newLockFd_ >= 0) {
      ::close(newLockFd_);
      newLockFd_ = -1;
    }
    return;
  }
}

LockHandOver::~LockHandOver() {
  if (newLockFd_ >= 0) ::close(newLockFd_);
}

void LockHandOver::Renamed() {
  if (lock_ == nullptr) return;
  struct stat st;
  if (::fstat(newLockFd_, &st) != 0) return;
  ::close(lock_->fd_);
  lock_->fd_ = newLockFd_;
  lock_->device_ = st.st_dev;
  lock_->inode_ = st.st_ino;
  newLockFd_ = -1;
  lock_ = nullptr;
}

}  // namespace wrf::files
