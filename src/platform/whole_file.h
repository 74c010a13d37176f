// Reading a whole file into memory in one piece, for the files the programs take in at once.
#pragma once

#include <cstddef>
#include <memory>
#include <span>
#include <string>
#include <string_view>

#include "platform/files.h"

namespace wrf::files {

// Gives back the pages of a file's bytes.
struct UnmapPages {
  std::size_t length = 0;
  void operator()(char* pages) const;
};

// A whole file's bytes in memory of their own. Read into pages that are
// faulted in with one call rather than one fault a page, and never zeroed
// first; a mapping of the file itself would save the copy, but would crash
// the program if another program truncated the file while it is in use.
class FileBytes {
 public:
  FileBytes() = default;
  // Bytes made some other way, such as a converted copy of a file's.
  explicit FileBytes(std::string bytes) : owned_(std::move(bytes)) {}

  std::string_view view() const { return mapped_ ? std::string_view(mapped_.get(), size_) : owned_; }
  // The bytes to change where they lie, such as a conversion that never makes them longer.
  std::span<char> writable() { return mapped_ ? std::span<char>(mapped_.get(), size_) : std::span<char>(owned_); }
  // Keeps the first `size` bytes.
  void Truncate(std::size_t size);

 private:
  friend ErrorCode ReadWholeFile(std::string_view name, FileBytes& bytes, bool* readFailed);
  std::unique_ptr<char, UnmapPages> mapped_;
  std::size_t size_ = 0;
  std::string owned_;
};

// The whole content of the file `name` (a DOS name, see ResolvePath) in
// `bytes`. A directory gives kAccessDenied. A file that grows while it is read
// is read to its new end. `readFailed`, when given, tells an error of reading
// the opened file from one of opening it.
ErrorCode ReadWholeFile(std::string_view name, FileBytes& bytes, bool* readFailed = nullptr);

}  // namespace wrf::files
