// The screen blanker's star field: fifty dots drifting right on the hidden second video page.
#include "textui/star_field.h"

namespace wrf {
namespace {

constexpr int kStarPage = 1;
constexpr std::uint8_t kStarGlyph = 0xF9;  // small centred dot
constexpr std::array<std::uint8_t, 3> kStarAttributes = {7, 8, 15};

// A star anywhere, or one coming back in at the left edge.
Star NewStar(Random& random, bool atLeftEdge) {
  Star star;
  star.speed = static_cast<std::uint8_t>(random.OneTo(3));
  star.column = static_cast<std::uint8_t>(atLeftEdge ? 1 : random.OneTo(kStarLastColumn));
  star.row = static_cast<std::uint8_t>(random.OneTo(kStarLastRow));
  star.attribute = kStarAttributes[random.Below(kStarAttributes.size())];
  return star;
}

void Draw(Video& video, const Star& star, std::uint8_t glyph) {
  video.At(star.column + 1, star.row + 1, kStarPage) = Cell{glyph, star.attribute};
}

}  // namespace

void RunStarField(Video& video, Keyboard& keyboard, Clock& clock, Random& random) {
  video.page(kStarPage).fill(Cell{0, 0});
  video.SetVisiblePage(kStarPage);

  std::array<Star, kStarCount> stars;
  for (Star& star : stars) star = NewStar(random, false);

  do {
    for (Star& star : stars) {
      Draw(video, star, ' ');
      star.column = static_cast<std::uint8_t>(star.column + star.speed);
      if (star.column > kStarLastColumn) star = NewStar(random, true);
      Draw(video, star, kStarGlyph);
      clock.Delay(1);
    }
    // The keyboard shows each pass as it looks for a key.
  } while (!keyboard.KeyPressed());

  // The key that ends the blanker does nothing else.
  while (keyboard.KeyPressed()) keyboard.ReadKey();
  video.SetVisiblePage(0);
}

}  // namespace wrf
