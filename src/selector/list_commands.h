// The selector's commands on the tagline list: add, edit, delete, find, find again and sort.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/memory.h"
#include "records/run_state.h"
#include "records/settings.h"
#include "records/ui.h"
#include "selector/list_position.h"
#include "steps/taglines.h"

namespace wrf {

// Every character from 32 to 255: what the free-text prompts take.
inline constexpr std::array<char, 224> kAllCharacterBytes = [] {
  std::array<char, 224> bytes{};
  for (int i = 0; i < 224; ++i) bytes[static_cast<std::size_t>(i)] = static_cast<char>(32 + i);
  return bytes;
}();
inline constexpr std::string_view kAllCharacters(kAllCharacterBytes.data(), kAllCharacterBytes.size());

// A new tagline is added only while more than this is free on the heap.
inline constexpr std::uint64_t kAddHeapReserve = 8310;
// Typed taglines and the search text are at most this long.
inline constexpr std::size_t kTypedTextMax = 74;

struct ListCommandContext {
  TaglineList& list;
  const Settings& settings;
  RunState& state;
  Ui& ui;
  Memory& memory;
};

// Writes the list to the taglines file; "Cannot update ..." when that fails.
bool SaveTaglinesFile(ListCommandContext& context);

// F10: Enter adds the typed tagline and uses it, F10 also writes the file and
// uses it, F9 writes the file and stays. True when the new tagline is to be
// used (it is then the list's last entry).
bool AddTagline(ListCommandContext& context);
// Alt-E: true when the edit was taken (F10 also writes the file).
bool EditTagline(ListCommandContext& context, int index);
// Del: asks File, Memory or Abort; removes the tagline at `at.current` with
// the Merge entries that follow it.
void DeleteTagline(ListCommandContext& context, ListPosition& at);
void RemoveTaglineAt(TaglineList& list, ListPosition& at);

// Alt-F: asks for the text (kept in `searchText`) and finds it after `from`;
// 0 for no match, for Esc, and on the last entry, where it asks nothing.
int FindTagline(ListCommandContext& context, std::string& searchText, int from);
// Alt-Q: the first entry after `from` holding `searchText`, case aside; 0 for none.
int FindNextTagline(const TaglineList& list, std::string_view searchText, int from);

// Alt-T: sorts the list in memory under its notice.
void SortTaglines(TaglineList& list, Ui& ui);

}  // namespace wrf
