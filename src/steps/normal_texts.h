// The texts of the Normal entries a load has kept, in a flat open-addressing table of entry numbers.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

#include "records/tagline_list.h"

namespace wrf {

// Holds no text of its own: each slot names an entry of the list being loaded
// and keeps its text's hash, so a probe reads an entry's text only when the
// hashes agree, and growing needs no text at all. At most half full.
class NormalTexts {
 public:
  static std::uint32_t HashOf(std::string_view text);

  // True when an entry recorded here has exactly `text` (whose hash is `hash`).
  bool Contains(std::string_view text, std::uint32_t hash, const std::vector<Tagline>& entries) const;
  // The same for the text of entries[index], which is read only when a hash agrees.
  bool ContainsTextOf(std::size_t index, std::uint32_t hash, const std::vector<Tagline>& entries) const;
  // Records entry `index` (0-based) of the entries, whose text has `hash`.
  // The caller grows the table first when Full().
  void Insert(std::uint32_t hash, std::size_t index);

  bool Full() const { return (size_ + 1) * 2 > slots_.size(); }
  // The memory that Grow takes.
  std::size_t GrowthBytes() const { return NextSlotCount() * sizeof(Slot); }
  // Twice the slots. Throws std::bad_alloc when memory is refused; the table is then unchanged.
  void Grow();
  // Slots enough for `texts` texts without growing; what that takes is ReserveBytes.
  void Reserve(std::size_t texts);
  static std::size_t ReserveBytes(std::size_t texts) { return SlotsFor(texts) * sizeof(Slot); }

 private:
  struct Slot {
    std::uint32_t hash = 0;
    std::uint32_t entry = 0;  // index + 1; 0 for an empty slot
  };
  static constexpr std::size_t kFirstSlotCount = 1024;

  std::size_t NextSlotCount() const { return slots_.empty() ? kFirstSlotCount : slots_.size() * 2; }
  static std::size_t SlotsFor(std::size_t texts);
  // Whether a slot of `hash` names an entry whose text `sameText(entry)` says is the one looked for.
  template <typename SameText>
  bool Find(std::uint32_t hash, SameText sameText) const;
  void Rehash(std::size_t slotCount);
  static void Place(std::vector<Slot>& slots, Slot slot);

  std::vector<Slot> slots_;
  std::size_t size_ = 0;
};

}  // namespace wrf
