// The fair random pick: among the candidates not picked lately, one of those used least, at random.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <vector>

namespace wrf {

struct FairCandidate {
  std::uint32_t uses = 0;  // how often it was used before
  bool recent = false;     // among the last picks, so it is passed over while anything else is left
};

// A uniform draw from 0 to n - 1.
using UniformDraw = std::function<std::uint32_t(std::uint32_t n)>;

// The index of the candidate picked: uniformly among those with the fewest
// uses that are not recent; when every candidate is recent, among all of them
// by the same rule. `candidates` must not be empty.
std::size_t FairPick(const std::vector<FairCandidate>& candidates, const UniformDraw& draw);

}  // namespace wrf
