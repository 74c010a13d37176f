// Advisory locks on user files, so that one run at a time changes a reply or a taglines file.
#pragma once

#include <sys/types.h>

#include <chrono>
#include <functional>
#include <string>
#include <string_view>
#include <utility>

#include "platform/files/errors.h"

struct stat;

namespace wrf::files {

// An exclusive flock on a file, held while the object lives. The lock stays
// with the file across its replacement: Replacement::Commit moves it to the
// file that takes the old one's place, so a run that waited on the old file
// finds the new one still locked. Other programs are not stopped by it.
class FileLock {
 public:
  FileLock() = default;
  FileLock(const FileLock&) = delete;
  FileLock& operator=(const FileLock&) = delete;
  ~FileLock();

  // Waits for the lock on `name` (a DOS name). When another process still
  // holds it after `noticeAfterMs`, `onWait` is called once and the wait goes on.
  // Fails (and holds nothing) for a missing file and for anything but a regular file.
  // When another FileLock of this process holds the file already, succeeds at once and holds nothing.
  ErrorCode Acquire(std::string_view name, const std::function<void()>& onWait, int noticeAfterMs = 1000);
  bool held() const { return fd_ >= 0; }
  void Release();

 private:
  friend class LockHandOver;
  friend bool HoldsLockOn(const std::string& path);
  int fd_ = -1;
  dev_t device_ = 0;
  ino_t inode_ = 0;
};

// The wait for an exclusive flock on an open file: an end signal ends it at
// once, and `onWait` is called once when the lock is still taken after
// `noticeAfterMs`, however many files it waits for.
class LockWait {
 public:
  LockWait(std::function<void()> onWait, int noticeAfterMs)
      : onWait_(std::move(onWait)),
        noticeAt_(std::chrono::steady_clock::now() + std::chrono::milliseconds(noticeAfterMs)) {}
  // Returns once `fd` (which stays the caller's) is locked; closing its last open unlocks it.
  ErrorCode Lock(int fd);

 private:
  std::function<void()> onWait_;
  std::chrono::steady_clock::time_point noticeAt_;
  bool told_ = false;
};

// True when a FileLock of this process holds the file at `path` (a path on this system).
bool HoldsLockOn(const std::string& path);

// For Replacement::Commit: when this process locks the file `oldTarget`, the
// new file (open as `newFd`) is locked too before the rename, and after it
// the lock on the old file goes.
class LockHandOver {
 public:
  LockHandOver(const struct stat& oldTarget, int newFd);
  LockHandOver(const LockHandOver&) = delete;
  LockHandOver& operator=(const LockHandOver&) = delete;
  ~LockHandOver();
  // The new file now stands at the target's name.
  void Renamed();

 private:
  FileLock* lock_ = nullptr;
  int newLockFd_ = -1;
};

}  // namespace wrf::files
