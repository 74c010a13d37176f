// Taglines files: the format, the loaded list, loading, the duplicate test and the write-back.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

#include "config/settings.h"
#include "core/run_state.h"
#include "core/ui.h"
#include "platform/memory.h"

namespace wrf {

enum class TaglineKind : std::uint8_t {
  kNormal = 0,
  kAltList = 1,
  kComment = 2,
  kMerge = 3,
  kNoEntry = 4,  // what TaglineKindAt answers for an index without an entry
};

struct Tagline {
  std::string text;  // <= 255, without its tag
  TaglineKind kind = TaglineKind::kNormal;
};

// A comment or empty line of the file, kept at its line number.
struct CommentLine {
  std::string text;           // <= 255, the whole line
  std::int16_t position = 0;  // 1-based among the lines the load kept
};

struct TaglineList {
  static constexpr std::size_t kSlots = 4000;  // for entries, and as many for comment lines

  std::vector<Tagline> entries;       // entry i (1-based) is entries[i - 1]
  std::vector<CommentLine> comments;  // in file order

  std::size_t count() const { return entries.size(); }
  std::size_t commentCount() const { return comments.size(); }
};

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

// Replaces `list` with the file's contents. Sets loadError (0, kLoadNoFileName,
// kLoadOutOfMemory or a file error) and duplicatesFound.
void ReadTaglines(std::string_view fileName, TaglineList& list, RunState& state, Ui& ui, Memory& memory);

// Writes `list` to the file (an existing file is replaced whole, keeping its
// line ends); comment lines stay at their line numbers. Sets loadError;
// duplicatesFound := false.
void WriteTaglines(std::string_view fileName, const TaglineList& list, RunState& state, Ui& ui);

// Index-based queries, 1-based as the list commands and the selector use them.
std::string TaglineText(const TaglineList& list, std::size_t index);  // "\xFF" without an entry
TaglineKind TaglineKindAt(const TaglineList& list, std::size_t index);
bool HasNormalTagline(const TaglineList& list);
// The lowest comment slot (1-based) whose position is `lineNumber`; 0 for none.
std::size_t FindCommentAt(const TaglineList& list, std::size_t lineNumber);

// After a load that dropped duplicates, offers to write the file back without
// them (not in quiet mode).
void OfferDuplicateFix(const Settings& settings, const TaglineList& list, RunState& state, Ui& ui);

// Asks for another taglines file after a failed load; Esc ends the run.
void ReenterTaglinesFile(Settings& settings, Ui& ui);

}  // namespace wrf
