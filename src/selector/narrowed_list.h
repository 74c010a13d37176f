// The list as typing narrows it: the filter text and the entries that hold its every word, in file order.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "records/tagline_list.h"
#include "selector/narrow_match.h"

namespace wrf {

// The filter text is at most this long.
inline constexpr std::size_t kFilterMax = 74;

// Positions are 1-based places among the shown entries; entries are 1-based
// indexes of the list. Without a filter every entry is shown at its own index
// and nothing is held; with one, only the indexes of the shown entries are
// (never their texts). A Merge entry is shown and matched with the entry it
// continues: a group (an entry and the Merge entries after it) is shown whole
// when its texts together hold every word.
class NarrowedList {
 public:
  explicit NarrowedList(const TaglineList& list) : list_(list) {}

  bool active() const { return !filter_.empty(); }
  const std::string& filter() const { return filter_; }
  const std::vector<std::string>& words() const { return words_; }
  int count() const;
  int entryAt(int position) const;
  // The position of the first shown entry at or after `entry`, else of the
  // last shown entry; 0 when nothing is shown.
  int PositionOf(int entry) const;
  bool Shows(int entry) const;

  // Adds typed bytes (one character: a byte, or a stand-in pair) to the
  // filter; false when the filter is full. Only the entries shown so far are
  // looked at again.
  bool Add(std::string_view character);
  // Takes the filter's last character away (a whole stand-in pair).
  void RemoveLast();
  void Clear();
  // Texts of entries changed: the entries shown stay as they are until the
  // filter changes, and a shorter filter looks at every entry again.
  void TextsChanged();
  // The list itself changed (an entry added, removed, moved or given another
  // text): the shown entries are found again.
  void ListChanged();

 private:
  // The entries shown for the filter's first `length` bytes. A stale level
  // was found before texts changed: shown, but never narrowed or gone back to.
  struct Level {
    std::size_t length;
    std::vector<std::uint32_t> entries;
    bool stale;
  };
  const std::vector<std::uint32_t>& shown() const { return levels_.back().entries; }
  void FindAll();
  std::size_t LastCharacterSize() const;

  const TaglineList& list_;
  std::string filter_;
  std::vector<std::string> words_;
  // Narrower and narrower, so a Backspace only drops the last one.
  std::vector<Level> levels_;
  // Room for the entries a key keeps, kept from key to key.
  std::vector<std::uint32_t> scratch_;
};

// The end (1-based, inclusive) of the group that begins at entry `first`.
std::size_t GroupEnd(const TaglineList& list, std::size_t first);
// True when the texts of entries first..last together hold every word.
bool GroupHoldsWords(const TaglineList& list, std::size_t first, std::size_t last,
                     const std::vector<WordFinder>& words);

}  // namespace wrf
