// The selector: the full-screen list of taglines, its keys and mouse, and the ways it hands a choice back.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "records/message_info.h"
#include "records/run_state.h"
#include "records/settings.h"
#include "records/ui.h"
#include "selector/block_marks.h"
#include "selector/expand_window.h"
#include "steps/taglines.h"
#include "text/key_decoder.h"
#include "textui/dialogs.h"
#include "textui/line_input.h"

namespace wrf {

// Commands that other parts of the program carry out; each does nothing while unset.
struct SelectorHooks {
  std::function<bool()> keywordSearch;      // F6: true when it set taglinesFile to a file to load
  std::function<bool()> echoIdSearch;       // F7: the same
  std::function<bool()> runExternalEditor;  // F9: true when the taglines file changed
  std::function<void()> dosShell;           // Alt-D
  std::function<void()> hangman;            // Alt-G
  UsageCountHook usageCount;                // the expand window's "Times used"
};

// What the selector keeps from one call to the next, for the whole run.
struct SelectorMemory {
  BlockMarks marks;
  std::string searchText;  // Alt-F and Alt-Q
};

struct SelectorContext {
  TaglineList& list;
  Settings& settings;
  const RunOptions& options;
  RunState& state;
  const MessageInfo& message;
  Dialogs& dialogs;
  Ui& ui;                    // the windowed Ui over `dialogs`
  const LineEditor& editor;  // how the last typed answer ended
  SelectorMemory& memory;
  SelectorHooks hooks;
  // Once the list is first on the screen: work that the user need not wait
  // for before seeing it (a load's pick index).
  std::function<void()> listShown;
};

// How one call of the selector ended.
struct SelectorOutcome {
  enum class Kind {
    kLeft,       // Esc, or "@QUIT@": nothing chosen
    kChosen,     // `chosenIndex` is to be written
    kLoadAgain,  // taglinesFile (maybe another, maybe changed) is to be loaded and shown again
  } kind = Kind::kLeft;
  std::uint32_t chosenIndex = 0;  // 1-based, with kChosen only

  static SelectorOutcome Left() { return {}; }
  static SelectorOutcome Chosen(int index) { return {Kind::kChosen, static_cast<std::uint32_t>(index)}; }
  static SelectorOutcome LoadAgain() { return {Kind::kLoadAgain, 0}; }
  bool operator==(const SelectorOutcome&) const = default;
};

// One step of the main loop: lets the user choose (or, with autoRandom,
// chooses at random at once) and says how it ended. May change taglinesFile,
// checkTearline, signatureFile, messageStatus and zinger, and the list itself.
SelectorOutcome RunSelector(SelectorContext& context);

// True when the selector's key tables give `key` a handler (the help pages and
// the tests ask; keys without one do nothing).
bool SelectorHandlesKey(const DosKey& key);

}  // namespace wrf
