// The text form that carries a file inside a message: byte encoding, block writer, line decoder.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "platform/files.h"

namespace wrf {

// Begins both the header ("WRENFLDBIN name.ext") and the trailer ("WRENFLDBIN size").
inline constexpr std::string_view kBlockMark = "WRENFLDBIN ";
// A data line ends after every 35th byte of the file.
inline constexpr std::uint64_t kBytesPerDataLine = 35;

bool IsBlockMarkLine(std::string_view line);

// One character for the bytes 21h-2Fh, 3Ah-40h and 47h-7Dh; two capital
// hexadecimal digits for every other byte.
std::string_view EncodeByte(unsigned char byte);

// The size a trailer line gives: decimal digits after the mark, without a
// leading zero or anything else; none when it gives no such number (or one
// past 64 bits).
std::optional<std::uint64_t> TrailerSize(std::string_view line);

// Writes one block into a text file: the header at construction, the encoded
// bytes with their line ends as they come, the trailer at Finish.
class BlockWriter {
 public:
  BlockWriter(files::TextWriter& out, std::string_view nameExt);
  void Write(const unsigned char* data, std::size_t size);
  void Finish(std::uint64_t fileSize);
  std::uint64_t count() const { return count_; }

 private:
  files::TextWriter& out_;
  std::string pending_;  // the encoded bytes of the line not yet ended
  std::uint64_t count_ = 0;
};

enum class BlockResult { kOk, kReadError, kWriteError };

// The whole block of `in` (read to its end, `chunkSize` bytes at a time) under
// the name `nameExt`. The trailer gives the size the file system reports. Stops
// at the first failed read or write; the trailer is then not written.
BlockResult WriteEncodedBlock(files::ByteFile& in, std::string_view nameExt, std::size_t chunkSize,
                              files::TextWriter& out);

}  // namespace wrf
