// Taglines files: the format, loading, the duplicate test and the write-back.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

#include "records/settings.h"
#include "records/run_state.h"
#include "records/tagline_list.h"
#include "records/ui.h"
#include "platform/memory.h"

namespace wrf {

// loadError values besides the file errors of platform/files.h.
inline constexpr std::uint16_t kLoadNoFileName = 1;
inline constexpr std::uint16_t kLoadOutOfMemory = 1000;
// A load stops when less heap than this is left.
inline constexpr std::uint64_t kLoadHeapReserve = 8310;

// The texts of the Normal entries loaded so far, which a new tagline must not repeat.
// Views of the entries' own texts: the entries are reserved up front, so they never move while a load runs.
using NormalTexts = std::unordered_set<std::string_view>;

// Strips a "<COOKIE>" prefix (any case) and answers false; otherwise true when
// `line` equals, byte for byte, the text of a Normal entry already loaded.
bool IsDuplicateLine(std::string& line, const NormalTexts& loaded);

// Replaces `list` with the file's contents, in the character set that
// `charset` gives or the file's bytes show. Sets loadError (0, kLoadNoFileName,
// kLoadOutOfMemory or a file error) and duplicatesFound.
void ReadTaglines(std::string_view fileName, TaglineList& list, RunState& state, Ui& ui, Memory& memory,
                  CharsetSetting charset = CharsetSetting::kAuto);

// Writes `list` to the file (an existing file is replaced whole, keeping its
// line ends) in the list's character set; comment lines stay at their line
// numbers. Sets loadError; duplicatesFound := false.
void WriteTaglines(std::string_view fileName, const TaglineList& list, RunState& state, Ui& ui);

// After a load that dropped duplicates, offers to write the file back without
// them (not in quiet mode).
void OfferDuplicateFix(const Settings& settings, const TaglineList& list, RunState& state, Ui& ui);

// Asks for another taglines file after a failed load; Esc ends the run.
void ReenterTaglinesFile(Settings& settings, Ui& ui);

}  // namespace wrf
