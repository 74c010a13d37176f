// The choice of a tagline without the user: uniform draws until a Normal entry is hit.
#include "steps/random_choice.h"

namespace wrf {

std::uint16_t RandomNormalIndex(const TaglineList& list, Random& random) {
  auto count = static_cast<std::uint32_t>(list.count());
  for (;;) {
    auto index = static_cast<std::uint16_t>(random.OneTo(count));
    if (TaglineKindAt(list, index) == TaglineKind::kNormal) return index;
  }
}

std::uint16_t ChooseAtRandom(const TaglineList& list, Ui& ui, Random& random) {
  if (!HasNormalTagline(list)) {
    ui.ErrorBox("No taglines were found!");
    ui.FatalExit();
  }
  return RandomNormalIndex(list, random);
}

}  // namespace wrf
