// The one assembly of the interactive program: its devices and the run's records in, the whole screen side out.
#include "wrenfld/interactive_program.h"

#include "steps/echo_keywords.h"
#include "steps/usage_counters.h"
#include "sound/event_sounds.h"
#include "selector/hangman.h"
#include "wrenfld/password_prompt.h"
#include "wrenfld/startup_screen.h"

namespace wrf {
namespace {
constexpr std::uint8_t kFieldForeground = kWhite;
constexpr std::uint8_t kFieldBackground = kMagenta;

// The line editor as wrenfld edits: Esc and Enter end an edit, insert mode,
// white on magenta, the empty part of a field filled with INPUTCHAR.
void SetUpWrenfldEditor(LineEditor& editor, const Settings& settings) {
  editor.InitLineInput();
  LineInputSettings& field = editor.settings();
  field.insertMode = true;
  field.foreground = kFieldForeground;
  field.background = kFieldBackground;
  field.inputChar = static_cast<unsigned char>(settings.inputChar);
}

}  // namespace

InteractiveProgram::InteractiveProgram(const ProgramDevices& devices, RunRecords& run)
    : crt_(devices.video, devices.console),
      windows_(devices.video, crt_, devices.memory, devices.display),
      editor_(crt_, devices.video, devices.keyboard, devices.display),
      mouse_(devices.mouse),
      dialogs_({devices.video, crt_, windows_, devices.display, devices.keyboard, mouse_, devices.clock, devices.random,
                devices.memory},
               run.settings, run.options),
      ui_(dialogs_, editor_),
      sound_{devices.audio, devices.clock, devices.keyboard},
      voice_(devices.audio, devices.memory, run.settings) {
  // Every bell on the full screen (the window stack's errors, a wrong password) is the terminal's,
  // with sound or without: a tone besides would ring twice.
  crt_.SetBell([&display = devices.display] { display.Beep(); });
  // The card that SOUNDBLASTER names is set up once the settings are read.
  if (run.settings.soundBlasterPort != 0) voice_.ResetSoundBlaster(run.settings.soundBlasterPort);
  // The event's window or notice is on the screen while its sound plays.
  dialogs_.SetSoundHook([this, &settings = run.settings](SoundEvent event) {
    dialogs_.Present();
    PlayEventSound(event, settings, voice_, sound_);
  });
  windows_.InitWindowStack();
  SetUpWrenfldEditor(editor_, run.settings);
  SetUpHooks(run);
  dialogs_.SaveScreen();
}

void InteractiveProgram::SetUpHooks(RunRecords& run) {
  hooks_.keywordSearch = [this, &run] {
    return KeywordSearchKey(run.options.messageFile, run.options, run.settings, ui_);
  };
  hooks_.echoIdSearch = [this, &run] { return EchoIdSearchKey(run.options, run.settings, ui_); };
  if (run.settings.countersEnabled)
    hooks_.usageCount = [&settings = run.settings](std::string_view text) { return UsageCount(text, settings); };
  hooks_.runExternalEditor = [this, &settings = run.settings] {
    return RunExternalEditor(ProgramCommands(), settings.taglinesFile);
  };
  hooks_.dosShell = [this] { DosShell(ProgramCommands()); };
  hooks_.hangman = [this, &list = run.list] {
    PointerHidden pointer(mouse_);
    StartHangman(list, dialogs_, sound_);
  };
}

ProgramCommandServices InteractiveProgram::ProgramCommands() {
  return {dialogs_, programs_, [&memory = dialogs_.devices().memory] {
            return ExecEnvironment::OfThisProcess(memory.FreeHeap());
          }};
}

void InteractiveProgram::StartupScreen(const RunRecords& run) { wrf::StartupScreen(dialogs_, run.options, run.settings.consoleBrief); }

void InteractiveProgram::PasswordPrompt(const std::string& password) { wrf::PasswordPrompt(dialogs_, password); }

SelectorOutcome InteractiveProgram::RunSelector(RunRecords& run) {
  SelectorContext context{run.list, run.settings, run.options, run.state, run.info,
                          dialogs_, ui_,          editor_,     selectorMemory_, hooks_};
  return wrf::RunSelector(context);
}

void InteractiveProgram::RestoreScreen() {
  if (mouse_.MousePresent()) mouse_.HideMouse();
  dialogs_.RestoreScreen();
}

}  // namespace wrf
