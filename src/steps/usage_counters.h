// How often each tagline was written into a message, kept across runs in WRFCOUNT.DAT.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>

#include "records/settings.h"

namespace wrf {

inline constexpr char kCountersFileName[] = "WRFCOUNT.DAT";

// One record: the text's length (1 byte), the text (255 bytes, only `length`
// of them count) and the count (16 bits, little-endian).
inline constexpr std::size_t kCounterTextWidth = 255;
inline constexpr std::size_t kCounterRecordSize = 1 + kCounterTextWidth + 2;

// The counters file to read: beside the configuration file, or in the state place (see StateFilePath).
std::string CountersFilePath(const Settings& settings);

// The count of the first record holding exactly `text`; 0 when there is none,
// the file cannot be read or counting is off.
std::uint16_t UsageCount(std::string_view text, const Settings& settings, const StandIns& standIns);

// Looks a text up without making a string of it.
struct TextHash {
  using is_transparent = void;
  std::size_t operator()(std::string_view text) const { return std::hash<std::string_view>{}(text); }
};

// Counts by text, as the file keeps them.
using UsageCounts = std::unordered_map<std::string, std::uint16_t, TextHash, std::equal_to<>>;

// The count of `text` among `counts`, as UsageCount reads the file: its first
// 255 bytes, 0 when it is not there.
std::uint16_t CountOf(const UsageCounts& counts, std::string_view text);

// Every count of the file at once; empty when the file cannot be read or
// counting is off.
UsageCounts ReadUsageCounts(const Settings& settings);

// One more use of `text`, not in a dry run (a new record with count 1 the first time; 65535
// wraps to 0). A torn record at the end of the file, left by a write that was
// cut off, is never read and is overwritten by the next new record.
void CountUsage(std::string_view text, const Settings& settings, const StandIns& standIns);

}  // namespace wrf
