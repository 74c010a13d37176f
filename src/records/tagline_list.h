// The loaded taglines file: entries with their kinds, the comment lines at their line numbers, and the queries on them.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/charset.h"

namespace wrf {

enum class TaglineKind : std::uint8_t {
  kNormal = 0,
  kAltList = 1,
  kComment = 2,
  kMerge = 3,
  kNoEntry = 4,  // what TaglineKindAt answers for an index without an entry
};

struct Tagline {
  std::string text;  // <= 255, without its tag
  TaglineKind kind = TaglineKind::kNormal;
};

// A comment or empty line of the file, kept at its line number.
struct CommentLine {
  std::string text;           // <= 255, the whole line
  std::int16_t position = 0;  // 1-based among the lines the load kept
};

struct TaglineList {
  static constexpr std::size_t kSlots = 4000;  // for entries, and as many for comment lines

  std::vector<Tagline> entries;       // entry i (1-based) is entries[i - 1]
  std::vector<CommentLine> comments;  // in file order
  Charset charset = Charset::kCp437;  // the file's own, which the write-back keeps
  bool byteOrderMark = false;         // the file began with a UTF-8 byte-order mark

  std::size_t count() const { return entries.size(); }
  std::size_t commentCount() const { return comments.size(); }
};

// Index-based queries, 1-based as the list commands and the selector use them.
std::string TaglineText(const TaglineList& list, std::size_t index);  // "\xFF" without an entry
TaglineKind TaglineKindAt(const TaglineList& list, std::size_t index);
bool HasNormalTagline(const TaglineList& list);
// The lowest comment slot (1-based) whose position is `lineNumber`; 0 for none.
std::size_t FindCommentAt(const TaglineList& list, std::size_t lineNumber);

}  // namespace wrf
