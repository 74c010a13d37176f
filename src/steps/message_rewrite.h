// Rewrites of the message that start from its own bytes: a head kept, or all of it with lines to follow.
#pragma once

#include <cstdint>
#include <string_view>

#include "platform/files.h"

namespace wrf {

// Begins replacing `name` by its first `keep` bytes, exactly as they stand.
files::ErrorCode BeginRewriteKeeping(std::string_view name, std::uint64_t keep, files::Replacement& replacement);

// Begins replacing `name` by all of it, ready for lines to be added: a closing
// Ctrl-Z is dropped and a last line without its end gets one. Lines take the
// file's own line end, or `whenNone` when it has none yet (an emptied message).
files::ErrorCode BeginAppending(std::string_view name, files::Replacement& replacement,
                                files::LineEnd whenNone = files::LineEnd::kCrLf);

// Copies the bytes of the file `from`, from `offset` to its end, to `to`. The
// result is the error of opening or reading `from`; `to` keeps its own.
files::ErrorCode CopyBytesFrom(std::string_view from, std::uint64_t offset, files::TextWriter& to);

}  // namespace wrf
