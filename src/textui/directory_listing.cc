// What the file picker lists for a directory: "..", the subdirectories, then the files that match the mask.
#include "textui/directory_listing.h"

#include <algorithm>

#include "base/path_ops.h"
#include "platform/files.h"

namespace wrf {

std::vector<FileEntry> ReadDirectory(std::string_view directory, std::string_view mask, Memory& memory) {
  std::vector<FileEntry> entries;
  files::ErrorCode error = files::kOk;
  std::vector<files::DirectoryEntry> found = files::ListDirectory(directory, &error);
  if (error != files::kOk) return entries;

  auto take = [&](std::string name, bool isDirectory) {
    if (entries.size() < kFileEntriesMax && memory.FreeHeap() > kListingHeapReserve)
      entries.push_back({std::move(name), isDirectory});
  };
  // The way up comes first, as a directory search gives it; the root has none.
  if (directory != "/") take("..", true);
  for (files::DirectoryEntry& entry : found) {
    if (entry.name.starts_with('.')) continue;
    if (entry.isDirectory || FileSpecMatch(mask, entry.name, files::CurrentDirectory()))
      take(std::move(entry.name), entry.isDirectory);
  }
  std::stable_partition(entries.begin(), entries.end(), [](const FileEntry& e) { return e.isDirectory; });
  return entries;
}

}  // namespace wrf
