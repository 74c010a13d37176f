// One line of a taglines file: what it is, where it is cut, and the group of lines its entry heads.
#include "steps/taglines_line.h"

#include <algorithm>
#include <array>
#include <string>

#include "base/short_string.h"

namespace wrf {
namespace {

constexpr std::size_t kTagWidth = 20;
constexpr std::string_view kCookiePrefix = "<COOKIE>";

struct KnownTag {
  std::string_view tag;
  TaglineKind kind;
};
constexpr std::array<KnownTag, 3> kKnownTags = {{
    {"[COMMENT]", TaglineKind::kComment},
    {"[ALTLIST]", TaglineKind::kAltList},
    {"[MERGE]", TaglineKind::kMerge},
}};

// An unknown tag is dropped and its entry becomes an ordinary tagline.
TaglineKind KindOfTag(std::string_view tag) {
  std::string upper = UpperCase(tag);
  for (const KnownTag& known : kKnownTags)
    if (upper == known.tag) return known.kind;
  return TaglineKind::kNormal;
}

}  // namespace

std::string_view TagOfKind(TaglineKind kind) {
  for (const KnownTag& known : kKnownTags)
    if (kind == known.kind) return known.tag;
  // Normal has no row in the table, so its entries are written back without a tag.
  return {};
}

ClassifiedLine Classify(std::string_view line) {
  // Must come first: it takes the empty line, on which front() below would be undefined.
  if (IsCommentLine(line)) return {ClassifiedLine::Sort::kComment, {}};
  if (line.front() == '[') {
    std::size_t close = line.find(']');
    if (close == std::string_view::npos) return {ClassifiedLine::Sort::kIgnored, {}};
    // With "]" at index 24, the first 20 bytes are dropped as an unknown tag and the Normal
    // entry's text keeps the rest, "]" included.
    std::string_view tag = line.substr(0, std::min(close + 1, kTagWidth));
    return {ClassifiedLine::Sort::kEntry, {line.substr(tag.size()), KindOfTag(tag)}};
  }
  // Without isPlain this entry is never dropped as a duplicate, yet AddEntry records its text, so
  // a later plain line that repeats it is.
  if (StartsWithUpper(line, kCookiePrefix))
    return {ClassifiedLine::Sort::kEntry, {line.substr(kCookiePrefix.size()), TaglineKind::kNormal}};
  return {ClassifiedLine::Sort::kEntry, {line, TaglineKind::kNormal}, true};
}

std::string_view CutLine(std::string_view text, std::string_view line, Charset charset, const StandIns& standIns) {
  if (charset != Charset::kUtf8 || line.size() != kShortStringMax) return line;
  // Runs on past the line's end, so the bytes after the cut are there to judge it by; `line` must
  // point into `text` for the subtraction to be valid.
  const std::string_view fromLine = text.substr(static_cast<std::size_t>(line.data() - text.data()));
  return line.substr(0, InsideCutWidth(fromLine, line.size(), standIns));
}

}  // namespace wrf
