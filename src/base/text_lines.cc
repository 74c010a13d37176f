// Text lines of a file held in memory: CR LF, LF and a lone CR end a line, a Ctrl-Z ends the text.
#include "base/text_lines.h"

#include <algorithm>
#include <cstring>

namespace wrf {

TextLines::TextLines(std::string_view text) : text_(text.substr(0, text.find(kCtrlZ))) {}

std::size_t TextLines::NextOf(char byte, std::size_t& kept) {
  bool& known = byte == '\r' ? crKnown_ : lfKnown_;
  if (!known || kept < pos_) {
    const void* hit = std::memchr(text_.data() + pos_, byte, text_.size() - pos_);
    kept = hit ? static_cast<std::size_t>(static_cast<const char*>(hit) - text_.data()) : text_.size();
    known = true;
  }
  return kept;
}

bool TextLines::Next(std::string_view& line, std::size_t limit) {
  if (pos_ >= text_.size()) return false;
  std::size_t end = std::min(NextOf('\r', nextCr_), NextOf('\n', nextLf_));
  line = text_.substr(pos_, std::min(end - pos_, limit));
  pos_ = end + 1;
  if (end < text_.size() && text_[end] == '\r' && pos_ < text_.size() && text_[pos_] == '\n') ++pos_;
  return true;
}

}  // namespace wrf
