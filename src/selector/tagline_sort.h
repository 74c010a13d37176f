// The order the selector's sort gives the tagline list: whole groups, Normal taglines first, by text without case.
#pragma once

#include "steps/taglines.h"

namespace wrf {

// Sorts the groups (an entry that is not a Merge entry with the Merge entries
// right after it): Normal groups before all others, then by the text of
// their first entry in upper case, compared byte by byte (unsigned); equal
// groups keep their order and every group stays whole. Merge entries at the very top belong to no group and
// stay where they are.
void SortGroups(TaglineList& list);

}  // namespace wrf
