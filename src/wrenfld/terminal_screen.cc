// The screen of a run that is not quiet: the terminal, the window toolkit, the dialogs and the selector.
#include "wrenfld/terminal_screen.h"

#include <fcntl.h>
#include <unistd.h>

#include "steps/echo_keywords.h"
#include "steps/usage_counters.h"
#include "platform/crt.h"
#include "platform/display_ncurses.h"
#include "platform/terminal_keyboard.h"
#include "platform/terminal_mouse.h"
#include "textui/dialogs.h"
#include "wrenfld/password_prompt.h"
#include "selector/selector.h"
#include "wrenfld/startup_screen.h"
#include "textui/windowed_ui.h"
#include "textui/line_input.h"
#include "textui/mouse_services.h"
#include "textui/window_stack.h"

namespace wrf {
namespace {

// Every screen of wrenfld keeps row 2 for the background: the top bar is row
// 1 and the highest window starts on row 3. A 24-row terminal goes without it.
constexpr int kSpareRow = 2;

class TerminalScreen : public RunScreen {
 public:
  TerminalScreen(RunRecords& run, Console& console, Clock& clock, Random& random, Memory& memory)
      : display_(video_, kSpareRow),
        mouse_(display_),
        keyboard_(display_, &mouse_),
        crt_(video_, console),
        windows_(video_, crt_, memory, display_),
        editor_(crt_, video_, keyboard_, display_),
        pointer_(mouse_),
        dialogs_({video_, crt_, windows_, display_, keyboard_, pointer_, clock, random, memory}, run.settings,
                 run.options),
        ui_(dialogs_, editor_) {
    windows_.InitWindowStack();
    editor_.InitLineInput();
    dialogs_.SaveScreen();
  }

  Ui& ui() override { return ui_; }
  void StartupScreen(const RunRecords& run) override { wrf::StartupScreen(dialogs_, run.options); }
  bool shown() const override { return display_.active(); }
  void PasswordPrompt(const std::string& password) override { wrf::PasswordPrompt(dialogs_, password); }
  void RunSelector(RunRecords& run) override;
  void RestoreScreen() override {
    if (pointer_.MousePresent()) pointer_.HideMouse();
    dialogs_.RestoreScreen();
  }

 private:
  Video video_;
  NcursesDisplay display_;
  TerminalMouse mouse_;
  TerminalKeyboard keyboard_;
  Crt crt_;
  WindowStack windows_;
  LineEditor editor_;
  MouseServices pointer_;
  Dialogs dialogs_;
  WindowedUi ui_;
  SelectorMemory memory_;
};

void TerminalScreen::RunSelector(RunRecords& run) {
  SelectorHooks hooks;
  hooks.keywordSearch = [&] {
    return KeywordSearchKey(run.options.messageFile, run.options, run.settings, run.state, ui_);
  };
  hooks.echoIdSearch = [&] { return EchoIdSearchKey(run.options, run.settings, run.state, ui_); };
  if (run.settings.countersEnabled)
    hooks.usageCount = [&](std::string_view text) { return UsageCount(text, run.settings); };
  SelectorContext context{run.list, run.settings, run.options, run.state, run.info, dialogs_, ui_, memory_, hooks};
  wrf::RunSelector(context);
}

}  // namespace

bool TerminalAvailable() {
  if (::isatty(STDIN_FILENO) && ::isatty(STDOUT_FILENO)) return true;
  int tty = ::open("/dev/tty", O_RDWR | O_CLOEXEC | O_NOCTTY);
  if (tty < 0) return false;
  ::close(tty);
  return true;
}

std::unique_ptr<RunScreen> MakeTerminalScreen(RunRecords& run, Console& console, Clock& clock, Random& random,
                                              Memory& memory) {
  if (!TerminalAvailable()) return nullptr;
  if (std::string problem = NcursesDisplay::TerminalProblem(); !problem.empty()) {
    console.WriteLine(problem + "; picking at random");
    return nullptr;
  }
  return std::make_unique<TerminalScreen>(run, console, clock, random, memory);
}

}  // namespace wrf
