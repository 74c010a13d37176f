// The one assembly of the interactive program: its devices and the run's records in, the whole screen side out.
#pragma once

#include <memory>
#include <string>

#include "exec/run_program.h"
#include "platform/audio.h"
#include "platform/clock.h"
#include "platform/console.h"
#include "platform/crt.h"
#include "platform/display.h"
#include "platform/keyboard.h"
#include "platform/memory.h"
#include "platform/mouse.h"
#include "platform/random.h"
#include "platform/video.h"
#include "selector/program_commands.h"
#include "selector/selector.h"
#include "sound/tune_player.h"
#include "sound/voice_player.h"
#include "textui/dialogs.h"
#include "textui/line_input.h"
#include "textui/mouse_services.h"
#include "textui/toolkit.h"
#include "textui/window_stack.h"
#include "textui/windowed_ui.h"
#include "wrenfld/run_flow.h"

namespace wrf {

// What the program is built from: the terminal's devices in a real run,
// headless or pseudo-terminal ones in tests.
struct ProgramDevices {
  ToolkitDevices screen;  // what the window toolkit draws and reads through
  AudioSink& audio;       // the speaker and the sound card
};

// The interactive program over one run's records: the console unit with the
// terminal's bell, the window stack, the line editor, the mouse services, the
// screen services with the events' sounds, the windowed Ui and the selector
// with every hook.
class InteractiveProgram : public RunScreen {
 public:
  InteractiveProgram(const ProgramDevices& devices, RunRecords& run);
  InteractiveProgram(const InteractiveProgram&) = delete;
  InteractiveProgram& operator=(const InteractiveProgram&) = delete;

  Ui& ui() override { return toolkit_.ui; }
  void StartupScreen(const RunRecords& run) override;
  bool shown() const override { return toolkit_.dialogs.devices().display.active(); }
  void PasswordPrompt(const std::string& password) override;
  SelectorOutcome RunSelector(RunRecords& run) override;
  void WhenListShown(std::function<void()> work) override { listShown_ = std::move(work); }
  void RestoreScreen() override;
  Console& console() override { return toolkit_.crt; }

  // The parts, for the rigs and probes that drive one of them directly.
  Crt& crt() { return toolkit_.crt; }
  WindowStack& windows() { return toolkit_.windows; }
  LineEditor& editor() { return toolkit_.editor; }
  MouseServices& mouse() { return toolkit_.mouse; }
  Dialogs& dialogs() { return toolkit_.dialogs; }
  SelectorHooks& hooks() { return hooks_; }
  SelectorMemory& selectorMemory() { return selectorMemory_; }

 private:
  void SetUpHooks(RunRecords& run);
  ProgramCommandServices ProgramCommands();

  Toolkit toolkit_;
  SelectorHooks hooks_;
  SelectorMemory selectorMemory_;
  std::function<void()> listShown_;  // for the next selector only
  SoundDevices sound_;
  VoicePlayer voice_;
  ProgramRunner programs_;  // the command interpreter, found once a run
};

}  // namespace wrf
