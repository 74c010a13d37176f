// The choice of a tagline without the user: uniform draws until a Normal entry is hit.
#include "steps/random_choice.h"

namespace wrf {

std::uint32_t RandomNormalIndex(const TaglineList& list, Random& random) {
  auto count = static_cast<std::uint32_t>(list.count());
  for (;;) {
    std::uint32_t index = random.OneTo(count);
    if (TaglineKindAt(list, index) == TaglineKind::kNormal) return index;
  }
}

void ChooseAtRandom(const TaglineList& list, const Settings& settings, RunState& state, Ui& ui, Random& random) {
  state.runAgain = false;
  if (settings.taglinesFile == kQuitTaglinesFile) {
    state.chosenIndex = 0;
    return;
  }
  if (!HasNormalTagline(list)) {
    ui.ErrorBox("No taglines were found!");
    ui.FatalExit();
  }
  state.chosenIndex = RandomNormalIndex(list, random);
}

}  // namespace wrf
