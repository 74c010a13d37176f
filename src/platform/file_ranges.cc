// A file read by byte ranges through one open descriptor, with what identifies its content's version.
#include "platform/file_ranges.h"

#include <fcntl.h>
#include <linux/magic.h>
#include <sys/stat.h>
#include <sys/statfs.h>
#include <unistd.h>

#include <array>
#include <atomic>
#include <cerrno>
#include <cstdio>
#include <ctime>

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

bool WriteAll(int fd, std::span<const std::string_view> parts) {
  for (std::string_view bytes : parts) {
    while (!bytes.empty()) {
      const ssize_t put = ::write(fd, bytes.data(), bytes.size());
      if (put < 0 && errno == EINTR) continue;
      if (put <= 0) return false;
      bytes.remove_prefix(static_cast<std::size_t>(put));
    }
  }
  return true;
}

// The old file goes first: a rename over an existing file makes ext4 start
// writing the new one's data at once, which is what a cache need not wait for.
void RemoveOld(const std::string& path) { ::unlink(path.c_str()); }

enum class UnnamedWrite { kWritten, kFailed, kUnavailable };

// An unnamed file in `directory`, named `path` once it is whole, so a run
// killed while it writes leaves nothing; kUnavailable where the system makes
// no unnamed files or cannot link one (no /proc).
UnnamedWrite WriteThroughUnnamedFile(const std::string& directory, const std::string& path,
                                     std::span<const std::string_view> parts) {
  const int fd = ::open(directory.c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, 0600);
  if (fd < 0)
    return errno == EOPNOTSUPP || errno == EISDIR || errno == EINVAL ? UnnamedWrite::kUnavailable
                                                                     : UnnamedWrite::kFailed;
  UnnamedWrite result = UnnamedWrite::kFailed;
  if (WriteAll(fd, parts)) {
    char self[40];
    std::snprintf(self, sizeof self, "/proc/self/fd/%d", fd);
    RemoveOld(path);
    if (::linkat(AT_FDCWD, self, AT_FDCWD, path.c_str(), AT_SYMLINK_FOLLOW) == 0)
      result = UnnamedWrite::kWritten;
    else if (errno == ENOENT && ::access("/proc/self/fd", F_OK) != 0)
      result = UnnamedWrite::kUnavailable;
    // EEXIST: another writer's whole file took the name in between.
  }
  ::close(fd);
  return result;
}

// A named work file beside `path`, renamed over it once it is whole.
bool WriteThroughNamedFile(const std::string& path, std::span<const std::string_view> parts) {
  static std::atomic<unsigned> serial{0};
  char suffix[48];
  std::snprintf(suffix, sizeof suffix, ".%d.%u.new", static_cast<int>(::getpid()), serial++);
  const std::size_t slash = path.rfind('/') + 1;  // 0 when there is none
  const std::string work = path.substr(0, slash) + "." + path.substr(slash) + suffix;
  const int fd = ::open(work.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0600);
  if (fd < 0) return false;
  const bool written = WriteAll(fd, parts);
  const bool closed = ::close(fd) == 0;
  if (written && closed) {
    RemoveOld(path);
    if (::rename(work.c_str(), path.c_str()) == 0) return true;
  }
  ::unlink(work.c_str());
  return false;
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
  const std::size_t slash = path.rfind('/');
  const std::string directory = slash == std::string::npos ? "." : slash == 0 ? "/" : path.substr(0, slash);
  const UnnamedWrite unnamed = WriteThroughUnnamedFile(directory, path, parts);
  if (unnamed != UnnamedWrite::kUnavailable) return unnamed == UnnamedWrite::kWritten;
  return WriteThroughNamedFile(path, parts);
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
