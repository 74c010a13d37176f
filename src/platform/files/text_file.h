// Text files: lines of at most 255 bytes read with any line end, written through a buffer.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "base/short_string.h"
#include "platform/files/errors.h"

namespace wrf::files {

enum class LineEnd { kCrLf, kLf };
// The line end a text file uses (its first one); `whenNone` when it is not
// there or has none yet. An error only when the file is there but cannot be read.
ErrorCode ReadLineEnd(std::string_view name, LineEnd* end, LineEnd whenNone = LineEnd::kCrLf);
// The same, taking `whenNone` when the file cannot be read either.
LineEnd DetectLineEnd(std::string_view name, LineEnd whenNone = LineEnd::kCrLf);

// Reads a text file as lines of at most 255 bytes. CR LF, LF and a lone CR all
// end a line; a Ctrl-Z ends the file.
class TextReader {
 public:
  TextReader() = default;
  TextReader(const TextReader&) = delete;
  TextReader& operator=(const TextReader&) = delete;
  ~TextReader();

  ErrorCode Open(std::string_view name);
  // What ends a line: CR LF, LF or a lone CR (the default); or only a line
  // feed, a lone CR being a byte of the line (a block whose lines are checked).
  enum class Ends { kAny, kLineFeed };
  void SetEnds(Ends ends) { ends_ = ends; }
  bool IsOpen() const { return fd_ >= 0; }
  // The next line without its end; the bytes past `limit` are skipped. False
  // at the end of the file or after a read error (see error()).
  bool ReadLine(std::string& line, std::size_t limit = kShortStringMax);
  // A line in pieces, for lines of any length in little memory: the first
  // `limit` bytes, then with ReadLineMore the next ones; `*more` is true while
  // the line goes on (a piece may then be empty). With the default line ends only.
  bool ReadLineStart(std::string& piece, std::size_t limit, bool* more);
  bool ReadLineMore(std::string& piece, std::size_t limit, bool* more);
  // Byte offset at which the line last returned by ReadLine begins.
  std::uint64_t lineStart() const { return lineStart_; }
  ErrorCode error() const { return error_; }
  void Close();

 private:
  int NextByte();  // -1 at the end of the file or on error
  int PeekByte();
  // Adds the line's bytes to `line` up to its end (and reads the end); past
  // `limit` they are skipped, or with !skipRest left for the next piece.
  // True when the piece stopped at `limit` inside the line.
  bool ReadPiece(std::string& line, std::size_t limit, bool skipRest);

  int fd_ = -1;
  std::vector<unsigned char> buffer_;
  std::size_t bufferPos_ = 0;
  std::size_t bufferLen_ = 0;
  std::uint64_t offset_ = 0;  // offset of buffer_[bufferPos_]
  std::uint64_t lineStart_ = 0;
  bool ended_ = false;
  Ends ends_ = Ends::kAny;
  ErrorCode error_ = kOk;
};

// Writes a text file through a buffer. Errors are kept and reported by Close.
class TextWriter {
 public:
  TextWriter() = default;
  TextWriter(const TextWriter&) = delete;
  TextWriter& operator=(const TextWriter&) = delete;
  ~TextWriter();

  // A new (or emptied) file whose lines end with `end`.
  ErrorCode Create(std::string_view name, LineEnd end = LineEnd::kCrLf);
  // Takes over an open descriptor (a work file or a replacement's temporary file).
  void Attach(int fd, LineEnd end);

  bool IsOpen() const { return fd_ >= 0; }
  int fd() const { return fd_; }
  void Write(std::string_view bytes);
  void WriteLine(std::string_view text = {});
  // Pushes the buffer to the file; used before fsync.
  ErrorCode Flush();
  // Flush, then have the system put the file on disk.
  ErrorCode Sync();
  // The first error of any write, the flush or the close.
  ErrorCode Close();
  ErrorCode error() const { return error_; }
  LineEnd lineEnd() const { return lineEnd_; }

 private:
  int fd_ = -1;
  LineEnd lineEnd_ = LineEnd::kCrLf;
  std::string buffer_;
  ErrorCode error_ = kOk;
};

}  // namespace wrf::files
