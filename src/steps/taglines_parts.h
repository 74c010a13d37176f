// A big taglines file split on several processors at once, into the same list as the split line by line.
#pragma once

#include <cstddef>
#include <string_view>
#include <vector>

#include "platform/memory.h"
#include "steps/taglines.h"
#include "text/charset.h"
#include "text/stand_ins.h"

namespace wrf {

// Below this many bytes a text is split on one processor: starting threads would cost more.
inline constexpr std::size_t kPartsMinimumBytes = 1 << 20;
inline constexpr std::size_t kPartsMost = 8;

// Where the parts of `text` would begin, about equal in size, the first at 0;
// empty when the text is best split on one processor.
std::vector<std::size_t> PartStarts(std::string_view text);

// Splits `text`, the bytes that `load.list` holds (no entries yet), as SplitTaglines does, in
// parts that begin at `partStarts` (each moved on to the start of a line) and
// run at once: each part's lines are classified and hashed, then the duplicate
// test runs in parts of the hashes, each part over the whole file in order, so
// the first of equal taglines is kept; the list, its comment lines and the
// groups are put together last, in file order. Memory is asked for once, for
// the whole split. False, with `load` and the groups as they were, when
// fewer than two parts are given or memory does not allow the whole split;
// the caller then splits the text line by line.
bool SplitInParts(std::string_view text, const std::vector<std::size_t>& partStarts, Memory& memory, Charset charset,
                  const StandIns& standIns, const EntryGroups* groups, TaglinesLoad& load);

}  // namespace wrf
