// A file read by byte ranges through one open descriptor, with what identifies its content's version.
#include "platform/file_ranges.h"

#include <fcntl.h>
#include <linux/magic.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/statfs.h>
#include <sys/uio.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <climits>
#include <ctime>
#include <vector>

#include "platform/environment.h"
#include "platform/files/dos_names.h"
#include "platform/files/held_file.h"

namespace wrf::files {
namespace {

std::int64_t Nanoseconds(const timespec& time) { return std::int64_t{time.tv_sec} * 1'000'000'000 + time.tv_nsec; }

FileIdentity IdentityOfStat(const struct stat& info) {
  return {static_cast<std::uint64_t>(info.st_dev), static_cast<std::uint64_t>(info.st_ino),
          static_cast<std::uint64_t>(info.st_size), Nanoseconds(info.st_mtim), Nanoseconds(info.st_ctim)};
}

// File systems that stamp files from the kernel's coarse clock, in nanoseconds:
// two changes further apart than a few of its ticks never share a stamp.
constexpr std::int64_t kFineGranularity = 20'000'000;
constexpr std::int64_t kUnknownGranularity = 2'000'000'000;
constexpr std::array<unsigned long, 5> kFineFileSystems = {EXT4_SUPER_MAGIC, TMPFS_MAGIC, XFS_SUPER_MAGIC,
                                                           BTRFS_SUPER_MAGIC, OVERLAYFS_SUPER_MAGIC};

// Makes `path` (and its missing parents) as directories only the user may enter.
bool MakeDirectories(const std::string& path) {
  for (std::size_t slash = path.find('/', 1);; slash = path.find('/', slash + 1)) {
    const std::string part = path.substr(0, slash);
    if (::mkdir(part.c_str(), 0700) != 0 && errno != EEXIST) return false;
    if (slash == std::string::npos) break;
  }
  struct stat info {};
  return ::stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

// All of `parts`, one after the other, from the file's start, in one call
// where the system takes them all: so each block they cover whole is written
// whole, never read first.
bool WriteAllFromStart(int fd, std::span<const std::string_view> parts) {
  std::vector<iovec> pieces;
  for (std::string_view part : parts)
    if (!part.empty()) pieces.push_back({const_cast<char*>(part.data()), part.size()});
  off_t at = 0;
  for (std::size_t next = 0; next < pieces.size();) {
    const int count = static_cast<int>(std::min<std::size_t>(pieces.size() - next, IOV_MAX));
    const ssize_t put = ::pwritev(fd, pieces.data() + next, count, at);
    if (put < 0 && errno == EINTR) continue;
    if (put <= 0) return false;
    at += put;
    // Past what was written: whole pieces, then into the one it stopped in.
    for (auto left = static_cast<std::size_t>(put); left > 0;) {
      iovec& piece = pieces[next];
      const std::size_t taken = std::min(left, piece.iov_len);
      piece.iov_base = static_cast<char*>(piece.iov_base) + taken;
      piece.iov_len -= taken;
      left -= taken;
      if (piece.iov_len == 0) ++next;
    }
  }
  return true;
}

// The cache file at `path` opened to be written over: the one there when it is
// a plain file of the user's with no other name, else a new one in place of
// whatever stood there (a link, a file also named elsewhere), which goes.
int OpenCacheFile(const std::string& path) {
  const int flags = O_WRONLY | O_CLOEXEC | O_NOCTTY | O_NOFOLLOW | O_NONBLOCK;
  int fd = ::open(path.c_str(), flags | O_CREAT, 0600);
  if (fd >= 0) {
    struct stat info {};
    if (::fstat(fd, &info) == 0 && S_ISREG(info.st_mode) && info.st_nlink == 1 && info.st_uid == ::geteuid()) {
      if ((info.st_mode & 07777) != 0600) ::fchmod(fd, 0600);
      return fd;
    }
    ::close(fd);
  }
  if (::unlink(path.c_str()) != 0 && errno != ENOENT) return -1;
  return ::open(path.c_str(), flags | O_CREAT | O_EXCL, 0600);
}

}  // namespace

RangeReader::~RangeReader() {
  if (fd_ >= 0) ::close(fd_);
}

ErrorCode RangeReader::Open(std::string_view name) { return OpenPath(ResolvePath(name)); }

ErrorCode RangeReader::OpenPath(std::string path) {
  path_ = std::move(path);
  fd_ = DuplicateHeld(path_);
  if (fd_ < 0) fd_ = ::open(path_.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
  if (fd_ < 0) return ErrorFromErrno(errno);
  struct stat info {};
  if (::fstat(fd_, &info) != 0 || !S_ISREG(info.st_mode)) {
    ::close(fd_);
    fd_ = -1;
    return kAccessDenied;
  }
  identity_ = IdentityOfStat(info);
  return kOk;
}

bool RangeReader::ReadAt(std::uint64_t offset, std::size_t length, std::string& bytes) const {
  bytes.resize(length);
  std::size_t filled = 0;
  while (filled < length) {
    const ssize_t got = ::pread(fd_, bytes.data() + filled, length - filled, static_cast<off_t>(offset + filled));
    if (got < 0 && errno == EINTR) continue;
    if (got <= 0) return false;
    filled += static_cast<std::size_t>(got);
  }
  return true;
}

bool IdentityOf(std::string_view name, FileIdentity& identity) {
  struct stat info {};
  const HeldFile* held = FindHeldOpen(name);
  if ((held ? !held->Status(&info) : ::stat(ResolvePath(name).c_str(), &info) != 0) || !S_ISREG(info.st_mode))
    return false;
  identity = IdentityOfStat(info);
  return true;
}

std::int64_t TimestampGranularity(const std::string& path) {
  struct statfs info {};
  if (::statfs(path.c_str(), &info) != 0) return kUnknownGranularity;
  for (unsigned long type : kFineFileSystems)
    if (static_cast<unsigned long>(info.f_type) == type) return kFineGranularity;
  return kUnknownGranularity;
}

bool WriteCacheFile(const std::string& path, std::span<const std::string_view> parts) {
  const int fd = OpenCacheFile(path);
  if (fd < 0) return false;
  // Two writers at once take turns, so the last one's file is whole.
  bool written = ::flock(fd, LOCK_EX) == 0 && WriteAllFromStart(fd, parts);
  if (written) {
    std::uint64_t size = 0;
    for (std::string_view part : parts) size += part.size();
    struct stat info {};
    written = ::fstat(fd, &info) == 0 &&
              (static_cast<std::uint64_t>(info.st_size) <= size || ::ftruncate(fd, static_cast<off_t>(size)) == 0);
  }
  ::close(fd);
  return written;
}

std::int64_t WallClockNow() {
  timespec now{};
  ::clock_gettime(CLOCK_REALTIME, &now);
  return Nanoseconds(now);
}

std::string UserCacheDirectory(std::string_view program) {
  // A relative XDG_CACHE_HOME is to be ignored, as the base-directory rules say.
  std::string base = EnvironmentVariable("XDG_CACHE_HOME");
  if (base.empty() || base.front() != '/') {
    const std::string home = EnvironmentVariable("HOME");
    if (home.empty() || home.front() != '/') return {};
    base = home + "/.cache";
  }
  std::string directory = base + "/" + std::string(program);
  struct stat info {};
  if (::stat(directory.c_str(), &info) == 0 && S_ISDIR(info.st_mode)) return directory;
  return MakeDirectories(directory) ? directory : std::string();
}

}  // namespace wrf::files
