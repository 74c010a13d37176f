// The expand window: a tagline and its Merge entries as they will stand in the message, line by line.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "steps/macros.h"
#include "steps/taglines.h"
#include "textui/dialogs.h"

namespace wrf {

// How often a tagline (by its stored text) was used; unset while counters are not kept.
using UsageCountHook = std::function<std::uint16_t(std::string_view storedText)>;

// The window's lines for entry `index`: its text and each Merge entry after
// it, macros expanded, broken at every "<>" of the stored texts and wrapped
// at the window's width. Nothing for an entry that is not Normal.
std::vector<std::string> ExpandedLines(const TaglineList& list, int index, const MacroSources& macros);

// Tab: shows the lines until a key or a click.
void ShowExpandWindow(Dialogs& dialogs, const TaglineList& list, int index, const MacroSources& macros,
                      const UsageCountHook& usageCount);

}  // namespace wrf
