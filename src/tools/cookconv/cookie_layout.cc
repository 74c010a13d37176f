// One cookie as taglines-file lines: "<COOKIE>" and its first line, further lines joined with "<>" or on "[MERGE]" lines.
#include "tools/cookconv/cookie_layout.h"

#include "base/short_string.h"

namespace wrf {
namespace {

constexpr std::string_view kCookieTag = "<COOKIE>";
constexpr std::string_view kMergeTag = "[MERGE]";
constexpr std::string_view kJoin = "<>";
constexpr std::size_t kJoinWidth = 244;

}  // namespace

std::size_t CookieLayout::CutPoint() const {
  return cut_ == Cut::kKeepUtf8Whole ? Utf8CutWidth(current_) : kShortStringMax;
}

void CookieLayout::StartLine(std::string_view tag, std::string_view text) {
  current_ = std::string(tag) + std::string(text);
  width_ = (tag == kCookieTag ? tag.size() : 0) + text.size();
  while (current_.size() > kShortStringMax) {
    const std::size_t cut = CutPoint();
    emit_(std::string_view(current_).substr(0, cut));
    std::string rest = current_.substr(cut);
    current_ = std::string(kMergeTag) + rest;
    width_ = rest.size();
  }
}

void CookieLayout::AddLine(std::string_view line) {
  if (!open_) {
    open_ = true;
    StartLine(kCookieTag, line);
    return;
  }
  bool fitsWidth = line.size() + width_ + kJoin.size() <= kJoinWidth;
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
