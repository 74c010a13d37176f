// The interactive program on the user's terminal: the terminal's devices handed to the one assembly.
#include "wrenfld/terminal_screen.h"

#include <fcntl.h>
#include <unistd.h>

#include "platform/audio_helper.h"
#include "platform/display_ncurses.h"
#include "platform/environment.h"
#include "platform/terminal_keyboard.h"
#include "platform/terminal_mouse.h"
#include "wrenfld/interactive_program.h"

namespace wrf {
namespace {

// Every screen of wrenfld keeps row 2 for the background: the top bar is row
// 1 and the highest window starts on row 3. A 24-row terminal goes without it.
constexpr int kSpareRow = 2;

// The terminal's devices, made before the program that uses them and outliving it.
struct TerminalDevices {
  explicit TerminalDevices(StandIns& standIns)
      : display{video, standIns, kSpareRow}, mouse{display}, keyboard{display, standIns, &mouse} {}

  Video video;
  NcursesDisplay display;
  TerminalMouse mouse;
  TerminalKeyboard keyboard;
  std::unique_ptr<AudioSink> audio = MakeSystemAudio(EnvironmentVariable("WRFSOUND"));  // "off": silence
};

class TerminalScreen : public RunScreen {
 public:
  TerminalScreen(RunRecords& run, Console& console, Clock& clock, Random& random, Memory& memory)
      : devices_(run.state.standIns),
        program_({{devices_.video, devices_.display, devices_.keyboard, devices_.mouse, console, clock, random, memory},
                  *devices_.audio},
                 run) {}

  Ui& ui() override { return program_.ui(); }
  void StartupScreen(const RunRecords& run) override { program_.StartupScreen(run); }
  bool shown() const override { return program_.shown(); }
  void PasswordPrompt(const std::string& password) override { program_.PasswordPrompt(password); }
  SelectorOutcome RunSelector(RunRecords& run) override { return program_.RunSelector(run); }
  void WhenListShown(std::function<void()> work) override { program_.WhenListShown(std::move(work)); }
  void RestoreScreen() override { program_.RestoreScreen(); }
  Console& console() override { return program_.console(); }

 private:
  TerminalDevices devices_;
  InteractiveProgram program_;
};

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
