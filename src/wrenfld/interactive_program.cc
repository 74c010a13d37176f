// The one assembly of the interactive program: its devices and the run's records in, the whole screen side out.
#include "wrenfld/interactive_program.h"

#include "selector/hangman.h"
#include "sound/event_sounds.h"
#include "steps/echo_keywords.h"
#include "steps/usage_counters.h"
#include "wrenfld/password_prompt.h"
#include "wrenfld/startup_screen.h"

namespace wrf {
namespace {
constexpr std::uint8_t kFieldForeground = kWhite;
constexpr std::uint8_t kFieldBackground = kMagenta;

// The line editor as wrenfld edits: Esc and Enter end an edit, insert mode,
// white on magenta, the empty part of a field filled with INPUTCHAR.
void SetUpWrenfldEditor(LineEditor& editor, const Settings& settings) {
  LineInputSettings& field = editor.settings();
  field.insertMode = true;
  field.foreground = kFieldForeground;
  field.background = kFieldBackground;
  field.inputChar = static_cast<unsigned char>(settings.inputChar);
}

}  // namespace

InteractiveProgram::InteractiveProgram(const ProgramDevices& devices, RunRecords& run)
    : toolkit_(devices.screen, run.settings, run.options, run.state.standIns),
      sound_{devices.audio, devices.screen.clock, devices.screen.keyboard},
      voice_(devices.audio, devices.screen.memory, run.settings) {
  // The card that SOUNDBLASTER names is set up once the settings are read.
  if (run.settings.soundBlasterPort != 0) voice_.ResetSoundBlaster(run.settings.soundBlasterPort);
  // The event's window or notice is on the screen while its sound plays.
  toolkit_.dialogs.SetSoundHook([this, &settings = run.settings](SoundEvent event) {
    toolkit_.dialogs.Present();
    PlayEventSound(event, settings, voice_, sound_);
  });
  SetUpWrenfldEditor(toolkit_.editor, run.settings);
  SetUpHooks(run);
  toolkit_.dialogs.SaveScreen();
}

void InteractiveProgram::SetUpHooks(RunRecords& run) {
  hooks_.keywordSearch = [this, &run] {
    return KeywordSearchKey(run.options.messageFile, run.options, run.settings, toolkit_.ui);
  };
  hooks_.echoIdSearch = [this, &run] { return EchoIdSearchKey(run.options, run.settings, toolkit_.ui); };
  if (run.settings.countersEnabled)
    hooks_.usageCount = [&settings = run.settings, &state = run.state](std::string_view text) {
      return UsageCount(text, settings, state.standIns);
    };
  hooks_.runExternalEditor = [this, &settings = run.settings] {
    return RunExternalEditor(ProgramCommands(), settings.taglinesFile);
  };
  hooks_.dosShell = [this] { DosShell(ProgramCommands()); };
  hooks_.hangman = [this, &list = run.list] {
    PointerHidden pointer(toolkit_.mouse);
    StartHangman(list, toolkit_.dialogs, sound_);
  };
}

ProgramCommandServices InteractiveProgram::ProgramCommands() {
  return {toolkit_.dialogs, programs_,
          [&memory = toolkit_.dialogs.devices().memory] { return ExecEnvironment::OfThisProcess(memory.FreeHeap()); }};
}

void InteractiveProgram::StartupScreen(const RunRecords& run) {
  wrf::StartupScreen(toolkit_.dialogs, run.options, run.settings.consoleBrief);
}

void InteractiveProgram::PasswordPrompt(const std::string& password) {
  wrf::PasswordPrompt(toolkit_.dialogs, password);
}

SelectorOutcome InteractiveProgram::RunSelector(RunRecords& run) {
  SelectorContext context{run.list,
                          run.settings,
                          run.options,
                          run.state,
                          run.info,
                          toolkit_.dialogs,
                          toolkit_.ui,
                          toolkit_.editor,
                          selectorMemory_,
                          hooks_,
                          std::exchange(listShown_, {})};
  return wrf::RunSelector(context);
}

void InteractiveProgram::RestoreScreen() {
  if (toolkit_.mouse.MousePresent()) toolkit_.mouse.HideMouse();
  toolkit_.dialogs.RestoreScreen();
}

}  // namespace wrf
