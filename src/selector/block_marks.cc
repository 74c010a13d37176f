// The marked block of the selector (kept from one selector call to the next) and the transform keys over it or the
// current tagline.
#include "selector/block_marks.h"

#include <algorithm>

namespace wrf {
namespace {

bool Transformable(const TaglineList& list, int index) {
  TaglineKind kind = TaglineKindAt(list, static_cast<std::size_t>(index));
  return kind == TaglineKind::kNormal || kind == TaglineKind::kMerge;
}

void TransformOne(TaglineList& list, int index, int number, const TransformTools& tools) {
  if (!Transformable(list, index)) return;
  auto slot = static_cast<std::size_t>(index);
  list.SetText(slot, ApplyTransform(number, list.entries[slot - 1].text, tools));
}

}  // namespace

bool InMarkedBlock(const BlockMarks& marks, int index) {
  return marks.bothSet() && marks.markBegin <= index && index <= marks.markEnd;
}

void MarkBlockAt(BlockMarks& marks, int current) {
  if (!marks.markOpen) {
    marks = {current, 0, true};
  } else if (current > marks.markBegin) {
    marks.markOpen = false;
    marks.markEnd = current;
  } else {
    marks.markBegin = current;
  }
}

void ClearBlock(BlockMarks& marks) { marks = BlockMarks{}; }

void TransformTaglines(TaglineList& list, const BlockMarks& marks, int current, int number,
                       const TransformTools& tools) {
  if (marks.markBegin == 0) {
    TransformOne(list, current, number, tools);
    return;
  }
  // The marks outlive deletions and other files: only entries that exist count.
  int last = std::min(marks.markEnd, static_cast<int>(list.count()));
  for (int i = std::max(marks.markBegin, 1); i <= last; ++i) TransformOne(list, i, number, tools);
}

}  // namespace wrf
