// The choice of a tagline without the user: a uniform draw until a Normal entry is hit, or the fair pick.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/random.h"
#include "records/settings.h"
#include "records/ui.h"
#include "steps/taglines.h"
#include "steps/usage_counters.h"

namespace wrf {

// The taglines file name that stops the main loop without loading anything.
inline constexpr char kQuitTaglinesFile[] = "@QUIT@";

// A random Normal entry: indexes drawn from 1 to the entry count until one
// holds a Normal entry, or with RANDOMMODE FAIR the fair pick among them (the
// last picks passed over, the least used taken) and the pick remembered. The
// list must hold one (HasNormalTagline).
std::uint32_t RandomNormalIndex(const TaglineList& list, const Settings& settings, Random& random);

// The fair pick among the list's Normal entries (1-based): their counts from
// the counters file, the tagline texts picked before (oldest first), of which
// the last `recentPicks` are passed over while another is left.
std::uint32_t FairTaglinePick(const TaglineList& list, const UsageCounts& counts, const std::vector<std::string>& past,
                              std::size_t recentPicks, Random& random);

// The pick of a run without the selector: a random Normal entry; without one,
// "No taglines were found!" ends the run.
std::uint32_t ChooseAtRandom(const TaglineList& list, const Settings& settings, Ui& ui, Random& random);

// The load of a run without the selector: with a uniform pick (not RANDOMMODE
// FAIR), one entry and its Merge entries through the pick index in
// `cacheDirectory` when it can be trusted (`picked`: entry 1 is the pick);
// else the whole file, which leaves the index for the next run.
struct QuietLoad {
  TaglinesLoad load;
  bool picked = false;
};
QuietLoad LoadForQuietPick(std::string_view fileName, const Settings& settings, Ui& ui, Memory& memory,
                           StandIns& standIns, Random& random, std::string_view cacheDirectory);

// A tagline picked as a quiet run picks it, from `fileName`: `index` is the
// entry of `load.list` (with its Merge entries after it), 0 when the load
// failed (load.errorText says why) or the file holds no Normal entry.
struct QuietPick {
  TaglinesLoad load;
  std::uint32_t index = 0;
};
QuietPick PickQuietly(std::string_view fileName, const Settings& settings, Ui& ui, Memory& memory, StandIns& standIns,
                      Random& random, std::string_view cacheDirectory);

}  // namespace wrf
