// A user's file looked up and opened once for a whole run, so that every later step reaches it through that one open.
#include "platform/files/held_file.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <vector>

#include "platform/files/dos_names.h"
#include "platform/files/system_calls.h"

namespace wrf::files {
namespace {

// The pointers are not owned: each HeldFile enters itself in Hold and leaves in Release, which its
// destructor calls, so none outlives its object.
std::vector<HeldFile*>& Held() {
  static std::vector<HeldFile*> held;
  return held;
}

}  // namespace

HeldFile::~HeldFile() { Release(); }

ErrorCode HeldFile::Hold(std::string_view name) {
  // The old hold must leave the list before the look-up, since ResolvePath asks FindHeld first and
  // would answer from the old descriptor.
  Release();
  if (name.empty() || IsNullDevice(name)) return kOk;
  struct stat seen;
  bool there = false;
  std::string path = ResolvePath(name, &seen, &there);
  if (!there) {
    // ENOENT alone goes on to be held, with `fd_` at -1. Other failures return before the name is
    // entered, so nothing is held.
    if (errno != ENOENT) return ErrorFromErrno(errno);
  } else {
    if (!S_ISREG(seen.st_mode)) return kOk;
    fd_ = sys::OpenAccepted(path, O_RDONLY);
    if (fd_ < 0) return ErrorFromErrno(errno);
  }
  name_ = name;
  path_ = std::move(path);
  Held().push_back(this);
  return kOk;
}

void HeldFile::Release() {
  if (fd_ >= 0) ::close(fd_);
  fd_ = -1;
  std::erase(Held(), this);
  name_.clear();
  path_.clear();
  mayWrite_.reset();
}

bool HeldFile::Status(struct stat* st) const {
  if (fd_ >= 0) return ::fstat(fd_, st) == 0;
  errno = ENOENT;
  return false;
}

bool HeldFile::MayWrite() {
  if (!mayWrite_) mayWrite_ = sys::MayWrite(path_);
  return *mayWrite_;
}

ErrorCode HeldFile::Reopen() {
  // A copy is needed: Hold calls Release, which clears `name_` while the view passed in would
  // still point at it.
  const std::string name = name_;
  return Hold(name);
}

ErrorCode HeldFile::Recheck() {
  if (name_.empty()) return kOk;
  struct stat atName, held;
  const bool there = ::stat(path_.c_str(), &atName) == 0;
  if (!there && !open()) return kOk;
  // Device and inode together identify a file; a file that has gone from the name leads to Reopen
  // too, which then holds the name as absent.
  if (there && Status(&held) && held.st_dev == atName.st_dev && held.st_ino == atName.st_ino) return kOk;
  return Reopen();
}

void HeldFile::TakeOver(int fd) {
  if (fd_ >= 0) ::close(fd_);
  fd_ = fd;
}

HeldFile* FindHeld(std::string_view nameOrPath) {
  if (nameOrPath.empty()) return nullptr;
  for (HeldFile* held : Held())
    if (held->name() == nameOrPath || held->path() == nameOrPath) return held;
  return nullptr;
}

HeldFile* FindHeldOpen(std::string_view nameOrPath) {
  HeldFile* held = FindHeld(nameOrPath);
  return held && held->open() ? held : nullptr;
}

bool HeldButAbsent(std::string_view nameOrPath) {
  const HeldFile* held = FindHeld(nameOrPath);
  return held && !held->open();
}

// The duplicate is the caller's to close and stays valid after Release, but it shares the file
// offset with `fd_`.
int DuplicateHeld(std::string_view nameOrPath) {
  HeldFile* held = FindHeldOpen(nameOrPath);
  return held ? ::fcntl(held->fd(), F_DUPFD_CLOEXEC, 0) : -1;
}

}  // namespace wrf::files
