// Rewrites of the message that start from its own bytes: a head kept, or all of it with lines to follow.
#include "steps/message_rewrite.h"

#include <array>

namespace wrf {
namespace {

constexpr char kCtrlZ = 0x1A;

// Copies bytes [begin, end) of an open file.
files::ErrorCode CopyRange(files::ByteFile& file, std::uint64_t begin, std::uint64_t end, files::TextWriter& to) {
  if (files::ErrorCode error = file.Seek(begin); error != files::kOk) return error;
  std::array<char, 8192> chunk;
  // An `end` at or before `begin` counts as zero bytes. Without the test the unsigned subtraction
  // would wrap to a huge length.
  for (std::uint64_t left = end > begin ? end - begin : 0; left > 0;) {
    std::size_t got = 0;
    std::size_t want = left < chunk.size() ? static_cast<std::size_t>(left) : chunk.size();
    if (files::ErrorCode error = file.Read(chunk.data(), want, &got); error != files::kOk) return error;
    // A file that ends before `end` stops the copy without an error.
    if (got == 0) break;
    to.Write({chunk.data(), got});
    left -= got;
  }
  return files::kOk;
}

files::ErrorCode ByteAt(files::ByteFile& file, std::uint64_t offset, char* byte) {
  std::size_t got = 0;
  files::ErrorCode error = file.Seek(offset);
  if (error == files::kOk) error = file.Read(byte, 1, &got);
  // A read that succeeds but yields no byte becomes an error, so callers don't go on with a
  // `*byte` that was not set.
  if (error == files::kOk && got != 1) error = files::kDiskReadError;
  return error;
}

}  // namespace

files::ErrorCode BeginRewriteKeeping(std::string_view name, std::uint64_t keep, files::Replacement& replacement) {
  files::ByteFile file;
  // Opened just to learn whether the file can be read; on failure its error is returned and
  // `replacement` is not begun.
  files::ErrorCode error = file.Open(name, files::ByteFile::Mode::kRead);
  return error == files::kOk ? replacement.BeginKeeping(name, keep) : error;
}

files::ErrorCode BeginAppending(std::string_view name, files::Replacement& replacement, files::LineEnd whenNone) {
  files::ByteFile file;
  files::ErrorCode error = file.Open(name, files::ByteFile::Mode::kRead);
  std::uint64_t size = 0;
  if (error == files::kOk) error = file.Size(&size);
  // An empty file keeps this value, so no line end is written for a last line that isn't there.
  char last = '\n';
  if (error == files::kOk && size > 0) error = ByteAt(file, size - 1, &last);
  // One Ctrl-Z at most is dropped. For "a\r\n\x1A" the size goes from 4 to 3 and `last` is read
  // again as '\n'; for a lone Ctrl-Z the size becomes 0 and `last` stays '\n'.
  if (error == files::kOk && last == kCtrlZ) {
    --size;
    last = '\n';
    if (size > 0) error = ByteAt(file, size - 1, &last);
  }
  files::LineEnd end = whenNone;
  if (error == files::kOk) error = files::ReadLineEnd(name, &end, whenNone);
  if (error == files::kOk) error = replacement.BeginAppend(name, size, end);
  if (error != files::kOk) return error;
  // A lone '\r' also counts as a line end, so "a\r" gets nothing added here.
  if (last != '\n' && last != '\r') replacement.out().WriteLine();
  return files::kOk;
}

files::ErrorCode CopyBytesFrom(std::string_view from, std::uint64_t offset, files::TextWriter& to) {
  files::ByteFile file;
  files::ErrorCode error = file.Open(from, files::ByteFile::Mode::kRead);
  std::uint64_t size = 0;
  if (error == files::kOk) error = file.Size(&size);
  if (error == files::kOk) error = CopyRange(file, offset, size, to);
  return error;
}

}  // namespace wrf
