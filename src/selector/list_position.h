// Where the selector stands in the list (highlighted tagline, first shown tagline, highlight line) and how keys and
// clicks move it.
#pragma once

namespace wrf {

// The list shows this many lines; a page move goes one line less.
inline constexpr int kListLines = 18;
inline constexpr int kPageStep = 17;
// The scroll bar's cells, one thumb position each.
inline constexpr int kScrollCells = 16;

// Every move keeps row == current - top + 1. In an empty list nothing moves.
struct ListPosition {
  int current = 1;  // the highlighted tagline
  int top = 1;      // the tagline on the first list line
  int row = 1;      // the list line of the highlight, 1 to kListLines

  bool operator==(const ListPosition&) const = default;
};

void MoveUp(ListPosition& at, int count);
void MoveDown(ListPosition& at, int count);
void MovePageUp(ListPosition& at, int count);
void MovePageDown(ListPosition& at, int count);
void MoveHome(ListPosition& at, int count);
void MoveEnd(ListPosition& at, int count);
// Makes `index` current: on the first line of a long list, at its own line of a short one.
void JumpTo(ListPosition& at, int count, int index);
// A click on scroll-bar cell `cell` (0 at the top).
void ScrollBarJump(ListPosition& at, int count, int cell);
// A click on list line `line`; true when it hit the highlighted tagline.
// A line below the last tagline changes nothing.
bool ClickListLine(ListPosition& at, int count, int line);
// After a move: a highlight that left the list lines scrolls it by one.
void KeepRowOnList(ListPosition& at);

// The scroll-bar cell of the thumb, 0 to kScrollCells - 1.
int ThumbCell(const ListPosition& at, int count);

}  // namespace wrf
