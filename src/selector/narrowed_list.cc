// The list as typing narrows it: the filter text and the entries that hold its every word, in file order.
#include "selector/narrowed_list.h"

#include <algorithm>
#include <utility>

#include "platform/processor_parts.h"
#include "selector/narrow_match.h"

namespace wrf {
namespace {

bool IsMerge(const TaglineList& list, std::size_t entry) { return list.entries[entry - 1].kind == TaglineKind::kMerge; }

// The entries of from[begin, end) (whole groups, in order) whose group holds
// `words`, written from `kept` on; answers how many.
template <typename Entries>
std::size_t GroupsHoldingIn(const TaglineList& list, const Entries& from, std::size_t begin, std::size_t end,
                            const std::vector<WordFinder>& words, std::uint32_t* kept) {
  std::uint32_t* next = kept;
  for (std::size_t i = begin; i < end;) {
    const std::size_t first = from[i];
    const std::size_t last = GroupEnd(list, first);
    std::size_t after = i + 1;
    while (after < end && from[after] <= last) ++after;
    if (GroupHoldsWords(list, first, last, words))
      for (std::size_t k = i; k < after; ++k) *next++ = static_cast<std::uint32_t>(from[k]);
    i = after;
  }
  return static_cast<std::size_t>(next - kept);
}

// Below this many entries one thread is quicker than starting others.
constexpr std::size_t kEntriesPerThread = 20000;
constexpr unsigned kThreadsMax = 8;

// The entries of `from` whose group holds `words`, in order; `scratch` is
// room for them all, kept from key to key. A long list is cut into parts at
// group starts, each looked at by a thread of its own.
template <typename Entries>
std::vector<std::uint32_t> GroupsHolding(const TaglineList& list, const Entries& from,
                                         const std::vector<WordFinder>& words, std::vector<std::uint32_t>& scratch) {
  const std::size_t size = from.size();
  if (scratch.size() < size) scratch.resize(size);
  const std::size_t parts = std::min<std::size_t>({size / kEntriesPerThread + 1, ProcessorCount(), kThreadsMax});
  std::vector<std::size_t> cuts = {0};
  for (std::size_t part = 1; part < parts; ++part) {
    std::size_t cut = std::max(size * part / parts, cuts.back());
    // A Merge entry goes with the entry before it (one at the very top has none).
    while (cut < size && from[cut] > 1 && IsMerge(list, from[cut])) ++cut;
    cuts.push_back(cut);
  }
  cuts.push_back(size);
  std::vector<std::size_t> keptCounts(parts);
  auto lookAt = [&](std::size_t part) {
    keptCounts[part] = GroupsHoldingIn(list, from, cuts[part], cuts[part + 1], words, scratch.data() + cuts[part]);
  };
  RunInParts(parts, lookAt);
  std::size_t total = 0;
  for (std::size_t count : keptCounts) total += count;
  std::vector<std::uint32_t> kept;
  kept.reserve(total);
  for (std::size_t part = 0; part < parts; ++part)
    kept.insert(kept.end(), scratch.begin() + static_cast<std::ptrdiff_t>(cuts[part]),
                scratch.begin() + static_cast<std::ptrdiff_t>(cuts[part] + keptCounts[part]));
  return kept;
}

// Every index of the list, 1 to count, without holding them.
struct AllEntries {
  std::size_t count;
  std::size_t size() const { return count; }
  std::size_t operator[](std::size_t i) const { return i + 1; }
};

}  // namespace

std::size_t GroupEnd(const TaglineList& list, std::size_t first) {
  std::size_t last = first;
  while (last < list.count() && IsMerge(list, last + 1)) ++last;
  return last;
}

bool GroupHoldsWords(const TaglineList& list, std::size_t first, std::size_t last,
                     const std::vector<WordFinder>& words) {
  for (const WordFinder& word : words) {
    bool held = false;
    for (std::size_t entry = first; entry <= last && !held; ++entry) held = word.In(list.entries[entry - 1].text);
    if (!held) return false;
  }
  return true;
}

int NarrowedList::count() const { return static_cast<int>(active() ? shown().size() : list_.count()); }

int NarrowedList::entryAt(int position) const {
  if (position < 1 || position > count()) return 0;
  return active() ? static_cast<int>(shown()[static_cast<std::size_t>(position) - 1]) : position;
}

int NarrowedList::PositionOf(int entry) const {
  const int shownCount = count();
  if (shownCount == 0) return 0;
  if (!active()) return std::clamp(entry, 1, shownCount);
  auto at = std::lower_bound(shown().begin(), shown().end(), static_cast<std::uint32_t>(std::max(entry, 0)));
  if (at == shown().end()) return shownCount;
  return static_cast<int>(at - shown().begin()) + 1;
}

bool NarrowedList::Shows(int entry) const {
  if (!active()) return entry >= 1 && static_cast<std::size_t>(entry) <= list_.count();
  return std::binary_search(shown().begin(), shown().end(), static_cast<std::uint32_t>(std::max(entry, 0)));
}

bool NarrowedList::Add(std::string_view character) {
  if (character.empty() || filter_.size() + character.size() > kFilterMax) return false;
  if (filter_.empty() && character == " ") return false;
  const std::size_t wordsBefore = words_.size();
  const std::size_t lastBefore = wordsBefore == 0 ? 0 : words_.back().size();
  filter_ += character;
  words_ = FilterWords(filter_);
  // A blank only ends a word: the same entries stay.
  if (words_.size() == wordsBefore && words_.back().size() == lastBefore) return true;
  if (levels_.empty() || levels_.back().stale) {
    FindAll();
    return true;
  }
  // The last word grew or is new; every entry shown holds the others already.
  std::vector<std::uint32_t> narrower = GroupsHolding(list_, shown(), {WordFinder(words_.back())}, scratch_);
  levels_.push_back({filter_.size(), std::move(narrower), false});
  return true;
}

std::size_t NarrowedList::LastCharacterSize() const {
  const std::size_t size = filter_.size();
  if (size >= 2 && static_cast<unsigned char>(filter_[size - 1]) >= 0x80 &&
      static_cast<unsigned char>(filter_[size - 2]) < 0x20)
    return 2;
  return size == 0 ? 0 : 1;
}

void NarrowedList::RemoveLast() {
  filter_.resize(filter_.size() - LastCharacterSize());
  words_ = FilterWords(filter_);
  while (!levels_.empty() && levels_.back().length > filter_.size()) levels_.pop_back();
  if (!active())
    levels_.clear();
  else if (levels_.empty() || levels_.back().stale)
    FindAll();
}

void NarrowedList::Clear() {
  filter_.clear();
  words_.clear();
  levels_.clear();
}

void NarrowedList::TextsChanged() {
  if (levels_.empty()) return;
  levels_.erase(levels_.begin(), levels_.end() - 1);
  levels_.back().stale = true;
}

void NarrowedList::ListChanged() {
  levels_.clear();
  if (active()) FindAll();
}

void NarrowedList::FindAll() {
  levels_.clear();
  std::vector<WordFinder> finders(words_.begin(), words_.end());
  levels_.push_back({filter_.size(), GroupsHolding(list_, AllEntries{list_.count()}, finders, scratch_), false});
}

}  // namespace wrf
