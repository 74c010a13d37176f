// A copy of one file in a private directory of its own, removed with everything in it when the copy goes.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace wrf::files {

class ScratchCopy {
 public:
  // A new directory under TMPDIR (or /tmp), named for this process, holding
  // a copy of `file` under its own name; only the directory when `file` does
  // not exist. Nothing when the directory cannot be made or the file cannot
  // be copied. The directories that dead processes left there go first.
  static std::optional<ScratchCopy> Of(std::string_view file);

  ScratchCopy(ScratchCopy&& other) noexcept;
  ScratchCopy& operator=(ScratchCopy&&) = delete;
  ScratchCopy(const ScratchCopy&) = delete;
  ~ScratchCopy();

  // Where the copy is.
  const std::string& path() const { return path_; }
  // The copy's bytes as they are now; empty when it cannot be read.
  std::string Bytes() const;

 private:
  ScratchCopy(std::string directory, std::string path) : directory_(std::move(directory)), path_(std::move(path)) {}
  std::string directory_;
  std::string path_;
};

}  // namespace wrf::files
