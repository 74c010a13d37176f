// What the selector draws: its window, the tagline list with the highlight, the scroll bar and the status items.
#pragma once

#include <cstdint>
#include <string>

#include "records/run_state.h"
#include "records/settings.h"
#include "selector/block_marks.h"
#include "selector/narrowed_list.h"
#include "steps/taglines.h"
#include "textui/dialogs.h"

namespace wrf {

// The selector's window and where its parts stand on the screen.
inline constexpr WindowRect kSelectorWindow{2, 3, 77, 22};
inline constexpr int kListLeft = 3, kListTop = 4, kListRight = 76;
inline constexpr int kScrollColumn = 77, kScrollTop = 5;
inline constexpr int kUpArrowRow = 4, kDownArrowRow = 21;
inline constexpr int kCloseBoxColumn = 6, kCloseBoxRow = 3;
inline constexpr int kFileNameColumn = 12, kStatusRow = 25;
inline constexpr int kFileNameWidth = 45;  // the memory figure follows at 58
inline constexpr int kTearlineColumn = 77, kBlockSignColumn = 80;
inline constexpr int kStatusLabelColumn = 72, kStatusLabelRow = 1;

// What the drawing reads.
struct SelectorView {
  const TaglineList& list;
  const Settings& settings;
  const RunOptions& options;
  const RunState& state;
  const BlockMarks& marks;
  const NarrowedList& shown;  // the entries the list lines show
};

// "123k is free (mem)"; a figure too wide for its place is given in M or G.
std::string FreeMemoryText(std::uint64_t freeBytes);
// The nine characters of the status label.
std::string StatusLabel(const RunOptions& options, const RunState& state);
// The file name as the status row shows it: whole when it fits, else "..." and its end.
std::string ShownFileName(const std::string& taglinesFile);
// The bottom frame line's text: " Number of lines: N ", or while typing
// narrows the list the filter (its end when long), a cursor and the count.
std::string ListCountText(const NarrowedList& shown, std::size_t entryCount);

// Opens the window and draws its fixed parts: the close box and the arrows.
void OpenSelectorWindow(Dialogs& dialogs, const Settings& settings);
// List lines 1 to 18 from shown position `first`, coloured by kind and
// block, the characters that match the filter in a colour of their own.
void DrawTaglineList(Dialogs& dialogs, const SelectorView& view, int first);
// The tagline at shown position `position` on list line `line` in the highlight's colours.
void DrawHighlightedTagline(Dialogs& dialogs, const SelectorView& view, int position, int line);
// The line count, the file name, the free memory, the tearline and block
// signs, and the scroll bar with its thumb at `thumbCell`.
void DrawSelectorStatus(Dialogs& dialogs, const SelectorView& view, int thumbCell);
void DrawStatusLabel(Dialogs& dialogs, const SelectorView& view);

}  // namespace wrf
