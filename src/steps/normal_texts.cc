// The texts of the Normal entries a load has kept, in a flat open-addressing table of entry numbers.
#include "steps/normal_texts.h"

#include <functional>

namespace wrf {

// Linear probing over a power-of-two slot count finds or places an entry number by its text's
// hash. Lookups and placements start at the hash's low bits and wrap around. Callers must grow a
// full table before Insert, since placing ends only at an empty slot.
std::uint32_t NormalTexts::HashOf(std::string_view text) {
  std::uint64_t hash = std::hash<std::string_view>{}(text);
  return static_cast<std::uint32_t>(hash ^ (hash >> 32));
}

template <typename SameText>
bool NormalTexts::Find(std::uint32_t hash, SameText sameText) const {
  // Without slots the mask would wrap to all ones and the probe would read out of bounds.
  if (slots_.empty()) return false;
  const std::size_t mask = slots_.size() - 1;
  for (std::size_t i = hash & mask;; i = (i + 1) & mask) {
    const Slot& slot = slots_[i];
    // Nothing is ever removed, so a recorded match would lie before this gap.
    if (slot.entry == 0) return false;
    if (slot.hash == hash && sameText(slot.entry - 1)) return true;
  }
}

bool NormalTexts::Contains(std::string_view text, std::uint32_t hash, const std::vector<Tagline>& entries) const {
  return Find(hash, [&](std::size_t entry) { return entries[entry].text == text; });
}

bool NormalTexts::ContainsTextOf(std::size_t index, std::uint32_t hash, const std::vector<Tagline>& entries) const {
  return Find(hash, [&](std::size_t entry) { return entries[entry].text == entries[index].text; });
}

void NormalTexts::Insert(std::uint32_t hash, std::size_t index) {
  Place(slots_, {hash, static_cast<std::uint32_t>(index + 1)});
  ++size_;
}

void NormalTexts::Place(std::vector<Slot>& slots, Slot slot) {
  const std::size_t mask = slots.size() - 1;
  std::size_t i = slot.hash & mask;
  while (slots[i].entry != 0) i = (i + 1) & mask;
  slots[i] = slot;
}

void NormalTexts::Grow() { Rehash(NextSlotCount()); }

std::size_t NormalTexts::SlotsFor(std::size_t texts) {
  // Doubling keeps the count a power of two, as the masks need: 511 texts fit 1024 slots, 512 take
  // 2048.
  std::size_t slots = kFirstSlotCount;
  while (slots < 2 * texts + 2) slots *= 2;
  return slots;
}

void NormalTexts::Reserve(std::size_t texts) {
  if (std::size_t slots = SlotsFor(texts); slots > slots_.size()) Rehash(slots);
}

void NormalTexts::Rehash(std::size_t slotCount) {
  // Built aside, so a failed allocation leaves slots_ intact.
  std::vector<Slot> grown(slotCount);
  for (const Slot& slot : slots_)
    if (slot.entry != 0) Place(grown, slot);
  slots_.swap(grown);
}

}  // namespace wrf
