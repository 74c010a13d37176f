// The one table of the run's dialog windows.
#include "textui/dialog_layouts.h"

#include <array>

namespace wrf {
namespace {

// A notice stands on rows 10-14; a prompt on rows 12-14 across the screen unless a row says otherwise.
constexpr WindowRect Notice(int left, int right) { return {left, 10, right, 14}; }
constexpr WindowRect kPromptFrame{1, 12, 78, 14};
constexpr std::string_view kPickerHint = " Press F3 for files look up table ";

constexpr std::array<DialogLayout, kDialogCount> kLayouts = {{
    {DialogId::kEchoIdCheck, Notice(18, 52), {}, &Settings::titleNotify, {}, 0},
    {DialogId::kKeywordCheck, Notice(18, 52), {}, &Settings::titleNotify, {}, 0},
    {DialogId::kMacroCheck, Notice(18, 52), {}, &Settings::titleNotify, {}, 0},
    {DialogId::kEncodingSearch, Notice(18, 52), {}, &Settings::titleNotify, {}, 0},
    {DialogId::kMessageFilter, Notice(18, 52), {}, &Settings::titleNotify, {}, 0},
    {DialogId::kScriptRun, Notice(18, 50), {}, &Settings::titleNotify, {}, 0},
    {DialogId::kTearlineSearch, Notice(20, 50), {}, &Settings::titleNotify, {}, 0},
    {DialogId::kTearlineAdd, Notice(20, 50), {}, &Settings::titleNotify, {}, 0},
    {DialogId::kTaglineWriting, Notice(20, 50), {}, &Settings::titleNotify, {}, 0},
    {DialogId::kTaglinesReading, Notice(20, 50), {}, &Settings::titleNotify, {}, 0},
    {DialogId::kTaglinesUpdating, Notice(20, 50), {}, &Settings::titleNotify, {}, 0},
    {DialogId::kTaglinesSorting, Notice(18, 52), {}, &Settings::titleNotify, {}, 0},
    {DialogId::kSignatureMissing, {22, 8, 58, 14}, {}, &Settings::titleNotify, {}, 0},
    {DialogId::kDuplicateTaglines, {22, 8, 58, 16}, {}, &Settings::titleNotify, {}, 0},
    {DialogId::kReplaceTaglinesFile, {15, 8, 65, 15}, {}, &Settings::titleNotify, {}, 0},
    {DialogId::kDeleteTagline, {18, 10, 61, 15}, {}, &Settings::titleNotify, {}, 0},
    {DialogId::kReenterTaglinesFile, kPromptFrame, "Load File:", nullptr,
     " Re-enter taglines filename, [ESC] to abort program, [F3] for files table.", 3},
    {DialogId::kSignatureFile, kPromptFrame, "Enter new Signature File:", nullptr, kPickerHint, 3},
    {DialogId::kLoadFile, kPromptFrame, "Load File:", nullptr, kPickerHint, 3},
    {DialogId::kNewFile, kPromptFrame, "New File (enter file name):", nullptr, {}, 3},
    {DialogId::kZinger, {15, 12, 68, 14}, "Enter new zinger macro:", nullptr, {}, 3},
    {DialogId::kAddTagline, kPromptFrame, "Enter tag:", nullptr,
     " [ENTER] to use now, [F10] to message and file, [F9] only file ", 4},
    {DialogId::kEditTagline, kPromptFrame, "Enter tag:", nullptr,
     " [ENTER] to save only to memory, [F10] to save to memory and file ", 4},
    {DialogId::kFindTagline, kPromptFrame, {}, &Settings::titleSearch, {}, 3},
}};

constexpr bool InIdOrder() {
  for (int i = 0; i < kDialogCount; ++i)
    if (static_cast<int>(kLayouts[i].dialog) != i) return false;
  return true;
}
static_assert(InIdOrder(), "the table has one row for each DialogId, in their order");

}  // namespace

const DialogLayout& LayoutOf(DialogId dialog) { return kLayouts[static_cast<std::size_t>(dialog)]; }

std::string_view TitleOf(const DialogLayout& layout, const Settings& settings) {
  return layout.settingsTitle ? std::string_view(settings.*layout.settingsTitle) : layout.title;
}

}  // namespace wrf
