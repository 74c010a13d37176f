// A file of bytes with seek and truncate.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "platform/files/errors.h"

namespace wrf::files {

class ByteFile {
 public:
  // kOpenOrCreate keeps what the file holds, so that a file two runs create at once loses nothing.
  enum class Mode { kRead, kReadWrite, kCreate, kOpenOrCreate };
  ByteFile() = default;
  ByteFile(const ByteFile&) = delete;
  ByteFile& operator=(const ByteFile&) = delete;
  ~ByteFile();

  ErrorCode Open(std::string_view name, Mode mode);
  bool IsOpen() const { return fd_ >= 0; }
  // Reading a held file (see HeldFile) goes through its descriptor.
  // Reads up to `size` bytes; `*got` is 0 at the end of the file.
  ErrorCode Read(void* data, std::size_t size, std::size_t* got);
  // The same at `offset`, leaving the file's position where it was; several threads may read at
  // once. An end signal is not looked for here, as its flag is the calling thread's: Read does.
  ErrorCode ReadAt(std::uint64_t offset, void* data, std::size_t size, std::size_t* got);
  ErrorCode Write(const void* data, std::size_t size);
  ErrorCode Seek(std::uint64_t offset);
  ErrorCode Size(std::uint64_t* size);
  ErrorCode Truncate(std::uint64_t size);
  // Waits for an exclusive lock on the file through this open (see LockWait),
  // for a file changed in place and never replaced; Close lets it go.
  ErrorCode Lock();
  ErrorCode Close();

 private:
  int fd_ = -1;
  // A held file's descriptor is shared: reads go at a position of this file's own.
  bool shared_ = false;
  std::uint64_t position_ = 0;
};

}  // namespace wrf::files
