// What a directory entry tells of a file: its time stamp, size and attributes, to see whether it changed.
#pragma once

#include <cstdint>
#include <string_view>

namespace wrf::files {

struct FileStamp {
  bool exists = false;
  std::int64_t modified = 0;  // nanoseconds since the epoch
  std::uint64_t size = 0;
  std::uint32_t mode = 0;
  // A replacement is another file: told apart even when written within one tick of the clock.
  std::uint64_t device = 0;
  std::uint64_t inode = 0;
  bool operator==(const FileStamp&) const = default;
};

// The stamp of the file a DOS name stands for (the case-blind lookup).
FileStamp StampOf(std::string_view name);

}  // namespace wrf::files
