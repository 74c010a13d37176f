// The swap file that running another program prepares: a unique file in a directory, removed when it goes.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <utility>

namespace wrf {

class SwapFile {
 public:
  // A new file of a unique name in `directory`; with `reserve` its whole size
  // is taken on disk at once (one byte written at its last place). Nothing
  // when it cannot be created or reserved; a half-made file is removed.
  static std::optional<SwapFile> Create(const std::string& directory, std::uint64_t bytes, bool reserve);

  SwapFile(SwapFile&& other) noexcept;
  // The file held before goes with `other`.
  SwapFile& operator=(SwapFile&& other) noexcept {
    std::swap(path_, other.path_);
    return *this;
  }
  ~SwapFile();

  const std::string& path() const { return path_; }

 private:
  explicit SwapFile(std::string path) : path_(std::move(path)) {}
  std::string path_;
};

}  // namespace wrf
