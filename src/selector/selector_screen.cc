// What the selector draws: its window, the tagline list with the highlight, the scroll bar and the status items.
#include "selector/selector_screen.h"

#include <algorithm>
#include <array>
#include <string_view>

#include "base/short_string.h"
#include "base/text_utils.h"
#include "selector/list_position.h"

namespace wrf {
namespace {

// Paints the selector through Dialogs at fixed screen cells and stores nothing between calls, so a
// caller repaints by calling again with a current SelectorView. The window is opened first, and
// the list, the status items and the label are written over it. DrawTaglineList paints the current
// tagline like its neighbours, so DrawHighlightedTagline has to come after it. Both use one helper
// that fills a line to its full width, which is how old text goes away without a clearing step.
constexpr int kListWidth = kListRight - kListLeft + 1;
constexpr char kCloseBox = '\xFE';
constexpr char kUpArrow = '\x18', kDownArrow = '\x19';
constexpr char kScrollCell = '\xB1', kThumb = '\xB2';

// The free memory's place ends before the tearline sign.
constexpr std::size_t kFreeMemoryWidth = 19;
// Four digits, a unit letter and the 14 characters of " is free (mem)" fill the 19 columns of the
// memory's place exactly.
constexpr std::uint64_t kFigureMax = 9999;

int KindColour(TaglineKind kind) {
  switch (kind) {
    case TaglineKind::kAltList: return kMagenta;
    case TaglineKind::kComment: return kWhite;
    case TaglineKind::kMerge: return kLightBlue;
    default: return kBlack;
  }
}

// One list line: the text's first moreMessageColumn characters, the more
// message when it is longer, then blanks to the line's end.
void DrawListLine(Dialogs& dialogs, const Settings& settings, int line, std::string_view text, int foreground,
                  int background) {
  const int row = kListTop + line - 1;
  // A negative column would become a huge unsigned length and let the whole text through, so it
  // counts as 0.
  const std::size_t shown = static_cast<std::size_t>(std::max(settings.moreMessageColumn, 0));
  std::string visible = CutTo(text, shown);
  dialogs.WriteAt(kListLeft, row, visible, foreground, background);
  int column = kListLeft + static_cast<int>(visible.size());
  if (text.size() > shown) {
    dialogs.WriteAt(column, row, settings.moreMessage, kLightRed, background);
    column += static_cast<int>(settings.moreMessage.size());
  }
  // A 71-character text cut at 70 with a three-character message ends at column 75, so one blank
  // fills column 76. A line that already reaches the edge gets no blanks.
  if (column <= kListRight) dialogs.WriteAt(column, row, std::string(kListRight - column + 1, ' '), foreground, background);
}

}  // namespace

std::string FreeMemoryText(std::uint64_t freeBytes) {
  std::uint64_t figure = freeBytes / 1024;
  std::string_view unit = "k";
  for (std::string_view larger : {"M", "G", "T"}) {
    // Testing before dividing keeps figure and unit in step: 1 GB is 1048576k, too wide, then
    // 1024M, which stays.
    if (figure <= kFigureMax) break;
    figure /= 1024;
    unit = larger;
  }
  return std::to_string(figure) + std::string(unit) + " is free (mem)";
}

std::string StatusLabel(const RunOptions& options, const RunState& state) {
  // Maintenance mode wins when both modes are set.
  if (options.maintenanceMode) return "MAINT    ";
  if (options.importMode) return "EXPORT   ";
  return std::string(kMessageStatusNames[state.messageStatus % kMessageStatusCount]);
}

// A long path (a taglines file beside the configuration is named by its full
// path) keeps its end, where the file's own name is.
std::string ShownFileName(const std::string& taglinesFile) {
  constexpr std::string_view kCutMark = "...";
  if (taglinesFile.size() <= static_cast<std::size_t>(kFileNameWidth)) return taglinesFile;
  // The last 42 bytes follow the three dots; the length check above keeps the start position from
  // going below zero.
  return std::string(kCutMark) + taglinesFile.substr(taglinesFile.size() - (kFileNameWidth - kCutMark.size()));
}

void OpenSelectorWindow(Dialogs& dialogs, const Settings& settings) {
  dialogs.OpenWindow(kSelectorWindow, kWhite, kCyan, kDoubleFrame, settings.titleTag);
  dialogs.WriteAt(kCloseBoxColumn - 1, kCloseBoxRow, "[ ]", kWhite, kCyan);
  // Fills the blank between the brackets, so it must be written after them.
  dialogs.WriteAt(kCloseBoxColumn, kCloseBoxRow, std::string(1, kCloseBox), kLightGreen, kCyan);
  dialogs.WriteAt(kScrollColumn, kUpArrowRow, std::string(1, kUpArrow), kWhite, kCyan);
  dialogs.WriteAt(kScrollColumn, kDownArrowRow, std::string(1, kDownArrow), kWhite, kCyan);
}

void DrawTaglineList(Dialogs& dialogs, const SelectorView& view, int first) {
  const int count = static_cast<int>(view.list.count());
  for (int line = 1; line <= kListLines; ++line) {
    int index = first + line - 1;
    if (index >= 1 && index <= count) {
      const Tagline& entry = view.list.entries[static_cast<std::size_t>(index) - 1];
      int background = InMarkedBlock(view.marks, index) ? kRed : kCyan;
      DrawListLine(dialogs, view.settings, line, entry.text, KindColour(entry.kind), background);
    } else {
      dialogs.WriteAt(kListLeft, kListTop + line - 1, std::string(kListWidth, ' '), kWhite, kCyan);
    }
  }
}

void DrawHighlightedTagline(Dialogs& dialogs, const SelectorView& view, int index, int line) {
  // Index 0 would otherwise read the entry before the first one.
  if (index < 1 || static_cast<std::size_t>(index) > view.list.count()) return;
  DrawListLine(dialogs, view.settings, line, view.list.entries[static_cast<std::size_t>(index) - 1].text, kWhite,
               kGreen);
}

void DrawSelectorStatus(Dialogs& dialogs, const SelectorView& view, int thumbCell) {
  dialogs.WriteAt(5, kSelectorWindow.bottom, " Number of lines: " + std::to_string(view.list.count()) + " ", kWhite,
                  kCyan);
  // Padded, so a shorter text leaves nothing of a longer one behind.
  dialogs.WriteAt(kFileNameColumn, kStatusRow, PadRight(ShownFileName(view.settings.taglinesFile), kFileNameWidth),
                  kBlack, kLightGrey);
  dialogs.WriteAt(58, kStatusRow, PadRight(FreeMemoryText(dialogs.devices().memory.FreeHeap()), kFreeMemoryWidth),
                  kBlack, kLightGrey);
  dialogs.WriteAt(kTearlineColumn, kStatusRow, OnOffText(view.settings.checkTearline), kRed, kLightGrey);
  dialogs.WriteAt(kBlockSignColumn, kStatusRow, view.marks.markOpen ? "U" : " ", kBlack, kLightGrey);
  // Comes after the "U" so that the star of a complete block replaces it.
  if (view.marks.bothSet()) dialogs.WriteAt(kBlockSignColumn, kStatusRow, "*", kBlack, kLightGrey);
  // Repainting the track first wipes the previous thumb. thumbCell counts from 0 and must stay
  // below kScrollCells, or the thumb leaves the track.
  for (int cell = 0; cell < kScrollCells; ++cell)
    dialogs.WriteAt(kScrollColumn, kScrollTop + cell, std::string(1, kScrollCell), kWhite, kCyan);
  dialogs.WriteAt(kScrollColumn, kScrollTop + thumbCell, std::string(1, kThumb), kBlack, kCyan);
}

void DrawStatusLabel(Dialogs& dialogs, const SelectorView& view) {
  dialogs.WriteAt(kStatusLabelColumn, kStatusLabelRow, StatusLabel(view.options, view.state), kRed, kLightGrey);
}

}  // namespace wrf
