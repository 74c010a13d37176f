// Text lines of a file held in memory: CR LF, LF and a lone CR end a line, a Ctrl-Z ends the text.
#pragma once

#include <cstddef>
#include <string_view>

#include "base/short_string.h"

namespace wrf {

inline constexpr char kCtrlZ = 0x1A;

// Walks the lines of `text` as views into it, with the rules of the text
// file reader: each line without its end, cut to `limit` bytes (the rest of
// the line is skipped); nothing after the first Ctrl-Z counts; a last line
// without an end is a line, and no line follows a final line end.
class TextLines {
 public:
  explicit TextLines(std::string_view text);
  // The next line; false after the last one.
  bool Next(std::string_view& line, std::size_t limit = kShortStringMax);

 private:
  // Where the next `byte` at or after pos_ is (end_ when none), found once per
  // byte value and kept until pos_ passes it, so a file without CR (or
  // without LF) is not searched again for every line.
  std::size_t NextOf(char byte, std::size_t& kept);

  std::string_view text_;
  std::size_t pos_ = 0;
  std::size_t nextCr_ = 0;
  std::size_t nextLf_ = 0;
  bool crKnown_ = false, lfKnown_ = false;
};

}  // namespace wrf
