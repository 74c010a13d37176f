// The fair pick: the least used of those not picked lately, drawn uniformly among ties.
#include "base/fair_pick.h"

#include <gtest/gtest.h>

namespace wrf {
namespace {

TEST(FairPick, Table) {
  struct Case {
    const char* name;
    std::vector<FairCandidate> candidates;
    std::uint32_t draw;  // what the uniform draw answers
    std::uint32_t ties;  // how many candidates the draw must be asked to choose among
    std::size_t picked;
  };
  const Case cases[] = {
      {"the least used", {{3, false}, {1, false}, {2, false}}, 0, 1, 1},
      {"the draw chooses among ties, in order", {{1, false}, {5, false}, {1, false}, {1, false}}, 2, 3, 3},
      {"a recent one is passed over though used least", {{0, true}, {4, false}, {2, false}}, 0, 1, 2},
      {"when every one is recent, all of them count", {{2, true}, {1, true}, {1, true}}, 1, 2, 2},
      {"one candidate", {{9, true}}, 0, 1, 0},
  };
  for (const Case& c : cases) {
    std::uint32_t asked = 0;
    std::size_t picked = FairPick(c.candidates, [&](std::uint32_t n) {
      asked = n;
      return c.draw;
    });
    EXPECT_EQ(picked, c.picked) << c.name;
    EXPECT_EQ(asked, c.ties) << c.name;
  }
}

}  // namespace
}  // namespace wrf
