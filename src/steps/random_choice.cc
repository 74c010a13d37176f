// The choice of a tagline without the user: a uniform draw until a Normal entry is hit, or the fair pick.
#include "steps/random_choice.h"

#include <algorithm>
#include <optional>
#include <unordered_set>
#include <vector>

#include "base/fair_pick.h"
#include "config/pick_history.h"
#include "steps/usage_counters.h"

namespace wrf {
namespace {

std::uint32_t UniformNormalIndex(const TaglineList& list, Random& random) {
  auto count = static_cast<std::uint32_t>(list.count());
  for (;;) {
    std::uint32_t index = random.OneTo(count);
    if (TaglineKindAt(list, index) == TaglineKind::kNormal) return index;
  }
}

// Least used first by the counters file, never one of the last picks while another is left.
std::uint32_t FairNormalIndex(const TaglineList& list, const Settings& settings, Random& random) {
  LockedPickHistory locked(settings);
  PickHistory& history = locked.history();
  const std::uint32_t picked =
      FairTaglinePick(list, ReadUsageCounts(settings), history.Of(PickKind::kTagline), settings.randomRecent, random);
  history.Add(PickKind::kTagline, list.entries[picked - 1].text, settings.randomRecent);
  locked.Write();
  return picked;
}

// Draws before the fair pick looks at every entry.
constexpr int kQuickDraws = 64;

}  // namespace

std::uint32_t FairTaglinePick(const TaglineList& list, const UsageCounts& counts, const std::vector<std::string>& past,
                              std::size_t recentPicks, Random& random) {
  std::size_t normal = 0;
  for (const Tagline& entry : list.entries) normal += entry.kind == TaglineKind::kNormal;
  const std::size_t window = RecentWindow(recentPicks, normal, past.size());
  const std::unordered_set<std::string_view> recent(past.end() - window, past.end());

  // Most of a big list was never used: uniform draws that keep only an unused entry that was
  // not picked lately give exactly the pick the whole count would, at the price of a few draws.
  const auto count = static_cast<std::uint32_t>(list.count());
  for (int draw = 0; draw < kQuickDraws; ++draw) {
    const std::uint32_t index = random.OneTo(count);
    const Tagline& entry = list.entries[index - 1];
    if (entry.kind == TaglineKind::kNormal && CountOf(counts, entry.text) == 0 && !recent.count(entry.text))
      return index;
  }
  std::vector<std::uint32_t> indexes;
  std::vector<FairCandidate> candidates;
  for (std::uint32_t index = 1; index <= count; ++index) {
    const Tagline& entry = list.entries[index - 1];
    if (entry.kind != TaglineKind::kNormal) continue;
    indexes.push_back(index);
    candidates.push_back({CountOf(counts, entry.text), recent.count(entry.text) > 0});
  }
  return indexes[FairPick(candidates, [&](std::uint32_t n) { return random.Below(n); })];
}

std::uint32_t RandomNormalIndex(const TaglineList& list, const Settings& settings, Random& random) {
  return settings.randomFair ? FairNormalIndex(list, settings, random) : UniformNormalIndex(list, random);
}

std::uint32_t ChooseAtRandom(const TaglineList& list, const Settings& settings, Ui& ui, Random& random) {
  if (!HasNormalTagline(list)) {
    ui.ErrorBox("No taglines were found!");
    ui.FatalExit();
  }
  return RandomNormalIndex(list, settings, random);
}

QuietLoad LoadForQuietPick(std::string_view fileName, const Settings& settings, Ui& ui, Memory& memory,
                           StandIns& standIns, Random& random, std::string_view cacheDirectory) {
  // The fair pick weighs every entry against the counters: it needs the list.
  if (!settings.randomFair)
    if (std::optional<TaglinesLoad> picked =
            ReadIndexedPick(fileName, ui, memory, standIns, settings.charset, cacheDirectory, random))
      return {std::move(*picked), true};
  return {ReadTaglines(fileName, ui, memory, standIns, settings.charset, cacheDirectory), false};
}

QuietPick PickQuietly(std::string_view fileName, const Settings& settings, Ui& ui, Memory& memory, StandIns& standIns,
                      Random& random, std::string_view cacheDirectory) {
  QuietLoad quiet = LoadForQuietPick(fileName, settings, ui, memory, standIns, random, cacheDirectory);
  QuietPick pick{std::move(quiet.load), 0};
  const bool loaded = pick.load.loadError == 0 || pick.load.loadError == kLoadOutOfMemory;
  if (quiet.picked)
    pick.index = 1;
  else if (loaded && HasNormalTagline(pick.load.list))
    pick.index = RandomNormalIndex(pick.load.list, settings, random);
  return pick;
}

}  // namespace wrf
