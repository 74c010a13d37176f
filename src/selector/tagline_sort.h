// The order the selector's sort gives the tagline list: whole groups, Normal taglines first, by text without case.
#pragma once

#include <string>

#include "steps/taglines.h"

namespace wrf {

// What a group is sorted by: Normal groups before all others, then the text
// of its first entry in upper case, compared byte by byte.
struct GroupSortKey {
  bool notNormal = false;
  std::string upperText;
  auto operator<=>(const GroupSortKey&) const = default;
};

GroupSortKey SortKeyOf(const Tagline& first);

// Sorts the groups (an entry that is not a Merge entry with the Merge entries
// right after it) by their keys, keeping equal groups in their order and
// every group whole. Merge entries at the very top belong to no group and
// stay where they are.
void SortGroups(TaglineList& list);

}  // namespace wrf
