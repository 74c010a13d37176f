// The order the selector's sort gives the tagline list: whole groups, Normal taglines first, by text without case.
#include "selector/tagline_sort.h"

#include <algorithm>
#include <cstddef>
#include <vector>

#include "base/short_string.h"

namespace wrf {
namespace {

struct Group {
  std::size_t begin;  // 0-based slots [begin, end)
  std::size_t end;
  GroupSortKey key;
};

}  // namespace

GroupSortKey SortKeyOf(const Tagline& first) {
  return {first.kind != TaglineKind::kNormal, UpperCase(first.text)};
}

void SortGroups(TaglineList& list) {
  std::vector<Tagline>& entries = list.entries;
  std::size_t prefix = 0;
  while (prefix < entries.size() && entries[prefix].kind == TaglineKind::kMerge) ++prefix;

  std::vector<Group> groups;
  for (std::size_t i = prefix; i < entries.size(); ++i) {
    if (entries[i].kind != TaglineKind::kMerge) {
      if (!groups.empty()) groups.back().end = i;
      groups.push_back({i, entries.size(), SortKeyOf(entries[i])});
    }
  }
  if (groups.size() < 2) return;
  std::stable_sort(groups.begin(), groups.end(), [](const Group& a, const Group& b) { return a.key < b.key; });

  std::vector<Tagline> sorted;
  sorted.reserve(entries.size());
  for (std::size_t i = 0; i < prefix; ++i) sorted.push_back(std::move(entries[i]));
  for (const Group& group : groups)
    for (std::size_t i = group.begin; i < group.end; ++i) sorted.push_back(std::move(entries[i]));
  entries = std::move(sorted);
}

}  // namespace wrf
