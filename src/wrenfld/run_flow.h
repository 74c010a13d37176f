// One run of the main program: start, configuration, message preparation, the main loop, the end.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "config/configuration.h"
#include "platform/clock.h"
#include "platform/console.h"
#include "platform/memory.h"
#include "platform/random.h"
#include "records/message_info.h"
#include "records/run_state.h"
#include "records/settings.h"
#include "records/ui.h"
#include "selector/selector.h"
#include "steps/taglines.h"

namespace wrf {

// The records of one run, owned together and handed to the steps by reference.
struct RunRecords {
  RunOptions options;
  Settings settings;
  RunState state;
  MessageInfo info;
  TaglineList list;
};

// What a run that shows windows adds to the console: the full screen, the
// password lock and the interactive selector. A quiet run has none.
class RunScreen {
 public:
  virtual ~RunScreen() = default;
  virtual Ui& ui() = 0;
  // After the console lines of the start-up: the program's background screen.
  virtual void StartupScreen(const RunRecords& run) = 0;
  // False when the terminal did not take the full screen.
  virtual bool shown() const = 0;
  virtual void PasswordPrompt(const std::string& password) = 0;
  // Lets the user choose; may change taglinesFile and the list as the selector does.
  virtual SelectorOutcome RunSelector(RunRecords& run) = 0;
  // Work for the next RunSelector to do once its list is on the screen.
  virtual void WhenListShown(std::function<void()> work) = 0;
  // Gives the user's terminal back as it was before the run.
  virtual void RestoreScreen() = 0;
  // The screen's console unit: its bell rings the terminal's while the screen is taken.
  virtual Console& console() = 0;
};

struct RunServices {
  Console& console;
  Clock& clock;
  Random& random;
  Memory& memory;
  ConfigurationPlaces places;
  // Makes the screen of a run that is not quiet, once the command line is known.
  std::function<std::unique_ptr<RunScreen>(RunRecords&)> makeScreen;
};

// Runs the main program over `parameters` (without the program name). Every
// end leaves through EndProgram.
[[noreturn]] void RunWrenfold(const std::vector<std::string>& parameters, RunServices& services);

}  // namespace wrf
