// One line of a taglines file: what it is, where it is cut, and the group of lines its entry heads.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

#include "platform/memory.h"
#include "records/tagline_list.h"
#include "steps/taglines.h"
#include "text/charset.h"
#include "text/stand_ins.h"

namespace wrf {

// The memory rule of a load: false when taking `bytes` more would leave less heap than the reserve.
inline bool LoadMayTake(Memory& memory, std::size_t bytes) { return memory.FreeHeap() >= kLoadHeapReserve + bytes; }

// The bracketed tag that writes an entry of `kind` ("[MERGE]"); empty for a Normal entry.
std::string_view TagOfKind(TaglineKind kind);

// What one line of a taglines file is.
struct ClassifiedLine {
  enum class Sort { kComment, kEntry, kIgnored } sort;
  Tagline entry;         // for kEntry
  bool isPlain = false;  // an untagged tagline, which takes the duplicate test
};

ClassifiedLine Classify(std::string_view line);
// Whether Classify takes `line` for a comment line.
inline bool IsCommentLine(std::string_view line) { return line.empty() || line.front() == ';'; }

// `line` of `text` (a view into it) as the split takes it: a line of a UTF-8
// file cut to its limit keeps no half of a stand-in pair at its end.
std::string_view CutLine(std::string_view text, std::string_view line, Charset charset, const StandIns& standIns);

// Notes where each kept Normal entry's group lies, fed the lines of a text in
// order: a group is the entry's line up to its last Merge line, with the
// comment lines and dropped duplicates among them, in bytes of the text.
class GroupRecorder {
 public:
  explicit GroupRecorder(const EntryGroups& groups) : groups_(groups) {}
  // Before the line that starts at byte `start`; and once more after the last line, with the text's size.
  void EndGroupBefore(std::size_t start) {
    if (!groupLine_) return;
    groups_.ranges.back().end = static_cast<std::uint32_t>(start);
    groupLine_ = false;
  }
  // The line at `start` once it was classified; `added` when it became an entry of the list.
  void NoteGroupLine(std::size_t start, const ClassifiedLine& line, bool added) {
    if (line.sort == ClassifiedLine::Sort::kEntry && added) NoteEntry(start, line.entry.kind);
  }
  void NoteEntry(std::size_t start, TaglineKind kind) {
    if (kind == TaglineKind::kNormal) {
      const auto at = static_cast<std::uint32_t>(start);
      groups_.ranges.push_back({at, at});
      inGroup_ = groupLine_ = true;
    } else if (kind == TaglineKind::kMerge) {
      groupLine_ = inGroup_;
    } else {
      inGroup_ = false;
    }
  }
  std::vector<FileRange>& ranges() const { return groups_.ranges; }

 private:
  const EntryGroups& groups_;
  bool inGroup_ = false;    // Merge entries now belong to the last group
  bool groupLine_ = false;  // the line before was one of the last group's
};

}  // namespace wrf
