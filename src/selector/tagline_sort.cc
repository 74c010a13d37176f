// The order the selector's sort gives the tagline list: whole groups, Normal taglines first, by text without case.
#include "selector/tagline_sort.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "base/short_string.h"

namespace wrf {
namespace {

// The bytes the keys hold: seven in the first word (after the kind bit), eight in the second.
constexpr std::size_t kKeyBytes = 15;

// UpperChar as a table, looked up without a call for every byte compared.
const std::array<unsigned char, 256>& UpperTable() {
  static const std::array<unsigned char, 256> table = [] {
    std::array<unsigned char, 256> upper{};
    for (unsigned c = 0; c < 256; ++c) upper[c] = UpperChar(static_cast<unsigned char>(c));
    return upper;
  }();
  return table;
}

// One group to sort: its first slot and a key that orders most groups
// without reading their texts: the kind bit, then the first fifteen bytes of
// the text in upper case (a shorter text padded with zero bytes, which sorts
// it before its extensions). Equal keys fall back to the whole texts.
struct SortItem {
  std::uint64_t high;
  std::uint64_t low;
  std::uint32_t first;  // 0-based slot of the group's first entry
};

SortItem ItemOf(const Tagline& first, std::size_t slot, const std::array<unsigned char, 256>& upper) {
  auto byteAt = [&](std::size_t i) -> std::uint64_t {
    return i < first.text.size() ? upper[static_cast<unsigned char>(first.text[i])] : 0u;
  };
  std::uint64_t high = first.kind != TaglineKind::kNormal, low = 0;
  for (std::size_t i = 0; i < 7; ++i) high = (high << 8) | byteAt(i);
  for (std::size_t i = 7; i < kKeyBytes; ++i) low = (low << 8) | byteAt(i);
  return {high, low, static_cast<std::uint32_t>(slot)};
}

// The upper-case texts compared byte by byte, unsigned, from byte `from` on.
int CompareUpper(std::string_view a, std::string_view b, std::size_t from,
                 const std::array<unsigned char, 256>& upper) {
  const std::size_t common = std::min(a.size(), b.size());
  for (std::size_t i = from; i < common; ++i) {
    const unsigned char x = upper[static_cast<unsigned char>(a[i])], y = upper[static_cast<unsigned char>(b[i])];
    if (x != y) return x < y ? -1 : 1;
  }
  return a.size() < b.size() ? -1 : a.size() > b.size() ? 1 : 0;
}

}  // namespace

// Sorts slots, not entries: the groups' keys and then one place number per
// entry are all the memory it takes besides the list, and the entries move
// once, in place.
void SortGroups(TaglineList& list) {
  std::vector<Tagline>& entries = list.entries;
  std::size_t prefix = 0;
  while (prefix < entries.size() && entries[prefix].kind == TaglineKind::kMerge) ++prefix;

  const std::array<unsigned char, 256>& upper = UpperTable();
  std::vector<SortItem> items;
  for (std::size_t i = prefix; i < entries.size(); ++i)
    if (entries[i].kind != TaglineKind::kMerge) items.push_back(ItemOf(entries[i], i, upper));
  if (items.size() < 2) return;
  // Equal texts keep their order: the first slot decides last.
  std::sort(items.begin(), items.end(), [&](const SortItem& a, const SortItem& b) {
    if (a.high != b.high) return a.high < b.high;
    if (a.low != b.low) return a.low < b.low;
    const int order = CompareUpper(entries[a.first].text, entries[b.first].text, kKeyBytes, upper);
    return order != 0 ? order < 0 : a.first < b.first;
  });

  // Where each entry goes, then every entry moved there along its cycle.
  std::vector<std::uint32_t> destination(entries.size());
  for (std::size_t i = 0; i < prefix; ++i) destination[i] = static_cast<std::uint32_t>(i);
  std::uint32_t next = static_cast<std::uint32_t>(prefix);
  for (const SortItem& item : items) {
    std::size_t slot = item.first;
    do destination[slot++] = next++;
    while (slot < entries.size() && entries[slot].kind == TaglineKind::kMerge);
  }
  std::vector<SortItem>().swap(items);
  for (std::size_t i = 0; i < entries.size(); ++i) {
    while (destination[i] != i) {
      const std::uint32_t to = destination[i];
      std::swap(entries[i], entries[to]);
      std::swap(destination[i], destination[to]);
    }
  }
}

}  // namespace wrf
