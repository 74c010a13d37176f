// A big taglines file split on several processors at once, into the same list as the split line by line.
#include "steps/taglines_parts.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <memory>
#include <new>
#include <optional>

#include "base/text_lines.h"
#include "platform/processor_parts.h"
#include "steps/normal_texts.h"
#include "steps/taglines_line.h"

namespace wrf {
namespace {

// What the first pass found a line to be.
enum LineState : std::uint8_t {
  kIgnoredLine = 0,
  kCommentLine = 1,
  kEntryLine = 2,
  kNormalLine = 4,  // an entry that goes into the duplicate table
  kPlainLine = 8,   // a Normal entry that takes the duplicate test
};

// The duplicate test runs in this many tables a part, one after the other, each small enough
// for a processor's own cache while it is filled.
constexpr std::size_t kTablesPerPart = 8;
constexpr std::size_t kMostTables = kPartsMost * kTablesPerPart;

// A Normal entry for the duplicate test: its line and its text's hash.
struct NormalAt {
  std::uint32_t line;
  std::uint32_t hash;
};

struct Part {
  std::string_view text;
  std::size_t firstLine = 0, lines = 0;
  std::size_t firstComment = 0, comments = 0;
  std::array<std::vector<NormalAt>, kMostTables> normalsOfTable;  // by the table their hash falls to
  bool endsAtCtrlZ = false;
};

// The duplicate table's entry numbers are 32-bit.
constexpr std::size_t kMostLines = 0xFFFFFFFEu;

class PartsSplit {
 public:
  PartsSplit(std::string_view text, Charset charset, const StandIns& standIns, const EntryGroups* groups,
             TaglinesLoad& load)
      : text_(text), charset_(charset), standIns_(standIns), groups_(groups), load_(load) {}
  bool Run(const std::vector<std::size_t>& partStarts, Memory& memory);

 private:
  void CutParts(const std::vector<std::size_t>& partStarts);
  void EndAtCtrlZ();
  bool TakeLineMemory(Memory& memory);
  void CountLines(Part& part);
  void ClassifyLines(Part& part);
  void TestDuplicates(std::size_t table);
  std::size_t tableCount() const { return parts_.size() * kTablesPerPart; }
  void PutTogether();
  std::size_t TableOf(std::uint32_t hash) const {
    // The table's own slots are chosen by the hash's low bits; this takes its high ones.
    return static_cast<std::size_t>((static_cast<std::uint64_t>(hash) * tableCount()) >> 32);
  }

  std::string_view text_;
  Charset charset_;
  const StandIns& standIns_;
  const EntryGroups* groups_;
  TaglinesLoad& load_;
  std::vector<Part> parts_;
  std::size_t lines_ = 0;
  // By line number: left unset until the line's part sets them.
  std::unique_ptr<std::uint8_t[]> states_;
  std::unique_ptr<std::uint32_t[]> starts_;  // where each line starts, for the groups
  std::unique_ptr<std::uint8_t[]> dropped_;  // set by the duplicate test, for the Normal entries
};

// A part begins where a line does: after LF, or after a CR that no LF follows.
std::size_t LineStartFrom(std::string_view text, std::size_t at) {
  while (at > 0 && at < text.size() && text[at - 1] != '\n' && !(text[at - 1] == '\r' && text[at] != '\n')) ++at;
  return std::min(at, text.size());
}

void PartsSplit::CutParts(const std::vector<std::size_t>& partStarts) {
  std::size_t begin = 0;
  for (std::size_t k = 0; k < partStarts.size(); ++k) {
    const std::size_t end =
        k + 1 < partStarts.size() ? std::max(begin, LineStartFrom(text_, partStarts[k + 1])) : text_.size();
    Part& part = parts_.emplace_back();
    part.text = text_.substr(begin, end - begin);
    begin = end;
  }
}

// Nothing after the first Ctrl-Z counts: the part that holds it ends there, and the parts after it are empty.
void PartsSplit::EndAtCtrlZ() {
  auto first = std::find_if(parts_.begin(), parts_.end(), [](const Part& part) { return part.endsAtCtrlZ; });
  if (first == parts_.end()) return;
  for (auto later = first + 1; later != parts_.end(); ++later) *later = Part{};
}

void PartsSplit::CountLines(Part& part) {
  const std::size_t ctrlZ = part.text.find(kCtrlZ);
  part.endsAtCtrlZ = ctrlZ != std::string_view::npos;
  part.text = part.text.substr(0, ctrlZ);
  TextLines lines(part.text);
  for (std::string_view line; lines.Next(line);) {
    ++part.lines;
    if (IsCommentLine(CutLine(text_, line, charset_, standIns_))) ++part.comments;
  }
}

bool PartsSplit::TakeLineMemory(Memory& memory) {
  std::size_t comments = 0;
  for (Part& part : parts_) {
    part.firstLine = lines_;
    part.firstComment = comments;
    lines_ += part.lines;
    comments += part.comments;
  }
  if (lines_ > kMostLines) return false;
  const std::size_t perLine = sizeof(Tagline) + sizeof(NormalAt) + 2 + (groups_ ? sizeof(std::uint32_t) : 0);
  if (!LoadMayTake(memory, lines_ * perLine + comments * sizeof(CommentLine))) return false;
  std::vector<Tagline>& entries = load_.list.entries;
  entries.reserve(lines_);
  FaultInPages(entries.data(), lines_ * sizeof(Tagline), parts_.size());
  entries.resize(lines_);
  load_.list.comments.resize(comments);
  states_.reset(new std::uint8_t[lines_]);
  dropped_.reset(new std::uint8_t[lines_]);
  if (groups_) starts_.reset(new std::uint32_t[lines_]);
  return true;
}

void PartsSplit::ClassifyLines(Part& part) {
  for (std::size_t table = 0; table < tableCount(); ++table)
    part.normalsOfTable[table].reserve(part.lines / tableCount() + part.lines / (4 * tableCount()) + 16);
  TextLines lines(part.text);
  std::size_t lineNumber = part.firstLine;
  CommentLine* comment = load_.list.comments.data() + part.firstComment;
  for (std::string_view line; lines.Next(line); ++lineNumber) {
    if (starts_) starts_[lineNumber] = static_cast<std::uint32_t>(line.data() - text_.data());
    line = CutLine(text_, line, charset_, standIns_);
    const ClassifiedLine classified = Classify(line);
    std::uint8_t state = kIgnoredLine;
    if (classified.sort == ClassifiedLine::Sort::kComment) {
      *comment++ = {line, lineNumber};  // its position among the kept lines comes last
      state = kCommentLine;
    } else if (classified.sort == ClassifiedLine::Sort::kEntry) {
      load_.list.entries[lineNumber] = classified.entry;
      state = kEntryLine;
      if (classified.entry.kind == TaglineKind::kNormal) {
        const std::uint32_t hash = NormalTexts::HashOf(classified.entry.text);
        part.normalsOfTable[TableOf(hash)].push_back({static_cast<std::uint32_t>(lineNumber), hash});
        state |= kNormalLine | (classified.isPlain ? kPlainLine : 0);
      }
    }
    states_[lineNumber] = state;
    dropped_[lineNumber] = 0;
  }
}

// Every Normal entry of the table's hashes, in file order: a plain one whose
// text an earlier one has is dropped, as the split line by line drops it.
void PartsSplit::TestDuplicates(std::size_t table) {
  NormalTexts texts;
  std::size_t normals = 0;
  for (const Part& part : parts_) normals += part.normalsOfTable[table].size();
  texts.Reserve(normals);
  const std::vector<Tagline>& entries = load_.list.entries;
  for (const Part& part : parts_) {
    for (const auto [line, hash] : part.normalsOfTable[table]) {
      // Only a duplicate is written: the tables' lines lie side by side, and a
      // write to each would keep their threads passing the same cache lines to and fro.
      if ((states_[line] & kPlainLine) && texts.ContainsTextOf(line, hash, entries))
        dropped_[line] = 1;
      else
        texts.Insert(hash, line);
    }
  }
}

// The kept entries moved down to their places, the comment lines given their
// positions among the kept lines, the groups noted: in file order.
void PartsSplit::PutTogether() {
  std::vector<Tagline>& entries = load_.list.entries;
  std::vector<CommentLine>& comments = load_.list.comments;
  std::optional<GroupRecorder> groups;
  if (groups_) groups.emplace(*groups_);
  std::size_t kept = 0, commentsSeen = 0;
  for (std::size_t i = 0; i < lines_; ++i) {
    const std::uint8_t state = states_[i];
    const std::size_t start = starts_ ? starts_[i] : 0;
    if (groups) groups->EndGroupBefore(start);
    if (state & kCommentLine) {
      comments[commentsSeen].position = commentsSeen + kept + 1;
      ++commentsSeen;
    } else if ((state & kNormalLine) && dropped_[i]) {
      load_.duplicatesFound = true;
    } else if (state & kEntryLine) {
      entries[kept++] = entries[i];
      if (groups) groups->NoteEntry(start, entries[kept - 1].kind);
    }
  }
  if (groups) groups->EndGroupBefore(text_.size());
  entries.resize(kept);
}

bool PartsSplit::Run(const std::vector<std::size_t>& partStarts, Memory& memory) {
  if (partStarts.size() < 2) return false;
  CutParts(partStarts);
  RunInParts(parts_.size(), [&](std::size_t k) { CountLines(parts_[k]); });
  EndAtCtrlZ();
  if (!TakeLineMemory(memory)) return false;
  RunInParts(parts_.size(), [&](std::size_t k) { ClassifyLines(parts_[k]); });
  std::size_t normals = 0;
  for (const Part& part : parts_)
    for (const std::vector<NormalAt>& ofTable : part.normalsOfTable) normals += ofTable.size();
  // A part's tables are made one at a time, each gone before the next.
  const std::size_t tableBytes = parts_.size() * 2 * NormalTexts::ReserveBytes(normals / tableCount() + 1);
  if (!LoadMayTake(memory, tableBytes + (groups_ ? normals * sizeof(FileRange) : 0))) return false;
  if (groups_) {
    groups_->ranges.reserve(normals);
    FaultInPages(groups_->ranges.data(), normals * sizeof(FileRange), parts_.size());
  }
  RunInParts(parts_.size(), [&](std::size_t part) {
    for (std::size_t table = part * kTablesPerPart; table < (part + 1) * kTablesPerPart; ++table) TestDuplicates(table);
  });
  for (Part& part : parts_) part.normalsOfTable = {};
  PutTogether();
  return true;
}

}  // namespace

std::vector<std::size_t> PartStarts(std::string_view text) {
  const std::size_t parts = std::min<std::size_t>(ProcessorCount(), kPartsMost);
  if (text.size() < kPartsMinimumBytes || parts < 2) return {};
  std::vector<std::size_t> starts;
  for (std::size_t k = 0; k < parts; ++k) starts.push_back(text.size() / parts * k);
  return starts;
}

bool SplitInParts(std::string_view text, const std::vector<std::size_t>& partStarts, Memory& memory, Charset charset,
                  const StandIns& standIns, const EntryGroups* groups, TaglinesLoad& load) {
  bool split = false;
  try {
    split = PartsSplit(text, charset, standIns, groups, load).Run(partStarts, memory);
  } catch (const std::bad_alloc&) {
    split = false;
  }
  if (!split) {
    // As it was: the split line by line starts afresh.
    load.list.entries = {};
    load.list.comments = {};
    load.duplicatesFound = false;
  }
  return split;
}

}  // namespace wrf
