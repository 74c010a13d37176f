// What the selector draws: its window, the tagline list with the highlight, the scroll bar and the status items.
#include "selector/selector_screen.h"

#include <algorithm>
#include <array>
#include <string_view>

#include "base/short_string.h"
#include "base/text_utils.h"
#include "selector/list_position.h"
#include "selector/narrow_match.h"

namespace wrf {
namespace {

// Both end columns count, so columns 3 to 76 make 74 cells.
constexpr int kListWidth = kListRight - kListLeft + 1;
constexpr char kCloseBox = '\xFE';
constexpr char kUpArrow = '\x18', kDownArrow = '\x19';
constexpr char kScrollCell = '\xB1', kThumb = '\xB2';
constexpr char kFrameLine = '\xCD';
constexpr int kMatchColour = kYellow;
// The bottom frame line's text starts here and ends before the corner.
constexpr int kCountColumn = 5;
// Columns 5 to 76 give 72 characters; column 77 stays free for the frame's corner.
constexpr std::size_t kCountTextMax = kSelectorWindow.right - 1 - kCountColumn + 1;
constexpr std::string_view kFilterCursor = "_";

// The free memory's place ends before the tearline sign.
constexpr std::size_t kFreeMemoryWidth = 19;
// Four digits, a unit letter and the 14 characters of " is free (mem)" come to 19, which fills
// kFreeMemoryWidth exactly.
constexpr std::uint64_t kFigureMax = 9999;

// Gives the foreground alone; DrawTaglineList picks the cyan or red behind it. Kinds without a
// case here, kNormal among them, come out black.
int KindColour(TaglineKind kind) {
  switch (kind) {
    case TaglineKind::kAltList:
      return kMagenta;
    case TaglineKind::kComment:
      return kWhite;
    case TaglineKind::kMerge:
      return kLightBlue;
    default:
      return kBlack;
  }
}

// `text` from `column` on, the bytes `matched` marks (counted from `offset`) in the match colour.
void WriteMarked(Dialogs& dialogs, int column, int row, std::string_view text, const MatchedBytes& matched,
                 std::size_t offset, int foreground, int background) {
  // The text is cut into runs of equal marking, one write per run: with the middle two bytes of
  // "abcd" marked, it writes "a", "bc" and "d".
  std::size_t start = 0;
  while (start < text.size()) {
    // A place past the end of `matched` counts as unmarked, so a table shorter than the text does
    // no harm.
    const bool marked = offset + start < matched.size() && matched[offset + start];
    std::size_t end = start + 1;
    while (end < text.size() && (offset + end < matched.size() && matched[offset + end]) == marked) ++end;
    dialogs.WriteAt(column + static_cast<int>(start), row, std::string(text.substr(start, end - start)),
                    marked ? kMatchColour : foreground, background);
    start = end;
  }
}

// One list line: the text's first moreMessageColumn characters, the more
// message when it is longer, then blanks to the line's end.
void DrawListLine(Dialogs& dialogs, const SelectorView& view, int line, std::string_view text, int foreground,
                  int background) {
  const Settings& settings = view.settings;
  const int row = kListTop + line - 1;
  // A negative setting counts as 0; cast as it stands, it would become a huge length and nothing
  // would be cut.
  const std::size_t shown = static_cast<std::size_t>(std::max(settings.moreMessageColumn, 0));
  std::string visible = CutTo(text, shown);
  // The matches are looked up in the whole text, not in the cut one, so a match that runs across
  // the cut keeps its colour on the part that shows.
  if (view.shown.active())
    WriteMarked(dialogs, kListLeft, row, visible, MatchedBytesOf(text, view.shown.words()), 0, foreground, background);
  else
    dialogs.WriteAt(kListLeft, row, visible, foreground, background);
  int column = kListLeft + static_cast<int>(visible.size());
  if (text.size() > shown) {
    dialogs.WriteAt(column, row, settings.moreMessage, kLightRed, background);
    column += static_cast<int>(settings.moreMessage.size());
  }
  // Without this test a more message that reaches past column 76 would make the count of blanks
  // negative, which turns into a huge string length. With 70 characters and a message of 3, the
  // column is 76 and one blank is left.
  if (column <= kListRight)
    dialogs.WriteAt(column, row, std::string(kListRight - column + 1, ' '), foreground, background);
}

}  // namespace

std::string FreeMemoryText(std::uint64_t freeBytes) {
  // Divides until the figure has four digits at most: 1 GB is 1048576k, too wide, so it becomes
  // 1024M. After T there is no larger unit, and the figure stays as it is.
  std::uint64_t figure = freeBytes / 1024;
  std::string_view unit = "k";
  for (std::string_view larger : {"M", "G", "T"}) {
    if (figure <= kFigureMax) break;
    figure /= 1024;
    unit = larger;
  }
  return std::to_string(figure) + std::string(unit) + " is free (mem)";
}

std::string StatusLabel(const RunOptions& options, const RunState& state) {
  // Maintenance is asked first, so it wins when both modes are on. Either mode hides the message
  // status.
  if (options.maintenanceMode) return "MAINT    ";
  if (options.importMode) return "EXPORT   ";
  // The remainder brings a status number past the last name back into the table.
  return std::string(kMessageStatusNames[state.messageStatus % kMessageStatusCount]);
}

// A long path (a taglines file beside the configuration is named by its full
// path) keeps its end, where the file's own name is.
std::string ShownFileName(const std::string& taglinesFile) {
  constexpr std::string_view kCutMark = "...";
  if (taglinesFile.size() <= static_cast<std::size_t>(kFileNameWidth)) return taglinesFile;
  // The mark takes 3 of the 45 columns, so the last 42 characters of the path remain.
  return std::string(kCutMark) + taglinesFile.substr(taglinesFile.size() - (kFileNameWidth - kCutMark.size()));
}

std::string ListCountText(const NarrowedList& shown, std::size_t entryCount) {
  if (!shown.active()) return " Number of lines: " + std::to_string(entryCount) + " ";
  const std::string count = "  " + std::to_string(shown.count()) + " of " + std::to_string(entryCount) + " ";
  // What is left after the count, the cursor and the leading blank: "  2 of 30 " takes 10, so the
  // filter gets 72 - 10 - 1 - 1 = 60. Even two 20-digit numbers leave 23, so the subtraction
  // cannot wrap.
  const std::size_t room = kCountTextMax - count.size() - kFilterCursor.size() - 1;
  std::string_view filter = shown.filter();
  // The end is kept because that is where the cursor stands and typing goes on.
  if (filter.size() > room) filter = filter.substr(filter.size() - room);
  // A cut that fell inside a stand-in pair drops the pair's second byte.
  if (filter.size() < shown.filter().size() && !filter.empty() && static_cast<unsigned char>(filter[0]) >= 0x80 &&
      static_cast<unsigned char>(shown.filter()[shown.filter().size() - filter.size() - 1]) < 0x20)
    filter.remove_prefix(1);
  return " " + std::string(filter) + std::string(kFilterCursor) + count;
}

void OpenSelectorWindow(Dialogs& dialogs, const Settings& settings) {
  dialogs.OpenWindow(kSelectorWindow, kWhite, kCyan, kDoubleFrame, settings.titleTag);
  // The brackets go first: their middle blank would wipe out the box, which the next line puts
  // between them.
  dialogs.WriteAt(kCloseBoxColumn - 1, kCloseBoxRow, "[ ]", kWhite, kCyan);
  dialogs.WriteAt(kCloseBoxColumn, kCloseBoxRow, std::string(1, kCloseBox), kLightGreen, kCyan);
  dialogs.WriteAt(kScrollColumn, kUpArrowRow, std::string(1, kUpArrow), kWhite, kCyan);
  dialogs.WriteAt(kScrollColumn, kDownArrowRow, std::string(1, kDownArrow), kWhite, kCyan);
}

// Draws all the lines without the highlight, so DrawHighlightedTagline has to come after it. Lines
// with no shown position are blanked, which clears what a longer list left there.
void DrawTaglineList(Dialogs& dialogs, const SelectorView& view, int first) {
  const int count = view.shown.count();
  for (int line = 1; line <= kListLines; ++line) {
    int position = first + line - 1;
    if (position >= 1 && position <= count) {
      // From here on the number is the entry's 1-based place in the full list. The marked block is
      // tested with it, not with the shown position, so narrowing the list does not shift the
      // block.
      const int index = view.shown.entryAt(position);
      const Tagline& entry = view.list.entries[static_cast<std::size_t>(index) - 1];
      int background = InMarkedBlock(view.marks, index) ? kRed : kCyan;
      DrawListLine(dialogs, view, line, entry.text, KindColour(entry.kind), background);
    } else {
      dialogs.WriteAt(kListLeft, kListTop + line - 1, std::string(kListWidth, ' '), kWhite, kCyan);
    }
  }
}

void DrawHighlightedTagline(Dialogs& dialogs, const SelectorView& view, int position, int line) {
  const int index = view.shown.entryAt(position);
  // Also keeps the subtraction below from wrapping to a huge index.
  if (index < 1) return;
  // White on green replaces the colours of kind and block; filter matches and the more message
  // keep their own foreground.
  DrawListLine(dialogs, view, line, view.list.entries[static_cast<std::size_t>(index) - 1].text, kWhite, kGreen);
}

// `thumbCell` counts from 0 at row 5, just under the up arrow, and must stay below kScrollCells.
void DrawSelectorStatus(Dialogs& dialogs, const SelectorView& view, int thumbCell) {
  // The frame line again first: a longer text before may have stood there.
  dialogs.WriteAt(kSelectorWindow.left + 1, kSelectorWindow.bottom,
                  std::string(kSelectorWindow.right - kSelectorWindow.left - 1, kFrameLine), kWhite, kCyan);
  dialogs.WriteAt(kCountColumn, kSelectorWindow.bottom, ListCountText(view.shown, view.list.count()), kWhite, kCyan);
  // Padded, so a shorter text leaves nothing of a longer one behind.
  dialogs.WriteAt(kFileNameColumn, kStatusRow, PadRight(ShownFileName(view.settings.taglinesFile), kFileNameWidth),
                  kBlack, kLightGrey);
  // The file name ends at column 56, so column 57 stays a gap. The heap is asked anew at each
  // drawing.
  dialogs.WriteAt(58, kStatusRow, PadRight(FreeMemoryText(dialogs.devices().memory.FreeHeap()), kFreeMemoryWidth),
                  kBlack, kLightGrey);
  dialogs.WriteAt(kTearlineColumn, kStatusRow, OnOffText(view.settings.checkTearline), kRed, kLightGrey);
  dialogs.WriteAt(kBlockSignColumn, kStatusRow, view.marks.markOpen ? "U" : " ", kBlack, kLightGrey);
  // Written over the sign just drawn, so a block with both ends set shows "*" whatever markOpen
  // says.
  if (view.marks.bothSet()) dialogs.WriteAt(kBlockSignColumn, kStatusRow, "*", kBlack, kLightGrey);
  for (int cell = 0; cell < kScrollCells; ++cell)
    dialogs.WriteAt(kScrollColumn, kScrollTop + cell, std::string(1, kScrollCell), kWhite, kCyan);
  // The thumb comes after the bar, whose cells would cover it.
  dialogs.WriteAt(kScrollColumn, kScrollTop + thumbCell, std::string(1, kThumb), kBlack, kCyan);
}

// Needs no padding, since the labels are all nine characters wide and each covers the one before.
void DrawStatusLabel(Dialogs& dialogs, const SelectorView& view) {
  dialogs.WriteAt(kStatusLabelColumn, kStatusLabelRow, StatusLabel(view.options, view.state), kRed, kLightGrey);
}

}  // namespace wrf
