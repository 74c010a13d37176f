// One cookie as taglines-file lines: "<COOKIE>" and its first line, further lines joined with "<>" or on "[MERGE]"
// lines.
#include "tools/cookconv/cookie_layout.h"

#include "base/short_string.h"

namespace wrf {
namespace {

// Packs the lines of a cookie into output lines of at most 255 bytes. AddLine opens a cookie
// through StartLine, then either extends `current_` or emits it and starts a merge line. The last
// output line stays in `current_` until EndCookie, so a caller must end every cookie or lose that
// line.
constexpr std::string_view kCookieTag = "<COOKIE>";
constexpr std::string_view kMergeTag = "[MERGE]";
constexpr std::string_view kJoin = "<>";
constexpr std::size_t kJoinWidth = 244;

}  // namespace

std::size_t CookieLayout::CutPoint() const {
  return cut_ == Cut::kKeepUtf8Whole ? Utf8CutWidth(current_) : kShortStringMax;
}

void CookieLayout::StartLine(std::string_view tag, std::string_view text) {
  // Each piece is cut from the text where it stands, so a long text costs one pass.
  std::string_view lineTag = tag;
  while (lineTag.size() + text.size() > kShortStringMax) {
    current_.assign(lineTag).append(text.substr(0, kShortStringMax - lineTag.size()));
    const std::size_t cut = CutPoint();
    emit_(std::string_view(current_).substr(0, cut));
    text.remove_prefix(cut - lineTag.size());
    lineTag = kMergeTag;
  }
  current_.assign(lineTag).append(text);
  width_ = (lineTag == kCookieTag ? lineTag.size() : 0) + text.size();
}

void CookieLayout::AddLine(std::string_view line) {
  if (!open_) {
    open_ = true;
    StartLine(kCookieTag, line);
    return;
  }
  bool fitsWidth = line.size() + width_ + kJoin.size() <= kJoinWidth;
  // The width leaves out written separators, so it cannot bound the bytes. With 12-character
  // lines, 17 pieces make 244 bytes; an 18th has width 226 but would make 258 bytes.
  bool fitsLine = current_.size() + kJoin.size() + line.size() <= kShortStringMax;
  if (fitsWidth && fitsLine) {
    current_ += std::string(kJoin) + std::string(line);
    width_ += line.size();
    return;
  }
  emit_(current_);
  StartLine(kMergeTag, line);
}

void CookieLayout::EndCookie() {
  if (!open_) return;
  emit_(current_);
  current_.clear();
  open_ = false;
}

}  // namespace wrf
