// What a directory entry tells of a file: its time stamp, size and attributes, to see whether it changed.
#include "platform/file_stamp.h"

#include <sys/stat.h>

#include "platform/files.h"

namespace wrf::files {

FileStamp StampOf(std::string_view name) {
  struct stat info {};
  const HeldFile* held = FindHeld(name);
  if (held ? !held->Status(&info) : ::stat(ResolvePath(name).c_str(), &info) != 0) return {};
  return {true,
          std::int64_t{info.st_mtim.tv_sec} * 1000000000 + info.st_mtim.tv_nsec,
          static_cast<std::uint64_t>(info.st_size),
          info.st_mode,
          static_cast<std::uint64_t>(info.st_dev),
          static_cast<std::uint64_t>(info.st_ino)};
}

}  // namespace wrf::files
