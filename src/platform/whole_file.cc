// Reading a whole file into memory in one piece, for the files the programs take in at once.
#include "platform/whole_file.h"

#include <cstdint>

namespace wrf::files {

ErrorCode ReadWholeFile(std::string_view name, std::string& bytes, bool* readFailed) {
  bytes.clear();
  if (readFailed) *readFailed = false;
  ByteFile file;
  if (ErrorCode error = file.Open(name, ByteFile::Mode::kRead); error != kOk) return error;
  std::uint64_t size = 0;
  auto failed = [&](ErrorCode error) {
    bytes.clear();
    if (readFailed) *readFailed = true;
    return error;
  };
  if (ErrorCode error = file.Size(&size); error != kOk) return failed(error);
  // One byte more than the size, so the read that finds the end needs no second buffer.
  bytes.resize(static_cast<std::size_t>(size) + 1);
  std::size_t filled = 0;
  for (;;) {
    if (filled == bytes.size()) bytes.resize(bytes.size() * 2);
    std::size_t got = 0;
    if (ErrorCode error = file.Read(bytes.data() + filled, bytes.size() - filled, &got); error != kOk) return failed(error);
    if (got == 0) break;
    filled += got;
  }
  bytes.resize(filled);
  return kOk;  // closing a file that was only read loses nothing
}

}  // namespace wrf::files
