// The expand window: a tagline and its Merge entries as they will stand in the message, line by line.
#include "selector/expand_window.h"

#include <algorithm>

#include "selector/selector_screen.h"

namespace wrf {
namespace {

constexpr int kLeft = 1, kTop = 7, kRight = 80;
constexpr std::size_t kWidth = kRight - kLeft - 1;
// The most lines the window can show with its frame on the screen.
constexpr std::size_t kLinesMax = Video::kScreenRows - kTop - 1;
constexpr std::string_view kLineBreak = "<>";

void AddWrapped(std::vector<std::string>& lines, const std::string& text) {
  std::size_t start = 0;
  do {
    lines.push_back(text.substr(start, kWidth));
    start += kWidth;
  } while (start < text.size());
}

// The stored text's pieces between its "<>" marks, each expanded on its own,
// so that a "<>" a macro value brings in is shown as it is.
void AddEntry(std::vector<std::string>& lines, std::string_view stored, const MacroSources& macros) {
  std::size_t start = 0;
  for (;;) {
    std::size_t mark = stored.find(kLineBreak, start);
    AddWrapped(lines, ExpandTagline(stored.substr(start, mark - start), macros));
    if (mark == std::string_view::npos) return;
    start = mark + kLineBreak.size();
  }
}

void WaitForKeyOrClick(Dialogs& dialogs) {
  Keyboard& keyboard = dialogs.devices().keyboard;
  MouseServices& mouse = dialogs.devices().mouse;
  dialogs.WaitForButtonsUp();
  do {
    dialogs.IdleTick();
  } while (!keyboard.KeyPressed() && mouse.MouseButtons() == 0);
  dialogs.ResetIdle();
  while (keyboard.KeyPressed()) keyboard.ReadKey();
  dialogs.WaitForButtonsUp();
}

}  // namespace

std::vector<std::string> ExpandedLines(const TaglineList& list, int index, const MacroSources& macros) {
  std::vector<std::string> lines;
  const std::size_t slot = static_cast<std::size_t>(index);
  if (TaglineKindAt(list, slot) != TaglineKind::kNormal) return lines;
  AddEntry(lines, list.entries[slot - 1].text, macros);
  for (std::size_t i = slot + 1; TaglineKindAt(list, i) == TaglineKind::kMerge; ++i)
    AddEntry(lines, list.entries[i - 1].text, macros);
  return lines;
}

void ShowExpandWindow(Dialogs& dialogs, const TaglineList& list, int index, const MacroSources& macros,
                      const UsageCountHook& usageCount) {
  std::vector<std::string> lines = ExpandedLines(list, index, macros);
  if (lines.empty()) return;
  // A tagline of more lines than the screen holds shows its first ones.
  lines.resize(std::min(lines.size(), kLinesMax));
  const int bottom = kTop + static_cast<int>(lines.size()) + 1;
  const Settings& settings = dialogs.settings();
  dialogs.OpenWindow({kLeft, kTop, kRight, bottom}, kWhite, kBlue, kSingleFrame, settings.explodeWindows, false,
                     settings.titleExpand);
  if (settings.countersEnabled && usageCount) {
    std::uint16_t used = usageCount(list.entries[static_cast<std::size_t>(index) - 1].text);
    dialogs.WriteAt(5, bottom, "[ Times used: " + std::to_string(used) + " ]", kWhite, kBlue);
  }
  dialogs.HideCursor();
  for (std::size_t i = 0; i < lines.size(); ++i)
    dialogs.WriteAt(kLeft + 1, kTop + 1 + static_cast<int>(i), lines[i], kWhite, kBlue);
  WaitForKeyOrClick(dialogs);
  dialogs.CloseWindow();
  dialogs.HideCursor();
  dialogs.ResetIdle();
}

}  // namespace wrf
