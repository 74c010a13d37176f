// The choice of a tagline without the user: a uniform draw until a Normal entry is hit, or the fair pick.
#include "steps/random_choice.h"

#include <unordered_set>
#include <vector>

#include "base/short_string.h"
#include "config/pick_history.h"
#include "steps/usage_counters.h"

namespace wrf {
namespace {

std::uint16_t UniformNormalIndex(const TaglineList& list, Random& random) {
  auto count = static_cast<std::uint32_t>(list.count());
  for (;;) {
    auto index = static_cast<std::uint16_t>(random.OneTo(count));
    if (TaglineKindAt(list, index) == TaglineKind::kNormal) return index;
  }
}

// Least used first by the counters file, never one of the last picks while another is left.
std::uint16_t FairNormalIndex(const TaglineList& list, const Settings& settings, Random& random) {
  std::vector<std::uint16_t> normal;
  std::vector<std::string_view> texts;
  for (std::size_t i = 1; i <= list.count(); ++i) {
    if (TaglineKindAt(list, i) != TaglineKind::kNormal) continue;
    normal.push_back(static_cast<std::uint16_t>(i));
    texts.push_back(list.entries[i - 1].text);
  }
  PickHistory history = PickHistory::Read(settings);
  const std::size_t picked =
      FairTaglinePick(texts, ReadUsageCounts(settings), history.Of(PickKind::kTagline),
                      RecentWindow(settings, texts.size()), [&](std::uint32_t n) { return random.Below(n); });
  history.Add(PickKind::kTagline, texts[picked], settings.randomRecent);
  history.Write(settings);
  return normal[picked];
}

}  // namespace

std::size_t FairTaglinePick(const std::vector<std::string_view>& texts, const UsageCounts& counts,
                            const std::vector<std::string>& past, std::size_t window, const UniformDraw& draw) {
  window = std::min(window, past.size());
  const std::unordered_set<std::string_view> recent(past.end() - window, past.end());
  std::vector<FairCandidate> candidates(texts.size());
  for (std::size_t i = 0; i < texts.size(); ++i) {
    const auto count = counts.find(CutTo(texts[i], kCounterTextWidth));
    candidates[i].uses = count == counts.end() ? 0 : count->second;
    candidates[i].recent = recent.count(texts[i]) > 0;
  }
  return FairPick(candidates, draw);
}

std::uint16_t RandomNormalIndex(const TaglineList& list, const Settings& settings, Random& random) {
  return settings.randomFair ? FairNormalIndex(list, settings, random) : UniformNormalIndex(list, random);
}

std::uint16_t ChooseAtRandom(const TaglineList& list, const Settings& settings, Ui& ui, Random& random) {
  if (!HasNormalTagline(list)) {
    ui.ErrorBox("No taglines were found!");
    ui.FatalExit();
  }
  return RandomNormalIndex(list, settings, random);
}

}  // namespace wrf
