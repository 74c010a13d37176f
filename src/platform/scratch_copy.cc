// A copy of one file in a private directory of its own, removed with everything in it when the copy goes.
#include "platform/scratch_copy.h"

#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <utility>
#include <vector>

#include "platform/environment.h"
#include "platform/files.h"

namespace wrf::files {

// Makes a private directory with mkdtemp, copies the resolved source file into it under its own
// name and hands both paths to an object that owns the directory. The owner exists before the
// copying starts, so a failed copy removes the directory on return. Moving empties the source
// object, and an empty directory name tells the destructor that there is nothing to remove.
std::optional<ScratchCopy> ScratchCopy::Of(std::string_view file) {
  std::string base = EnvironmentVariable("TMPDIR");
  std::string pattern = (base.empty() ? std::string("/tmp") : base) + "/wrenfold-XXXXXX";
  // mkdtemp writes the unique name over the X's in place, so it needs a writable buffer ending in
  // a zero byte.
  std::vector<char> name(pattern.begin(), pattern.end());
  name.push_back('\0');
  if (::mkdtemp(name.data()) == nullptr) return std::nullopt;
  const std::string directory = name.data();
  const std::string source = ResolvePath(file);
  ScratchCopy copy(directory, directory + "/" + std::filesystem::path(source).filename().string());
  std::error_code error;
  if (std::filesystem::exists(source, error) &&
      !std::filesystem::copy_file(source, copy.path_, std::filesystem::copy_options::none, error))
    return std::nullopt;
  return copy;
}

ScratchCopy::ScratchCopy(ScratchCopy&& other) noexcept
    : directory_(std::exchange(other.directory_, {})), path_(std::exchange(other.path_, {})) {}

ScratchCopy::~ScratchCopy() {
  if (directory_.empty()) return;
  std::error_code ignored;
  std::filesystem::remove_all(directory_, ignored);
}

std::string ScratchCopy::Bytes() const {
  std::ifstream in(path_, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

}  // namespace wrf::files
