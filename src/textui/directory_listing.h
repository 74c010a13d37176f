// What the file picker lists for a directory: "..", the subdirectories, then the files that match the mask.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/memory.h"

namespace wrf {

struct FileEntry {
  std::string name;
  bool isDirectory = false;
};

inline constexpr std::size_t kFileEntriesMax = 500;
// An entry is taken only while more than this is free on the heap.
inline constexpr std::uint64_t kListingHeapReserve = 8310;

// The entries of `directory` (a full path ending in "/"): ".." unless it is
// the root, then every subdirectory and every file whose name matches `mask`
// ("*" and "?"), directories first, each group in listing order. Hidden
// entries (names beginning with ".") are left out. Empty when the directory
// cannot be read.
std::vector<FileEntry> ReadDirectory(std::string_view directory, std::string_view mask, Memory& memory);

}  // namespace wrf
