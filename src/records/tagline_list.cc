// The queries on the loaded taglines file.
#include "records/tagline_list.h"

#include <algorithm>

namespace wrf {

std::string TaglineText(const TaglineList& list, std::size_t index) {
  if (index == 0 || index > list.count()) return "\xFF";
  return list.entries[index - 1].text;
}

TaglineKind TaglineKindAt(const TaglineList& list, std::size_t index) {
  if (index == 0 || index > list.count()) return TaglineKind::kNoEntry;
  return list.entries[index - 1].kind;
}

bool HasNormalTagline(const TaglineList& list) {
  return std::any_of(list.entries.begin(), list.entries.end(),
                     [](const Tagline& entry) { return entry.kind == TaglineKind::kNormal; });
}

std::size_t FindCommentAt(const TaglineList& list, std::size_t lineNumber) {
  for (std::size_t slot = 0; slot < list.commentCount(); ++slot)
    if (list.comments[slot].position == static_cast<long>(lineNumber)) return slot + 1;
  return 0;
}

}  // namespace wrf
