// A file read by byte ranges through one open descriptor, with what identifies its content's version.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "platform/files/errors.h"

namespace wrf::files {

// What tells one version of a file from another without reading it: which
// file it is (device, inode) and what its last change left (size, times).
struct FileIdentity {
  std::uint64_t device = 0;
  std::uint64_t inode = 0;
  std::uint64_t size = 0;
  std::int64_t modified = 0;  // nanoseconds since the epoch
  std::int64_t changed = 0;   // the inode's change time, nanoseconds
  bool operator==(const FileIdentity&) const = default;
};

// A file opened for reading parts of it. The identity is the one of the file
// that was opened, taken once, so what is read belongs to that version.
class RangeReader {
 public:
  RangeReader() = default;
  RangeReader(const RangeReader&) = delete;
  RangeReader& operator=(const RangeReader&) = delete;
  ~RangeReader();

  // `name` is a DOS name (see ResolvePath); only a regular file opens.
  ErrorCode Open(std::string_view name);
  // `path` exactly as given, with no case-blind search.
  ErrorCode OpenPath(std::string path);
  const FileIdentity& identity() const { return identity_; }
  // Exactly `length` bytes from `offset` into `bytes`; false when the file has fewer or a read fails.
  bool ReadAt(std::uint64_t offset, std::size_t length, std::string& bytes) const;
  // The path the name was found under.
  const std::string& path() const { return path_; }
  std::uint64_t size() const { return identity_.size; }

 private:
  int fd_ = -1;
  FileIdentity identity_;
  std::string path_;
};

// The identity of the file a DOS name stands for; false when it cannot be seen.
bool IdentityOf(std::string_view name, FileIdentity& identity);

// How far apart two changes of a file on the file system holding `path` may
// be and still get the same time stamps, in nanoseconds: a few clock ticks on
// file systems that keep nanoseconds, two seconds where it is not known.
std::int64_t TimestampGranularity(const std::string& path);

// Puts the bytes of `parts`, one after the other, at `path` as a file only the
// user may read, written over the file that was there (which costs far less
// than making a new one and removing the old). So a reader may meet old bytes
// and new ones side by side while it is written, after a writer was killed or,
// as nothing is synced, after a system crash; it is only for files whose
// reader checks every part it uses (a cache). Two writers at once take turns.
// A link or a file of another name at `path` is replaced, never written
// through. False when it cannot be written.
bool WriteCacheFile(const std::string& path, std::span<const std::string_view> parts);

// The wall clock now, in nanoseconds since the epoch, as file times count.
std::int64_t WallClockNow();

// The program's directory in the user's cache ($XDG_CACHE_HOME/`program`, or
// ~/.cache/`program`), made (for the user alone) when missing; empty when there
// is none to be had.
std::string UserCacheDirectory(std::string_view program);

}  // namespace wrf::files
