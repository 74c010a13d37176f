// The swap decision before running another program: whether to swap, where, and on what medium.
#include "exec/swap.h"

#include <algorithm>
#include <filesystem>

#include "platform/process.h"

namespace wrf {

std::uint16_t FreeParagraphs(std::uint64_t freeMemory) {
  return static_cast<std::uint16_t>(std::min<std::uint64_t>(freeMemory / 16, 0xFFFF));
}

bool SwapNeeded(std::uint16_t swapThreshold, std::uint64_t freeMemory) {
  return swapThreshold >= FreeParagraphs(freeMemory);
}

std::string SwapDirectory(const ExecEnvironment& environment) {
  for (const std::string& candidate : {environment.tmp, environment.temp, std::string("."), std::string("/")}) {
    if (candidate.empty()) continue;
    std::filesystem::path path(candidate);
    if (path.is_relative()) path = std::filesystem::path(environment.currentDirectory) / path;
    const std::string expanded = path.lexically_normal().string();
    if (IsWritableDirectory(expanded)) return expanded;
  }
  return {};
}

SwapMedium PrepareSwapMedium(std::uint16_t swapMethods, const ExecEnvironment& environment, std::uint64_t bytes) {
  // Expanded memory and extended memory, in either order, are never there to be had.
  SwapMedium medium;
  const std::string directory = (swapMethods & kSwapFile) ? SwapDirectory(environment) : std::string();
  if (!directory.empty()) {
    // A network file system is not told apart here, so the remote-drive bit changes nothing.
    medium.file = SwapFile::Create(directory, bytes, !(swapMethods & kSwapNoPreallocate));
  }
  if (!medium.file) medium.error = kNoSwapMedium;
  return medium;
}

}  // namespace wrf
