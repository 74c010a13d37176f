// Which lines and bytes of a message belong to encoded blocks, which no step that rewrites lines may touch.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "platform/files/errors.h"

namespace wrf {

// Told the lines of a message in order, says which belong to a block: a mark
// line opens one, the next mark line (its trailer) closes it, and every line
// from the one to the other is inside. A header without a trailer keeps the
// rest of the message inside, so a cut block is never changed either.
class BlockLines {
 public:
  bool Inside(std::string_view line);

 private:
  bool open_ = false;
};

// Bytes [begin, end) of a file; kToTheEnd as the end reaches the end of the file.
inline constexpr std::uint64_t kToTheEnd = UINT64_MAX;
struct ByteRange {
  std::uint64_t begin;
  std::uint64_t end;
};

// The byte ranges of the blocks in a text file, each from its header line's
// first byte to the end of its trailer's line end (to the end of the file
// when it has no trailer), found with the text reader's line rules.
files::ErrorCode FindBlockRanges(std::string_view name, std::vector<ByteRange>& ranges);

}  // namespace wrf
