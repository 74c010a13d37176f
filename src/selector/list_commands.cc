// The selector's commands on the tagline list: add, edit, delete, find, find again and sort.
#include "selector/list_commands.h"

#include <algorithm>

#include "base/short_string.h"
#include "records/notice_scope.h"
#include "selector/tagline_sort.h"
#include "text/charset.h"

namespace wrf {
namespace {

// Carries out the selector's commands on the tagline list in memory and, where the ending key or
// answer asks for it, writes the whole list to its file. Commands that touch the file go through
// SaveTaglinesFile, which reports a failure and leaves the change in memory standing. Entry
// numbers start at 1, and 0 means no match; Slot turns a number into an index. Deleting and
// finding each rest on a smaller function that asks the user nothing.
constexpr NoticeSpec kSortingNotice{DialogId::kTaglinesSorting, "       Sorting taglines....        ", {}};

// Shared by add and edit; F9 stays off unless the caller sets it, as AddTagline does.
PromptSpec TagPrompt(DialogId dialog, std::string text) {
  PromptSpec prompt{dialog};
  prompt.text = std::move(text);
  prompt.maxLength = kTypedTextMax;
  prompt.allowed = kAllCharacters;
  prompt.upperCase = false;
  prompt.takesF10 = true;
  return prompt;
}

// The index must be at least 1: 0 would wrap to the largest size_t.
std::size_t Slot(int index) { return static_cast<std::size_t>(index) - 1; }

bool Contains(std::string_view upperText, std::string_view upperFind) {
  return upperText.find(upperFind) != std::string_view::npos;
}

}  // namespace

bool SaveTaglinesFile(ListCommandContext& context) {
  const std::string& name = context.settings.taglinesFile;
  WriteTaglines(name, context.list, context.state, context.ui);
  if (context.state.loadError == 0) return true;
  // The error has been taken over by the box below, so it is cleared and does not linger in the
  // shared state.
  context.state.loadError = 0;
  context.ui.ErrorBox("Cannot update " + name);
  return false;
}

bool AddTagline(ListCommandContext& context) {
  PromptSpec prompt = TagPrompt(DialogId::kAddTagline, "");
  prompt.takesF9 = true;
  PromptAnswer answer = context.ui.Prompt(prompt);
  TaglineList& list = context.list;
  // Low memory refuses the tagline silently.
  if (!answer.accepted || answer.text.empty() || context.memory.FreeHeap() <= kAddHeapReserve) return false;
  list.Add(answer.text, TaglineKind::kNormal);
  if (answer.key != PromptKey::kEnter) SaveTaglinesFile(context);
  // False after F9 does not mean that nothing was added: the tagline is in the list, but the
  // selector stays open.
  return answer.key != PromptKey::kF9;
}

bool EditTagline(ListCommandContext& context, int index) {
  // Checked before the prompt, so a number outside the list asks nothing.
  if (index < 1 || static_cast<std::size_t>(index) > context.list.count()) return false;
  std::string_view text = context.list.entries[Slot(index)].text;
  PromptAnswer answer =
      context.ui.Prompt(TagPrompt(DialogId::kEditTagline, CutInside(text, kTypedTextMax, context.state.standIns)));
  if (!answer.accepted) return false;
  context.list.SetText(static_cast<std::size_t>(index), answer.text);
  if (answer.key == PromptKey::kF10) SaveTaglinesFile(context);
  return true;
}

// Keeps current equal to top + row - 1. After an erase in the middle the numbers stay and name the
// entry that followed; after removing the last entry they step back by one.
void RemoveTaglineAt(TaglineList& list, ListPosition& at) {
  std::size_t count = list.count();
  if (count == 0) return;
  if (static_cast<std::size_t>(at.current) < count) {
    list.entries.erase(list.entries.begin() + static_cast<std::ptrdiff_t>(Slot(at.current)));
  } else {
    list.entries.pop_back();
    --at.current;
    --at.row;
  }
  // The cursor stood on the window's first line, so the window moves up a page and the cursor goes
  // to its last line. With a step of 17, current 40, top 40, row 1 becomes 39, 23, 17.
  if (at.row == 0) {
    at.top -= kPageStep;
    at.row = kPageStep;
  }
}

void DeleteTagline(ListCommandContext& context, ListPosition& at) {
  TaglineList& list = context.list;
  if (list.count() < 2) {
    context.ui.ErrorBox("Only 1 tagline left! Cannot delete!");
    return;
  }
  QuestionSpec question{DialogId::kDeleteTagline,
                        {"", "     Would you like to delete from: ", "  [F]ile & Memory  [M]emory   [A]bort ?"},
                        "FMA"};
  char answer = context.ui.Ask(question);
  if (answer == 'A') return;
  // The tagline goes with the Merge entries after it; a Merge entry that is
  // the list's last entry stays.
  do {
    // The position now names the next entry, which the condition tests. Deleting 2 from one, two,
    // two a (Merge), two b (Merge), three runs three times and stops at three.
    if (list.count() > 1) RemoveTaglineAt(list, at);
  } while (TaglineKindAt(list, static_cast<std::size_t>(at.current)) == TaglineKind::kMerge && list.count() != 1 &&
           static_cast<std::size_t>(at.current) != list.count());
  if (answer == 'F') SaveTaglinesFile(context);
}

int FindTagline(ListCommandContext& context, std::string& searchText, int from) {
  // Nothing follows the last entry, so the prompt is skipped; an empty list with from 0 ends here
  // too.
  if (static_cast<std::size_t>(from) == context.list.count()) return 0;
  PromptSpec prompt{DialogId::kFindTagline};
  prompt.text = searchText;
  prompt.maxLength = kTypedTextMax;
  prompt.allowed = kAllCharacters;
  prompt.upperCase = false;
  PromptAnswer answer = context.ui.Prompt(prompt);
  if (!answer.accepted) return 0;
  // Kept even when nothing matches, so that finding again repeats this text.
  searchText = answer.text;
  return FindNextTagline(context.list, searchText, from);
}

int FindNextTagline(const TaglineList& list, std::string_view searchText, int from) {
  // An empty text would match every entry.
  if (searchText.empty()) return 0;
  std::string upperFind = UpperCase(searchText);
  // A number counted from 1 is also the index of the entry after it, so from 1 starts at the
  // second entry. The search does not wrap to the top.
  for (std::size_t i = static_cast<std::size_t>(std::max(from, 0)); i < list.count(); ++i)
    if (Contains(UpperCase(list.entries[i].text), upperFind)) return static_cast<int>(i) + 1;
  return 0;
}

// The sort is over long before anyone could press Esc, so it always runs to
// its end and the keys stay for the selector.
void SortTaglines(TaglineList& list, Ui& ui) {
  {
    // The inner block ends the notice before the idle time is reset.
    NoticeScope notice(ui, kSortingNotice);
    SortGroups(list);
  }
  ui.ResetIdle();
}

}  // namespace wrf
