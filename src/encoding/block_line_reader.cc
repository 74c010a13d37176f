// The lines of a message as the decoder reads them: views into a large buffer, with the text reader's rules.
#include "encoding/block_line_reader.h"

#include <algorithm>
#include <cstring>

#include "base/short_string.h"
#include "encoding/data_line.h"

namespace wrf {
namespace {

constexpr std::size_t kReadBytes = 256 * 1024;
constexpr char kCtrlZ = 0x1A;
// Of a line longer than the buffer holds, only what the line can keep matters,
// and one byte more so that a CR there is not taken for the end's.
constexpr std::size_t kKept = kShortStringMax + 1;

}  // namespace

files::ErrorCode BlockLineReader::Open(std::string_view name) {
  buffer_.resize(kReadBytes + kDecodeReadAhead);
  begin_ = end_ = 0;
  ended_ = false;
  lineNumber_ = 0;
  return error_ = file_.Open(name, files::ByteFile::Mode::kRead);
}

void BlockLineReader::Fill() {
  std::memmove(buffer_.data(), buffer_.data() + begin_, end_ - begin_);
  end_ -= begin_;
  begin_ = 0;
  std::size_t got = 0;
  error_ = file_.Read(buffer_.data() + end_, kReadBytes - end_, &got);
  if (error_ != files::kOk || got == 0) {
    ended_ = true;
    return;
  }
  const char* fresh = buffer_.data() + end_;
  if (const void* stop = std::memchr(fresh, kCtrlZ, got)) {
    got = static_cast<std::size_t>(static_cast<const char*>(stop) - fresh);
    ended_ = true;
  }
  end_ += got;
}

bool BlockLineReader::Next(std::string_view& line) {
  std::size_t searched = 0;  // of the line's bytes in the buffer, those without its line feed
  const char* lineFeed = nullptr;
  for (;;) {
    const char* start = buffer_.data() + begin_;
    lineFeed = static_cast<const char*>(std::memchr(start + searched, '\n', end_ - begin_ - searched));
    if (lineFeed || ended_) break;
    // The line goes on past the buffer: what it cannot keep makes room.
    searched = std::min(end_ - begin_, kKept);
    end_ = begin_ + searched;
    Fill();
  }
  if (error_ != files::kOk || (!lineFeed && begin_ == end_)) return false;
  const char* start = buffer_.data() + begin_;
  std::size_t length;
  if (lineFeed) {
    length = static_cast<std::size_t>(lineFeed - start);
    begin_ += length + 1;
    if (length > 0 && start[length - 1] == '\r') --length;  // the CR of a CR LF
  } else {
    length = end_ - begin_;
    begin_ = end_;
  }
  length = std::min(length, kShortStringMax);
  if (length > 0 && start[length - 1] == '\r') --length;
  ++lineNumber_;
  line = {start, length};
  return true;
}

}  // namespace wrf
