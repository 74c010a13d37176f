// The fair random pick: among the candidates not picked lately, one of those used least, at random.
#include "base/fair_pick.h"

#include <limits>

namespace wrf {

std::size_t FairPick(const std::vector<FairCandidate>& candidates, const UniformDraw& draw) {
  bool anyFresh = false;
  for (const FairCandidate& c : candidates) anyFresh = anyFresh || !c.recent;
  auto eligible = [&](const FairCandidate& c) { return !anyFresh || !c.recent; };

  std::uint32_t fewest = std::numeric_limits<std::uint32_t>::max();
  std::uint32_t tied = 0;
  for (const FairCandidate& c : candidates) {
    if (!eligible(c)) continue;
    if (c.uses < fewest) {
      fewest = c.uses;
      tied = 0;
    }
    if (c.uses == fewest) ++tied;
  }
  std::uint32_t wanted = draw(tied);
  for (std::size_t i = 0; i < candidates.size(); ++i) {
    const FairCandidate& c = candidates[i];
    if (eligible(c) && c.uses == fewest && wanted-- == 0) return i;
  }
  return 0;  // not reached: `wanted` is below the number of ties
}

}  // namespace wrf
