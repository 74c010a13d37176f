// Text files: lines of at most 255 bytes read with any line end, written through a buffer.
#include "platform/files/text_file.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstring>

#include "platform/crash.h"
#include "platform/files/byte_file.h"
#include "platform/files/dos_names.h"
#include "platform/files/held_file.h"
#include "platform/files/system_calls.h"

namespace wrf::files {
namespace {

// Detects a file's line end, and reads and writes text lines through buffers. TextReader refills
// its buffer only in PeekByte and keeps offset_ at the number of bytes consumed. TextWriter
// remembers its first error, drops what is written after it and reports it from Flush, Sync and
// Close, so a caller can write many lines and check once. Both close their descriptor when
// destroyed.
constexpr std::size_t kBufferSize = 8192;
constexpr unsigned char kCtrlZ = 0x1A;

// The bytes at which a text line's run of ordinary bytes stops.
constexpr std::array<unsigned char, 3> kRunEnds = {'\n', '\r', kCtrlZ};

}  // namespace

ErrorCode ReadLineEnd(std::string_view name, LineEnd* end, LineEnd whenNone) {
  *end = whenNone;
  ByteFile file;
  ErrorCode error = file.Open(name, ByteFile::Mode::kRead);
  // A missing file is no error: `whenNone` stands as the answer.
  if (error == kFileNotFound || error == kPathNotFound) return kOk;
  if (error != kOk) return error;
  char chunk[4096];
  std::size_t got = 0;
  bool afterCr = false;
  while ((error = file.Read(chunk, sizeof chunk, &got)) == kOk && got > 0) {
    for (std::size_t i = 0; i < got; ++i) {
      // A CR settles it whatever follows, so "a\rb" counts as CR LF too. The flag outlives the
      // chunk, so a CR as byte 4096 is judged at the next read.
      if (afterCr) {
        *end = LineEnd::kCrLf;
        return kOk;
      }
      if (chunk[i] == '\r') {
        afterCr = true;
      } else if (chunk[i] == '\n') {
        *end = LineEnd::kLf;
        return kOk;
      }
    }
  }
  if (afterCr) *end = LineEnd::kCrLf;
  return error;
}

// Drops the error, so a file that cannot be opened looks like one without a line end.
LineEnd DetectLineEnd(std::string_view name, LineEnd whenNone) {
  LineEnd end;
  ReadLineEnd(name, &end, whenNone);
  return end;
}

// ---- TextReader

TextReader::~TextReader() { Close(); }

ErrorCode TextReader::Open(std::string_view name) {
  Close();
  const std::string path = ResolvePath(name);
  if (HeldButAbsent(path)) return error_ = kFileNotFound;
  fd_ = DuplicateHeld(path);
  if (fd_ < 0) fd_ = sys::Open(path, O_RDONLY, 0, AcceptedFor(name));
  if (fd_ < 0) return error_ = ErrorFromErrno(errno);
  buffer_.resize(kBufferSize);
  bufferPos_ = bufferLen_ = 0;
  offset_ = lineStart_ = 0;
  ended_ = false;
  error_ = kOk;
  return kOk;
}

int TextReader::PeekByte() {
  if (ended_) return -1;
  if (bufferPos_ == bufferLen_) {
    CheckEndSignal();  // a long read of a file ends at once on a signal
    ssize_t n;
    do {
      // At its own offset: the descriptor may share one with others reading the same held file.
      n = ::pread(fd_, buffer_.data(), buffer_.size(), static_cast<off_t>(offset_));
    } while (n < 0 && errno == EINTR);
    if (n < 0) error_ = kDiskReadError;
    if (n <= 0) {
      ended_ = true;
      return -1;
    }
    bufferPos_ = 0;
    bufferLen_ = static_cast<std::size_t>(n);
  }
  if (buffer_[bufferPos_] == kCtrlZ) {
    ended_ = true;
    return -1;
  }
  return buffer_[bufferPos_];
}

int TextReader::NextByte() {
  int c = PeekByte();
  if (c >= 0) {
    ++bufferPos_;
    ++offset_;
  }
  return c;
}

bool TextReader::ReadLine(std::string& line, std::size_t limit) {
  line.clear();
  if (fd_ < 0 || PeekByte() < 0) return false;
  lineStart_ = offset_;
  ReadPiece(line, limit, true);
  return error_ == kOk;
}

bool TextReader::ReadLineStart(std::string& piece, std::size_t limit, bool* more) {
  piece.clear();
  *more = false;
  if (fd_ < 0 || PeekByte() < 0) return false;
  lineStart_ = offset_;
  *more = ReadPiece(piece, limit, false);
  return error_ == kOk;
}

bool TextReader::ReadLineMore(std::string& piece, std::size_t limit, bool* more) {
  piece.clear();
  *more = fd_ >= 0 && ReadPiece(piece, limit, false);
  return error_ == kOk;
}

bool TextReader::ReadPiece(std::string& line, std::size_t limit, bool skipRest) {
  // Whole runs of the buffer at a time: taglines files are read this way on every start.
  while (PeekByte() >= 0) {
    const unsigned char* begin = buffer_.data() + bufferPos_;
    const unsigned char* end = buffer_.data() + bufferLen_;
    // The earliest line-end byte; memchr scans far faster than a byte loop.
    const unsigned char* stop = end;
    for (unsigned char endByte : kRunEnds)
      if (const void* hit = std::memchr(begin, endByte, static_cast<std::size_t>(stop - begin)))
        stop = static_cast<const unsigned char*>(hit);
    std::size_t run = static_cast<std::size_t>(stop - begin);
    if (!skipRest && line.size() + run > limit) {  // the piece is full and the line goes on
      run = limit - line.size();
      line.append(reinterpret_cast<const char*>(begin), run);
      bufferPos_ += run;
      offset_ += run;
      return true;
    }
    if (line.size() < limit) line.append(reinterpret_cast<const char*>(begin), std::min(run, limit - line.size()));
    bufferPos_ += run;
    offset_ += run;
    if (stop == end) continue;  // the line goes on in the next buffer
    int c = NextByte();         // the line end; a Ctrl-Z stays and ends the file
    if (c == '\r' && PeekByte() == '\n')
      NextByte();
    else if (c == '\r' && ends_ == Ends::kLineFeed) {
      if (line.size() < limit) line.push_back('\r');
      continue;
    }
    break;
  }
  return false;
}

void TextReader::Close() {
  if (fd_ >= 0) ::close(fd_);
  fd_ = -1;
}

// ---- TextWriter

TextWriter::~TextWriter() { Close(); }

// Takes over `fd` and closes no earlier one, so the writer must be closed before. An old error is
// forgotten.
void TextWriter::Attach(int fd, LineEnd end) {
  fd_ = fd;
  lineEnd_ = end;
  buffer_.clear();
  error_ = kOk;
}

ErrorCode TextWriter::Create(std::string_view name, LineEnd end) {
  Close();
  int fd = sys::Open(ResolvePath(name), O_WRONLY | O_CREAT | O_TRUNC, 0666, AcceptedFor(name));
  if (fd < 0) return error_ = ErrorFromErrno(errno);
  Attach(fd, end);
  return kOk;
}

void TextWriter::Write(std::string_view bytes) {
  if (fd_ < 0) {
    if (error_ == kOk) error_ = kFileNotOpen;
    return;
  }
  buffer_.append(bytes);
  // A long text is not split: 20000 bytes go out in one WriteAll.
  if (buffer_.size() >= kBufferSize) Flush();
}

void TextWriter::WriteLine(std::string_view text) {
  Write(text);
  Write(lineEnd_ == LineEnd::kCrLf ? "\r\n" : "\n");
}

ErrorCode TextWriter::Flush() {
  if (fd_ < 0) return error_ == kOk ? kFileNotOpen : error_;
  if (!buffer_.empty() && error_ == kOk && !sys::WriteAll(fd_, buffer_.data(), buffer_.size()))
    error_ = kDiskWriteError;
  // Emptied after a failure too, so lost bytes are not retried and the buffer cannot grow without
  // end.
  buffer_.clear();
  return error_;
}

ErrorCode TextWriter::Sync() {
  if (Flush() == kOk && !sys::Fsync(fd_)) error_ = kDiskWriteError;
  return error_;
}

ErrorCode TextWriter::Close() {
  // A repeated Close returns the remembered result.
  if (fd_ < 0) return error_;
  Flush();
  if (!sys::Close(fd_) && error_ == kOk) error_ = kDiskWriteError;
  // Given up even when the close failed, so the number is not closed twice.
  fd_ = -1;
  return error_;
}

}  // namespace wrf::files
