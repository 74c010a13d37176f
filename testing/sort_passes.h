// The slow sort the fast one replaces: as many bubble passes over whole groups as the list has entries.
// Kept only to measure against and to check that the fast sort gives the same order.
#pragma once

#include <cstddef>
#include <string>

#include "base/short_string.h"
#include "steps/taglines.h"

namespace wrf::bench {

inline bool IsMergeAt(const TaglineList& list, std::size_t index) {
  return TaglineKindAt(list, index) == TaglineKind::kMerge;
}

// Indexes are 1-based; a case-insensitive copy of both texts on every comparison.
inline bool GroupGreaterAt(const TaglineList& list, std::size_t a, std::size_t b) {
  bool aNormal = TaglineKindAt(list, a) == TaglineKind::kNormal;
  bool bNormal = TaglineKindAt(list, b) == TaglineKind::kNormal;
  if (aNormal && !bNormal) return false;
  if (bNormal && !aNormal) return true;
  std::string upperA = UpperCase(TaglineText(list, a));
  std::string upperB = UpperCase(TaglineText(list, b));
  return std::string_view(upperA).compare(upperB) > 0;  // bytes compare as unsigned char
}

// Entry b goes to a; a ... b - 1 move one place down the list.
inline void MoveEntryTo(TaglineList& list, std::size_t a, std::size_t b) {
  Tagline kept = list.entries[b - 1];
  for (std::size_t i = b; i > a; --i) list.entries[i - 1] = list.entries[i - 2];
  list.entries[a - 1] = kept;
}

inline void SwapWithNextGroup(TaglineList& list, std::size_t a) {
  std::size_t count = list.count();
  std::size_t last = a;
  while (last < count && IsMergeAt(list, last + 1)) ++last;
  std::size_t e = last + 1;
  while (e < count && IsMergeAt(list, e + 1)) ++e;
  std::size_t m = e - last;
  for (std::size_t i = 0; i < m; ++i) MoveEntryTo(list, a, e);
}

inline void SortPass(TaglineList& list) {
  std::size_t count = list.count();
  std::size_t lastStart = 0, secondToLastStart = 0;
  for (std::size_t i = 1; i <= count; ++i) {
    if (!IsMergeAt(list, i)) {
      secondToLastStart = lastStart;
      lastStart = i;
    }
  }
  if (secondToLastStart == 0) return;  // fewer than two groups
  std::size_t limit = secondToLastStart;
  for (std::size_t k = 1; k <= limit; ++k) {
    if (IsMergeAt(list, k)) continue;
    std::size_t b = k + 1;
    while (b <= count && IsMergeAt(list, b)) ++b;
    if (b <= count && GroupGreaterAt(list, k, b)) SwapWithNextGroup(list, k);
  }
}

inline void BubbleSortTaglines(TaglineList& list) {
  std::size_t passes = list.count();
  for (std::size_t i = 0; i < passes; ++i) SortPass(list);
}

}  // namespace wrf::bench
