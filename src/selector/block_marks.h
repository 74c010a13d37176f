// The marked block of the selector (kept from one selector call to the next) and the transform keys over it or the
// current tagline.
#pragma once

#include "steps/taglines.h"
#include "steps/transforms.h"

namespace wrf {

struct BlockMarks {
  int markBegin = 0;  // 0: not set
  int markEnd = 0;
  bool markOpen = false;  // a begin is set and its end awaited

  bool bothSet() const { return markBegin != 0 && markEnd != 0; }
};

bool InMarkedBlock(const BlockMarks& marks, int index);
// Alt-U: the first press sets the begin, the next one the end when it lies
// below the begin, else moves the begin.
void MarkBlockAt(BlockMarks& marks, int current);
// Alt-Y.
void ClearBlock(BlockMarks& marks);

// Transform `number` (ApplyTransform) over the Normal and Merge entries of the
// block once a begin is set (nothing while its end is awaited), else over
// tagline `current` when it is Normal or Merge.
void TransformTaglines(TaglineList& list, const BlockMarks& marks, int current, int number,
                       const TransformTools& tools);

}  // namespace wrf
