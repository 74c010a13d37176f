// The selector: the full-screen list of taglines, its keys and mouse, and the ways it hands a choice back.
#pragma once

#include <functional>
#include <string>

#include "records/settings.h"
#include "records/message_info.h"
#include "records/run_state.h"
#include "steps/taglines.h"
#include "records/ui.h"
#include "selector/block_marks.h"
#include "textui/dialogs.h"
#include "selector/expand_window.h"

namespace wrf {

// Commands that other parts of the program carry out; each does nothing while unset.
struct SelectorHooks {
  std::function<bool()> keywordSearch;      // F6: true when it set taglinesFile and runAgain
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
  Ui& ui;  // the windowed Ui over `dialogs`
  SelectorMemory& memory;
  SelectorHooks hooks;
};

// One step of the main loop: lets the user choose (or, with autoRandom,
// chooses at random at once). Sets chosenIndex (0: none) and runAgain (load
// taglinesFile and call again); may change taglinesFile, checkTearline,
// signatureFile, messageStatus and zinger, and the list itself.
void RunSelector(SelectorContext& context);

}  // namespace wrf
