// Where the selector stands in the list (highlighted tagline, first shown tagline, highlight line) and how keys and
// clicks move it.
#include "selector/list_position.h"

#include <algorithm>

namespace wrf {
namespace {

// The scroll bar counts the list in this many parts.
constexpr int kScrollParts = 15;

}  // namespace

// Only the highlight moves here: from top 3, row 1, a step up leaves row 0, and KeepRowOnList has
// to follow to scroll.
void MoveUp(ListPosition& at, int) {
  if (at.current > 1) {
    --at.current;
    --at.row;
  }
}

void MoveDown(ListPosition& at, int count) {
  if (at.current < count) {
    ++at.current;
    ++at.row;
  }
}

void MovePageUp(ListPosition& at, int count) {
  if (count == 0) return;
  // Above tagline 34 a whole page fits. With row at most 18, top is at least 18 there, so it stays
  // at 1 or more, and row holds because both drop by 17.
  if (at.current - kPageStep > kPageStep) {
    at.current -= kPageStep;
    at.top -= kPageStep;
  } else if (at.current - kPageStep >= 1) {
    at.current -= kPageStep;
    at.top = 1;
    at.row = at.current;
  } else {
    at = ListPosition{};
  }
}

// Near the end the old highlight becomes the first line, so top must be taken before current is
// overwritten: from 20 of 30, top is 20 and row 11.
void MovePageDown(ListPosition& at, int count) {
  if (at.current >= count) return;
  if (at.current + kPageStep <= count) {
    at.current += kPageStep;
    at.top += kPageStep;
  } else {
    at.top = at.current;
    at.current = count;
    at.row = at.current - at.top + 1;
  }
}

void MoveHome(ListPosition& at, int) { at = ListPosition{}; }

void MoveEnd(ListPosition& at, int count) {
  if (count == 0) return;
  // True when the last tagline is already among the 18 lines shown, so top stays. Otherwise the
  // last 17 are shown: count 30 gives top 14.
  if (count <= at.top + kPageStep) {
    at.current = count;
    at.row = at.current - at.top + 1;
  } else {
    at.current = count;
    at.top = count - (kPageStep - 1);
    at.row = kPageStep;
  }
}

void JumpTo(ListPosition& at, int count, int index) {
  if (index < 1 || index > count) return;
  if (count > kPageStep)
    at = {index, index, 1};
  else
    at = {index, 1, index};
}

void ScrollBarJump(ListPosition& at, int count, int cell) {
  if (count == 0) return;
  // At 17 or more taglines, count / kScrollParts is at least 1, so different cells give different
  // targets.
  bool longList = count >= kPageStep;
  int current = longList ? cell * (count / kScrollParts) + 1 : cell + 1;
  // With 90 taglines, cell 15 gives 15 * 6 + 1 = 91, one past the end, and this brings it back to
  // 90.
  current = std::min(current, count);
  if (longList)
    at = {current, current, 1};
  else
    at = {current, 1, current};
}

bool ClickListLine(ListPosition& at, int count, int line) {
  int index = at.top + line - 1;
  if (index > count) return false;
  // Must be read before current is overwritten, or every click would seem to hit the highlight.
  bool onCurrent = index == at.current;
  at.row = line;
  at.current = index;
  return onCurrent;
}

// Corrects a row that is off by one, 0 or 19, as single steps leave it; a row further off would
// lose its match with current and top.
void KeepRowOnList(ListPosition& at) {
  if (at.row > kListLines) {
    ++at.top;
    at.row = kListLines;
  }
  if (at.row < 1) {
    --at.top;
    at.row = 1;
  }
}

int ThumbCell(const ListPosition& at, int count) {
  int position;
  if (count < kPageStep) {
    position = at.current - 1;
  } else {
    // Shifts the count when parts are uneven: of 100 taglines, 6 gives 5 / 6 = 0 and 7 gives 1; of
    // 90, 6 already gives 1.
    int partial = count % kScrollParts != 0 ? 1 : 0;
    position = (at.current - partial) / (count / kScrollParts);
  }
  // The last taglines can come out past the bar: 97 of 100 gives 96 / 6 = 16, held to 15.
  return std::clamp(position, 0, kScrollCells - 1);
}

}  // namespace wrf
