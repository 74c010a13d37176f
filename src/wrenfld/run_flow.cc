// One run of the main program: start, configuration, message preparation, the main loop, the end.
#include "wrenfld/run_flow.h"

#include <algorithm>
#include <optional>

#include "config/pick_history.h"
#include "platform/crash.h"
#include "platform/environment.h"
#include "platform/exit.h"
#include "platform/file_ranges.h"
#include "platform/files.h"
#include "platform/scratch_copy.h"
#include "platform/trace.h"
#include "steps/echo_keywords.h"
#include "steps/macros.h"
#include "steps/message_encoding.h"
#include "steps/message_filter.h"
#include "steps/message_steps.h"
#include "steps/random_choice.h"
#include "steps/reply_charset.h"
#include "steps/script.h"
#include "steps/signature_quote.h"
#include "steps/usage_counters.h"
#include "wrenfld/command_line.h"
#include "wrenfld/console_ui.h"
#include "wrenfld/first_run.h"

namespace wrf {
namespace {

// The trace's line for one step of the run.
void TraceStep(const std::string& what) {
  if (trace::On()) trace::Line("step " + what);
}

// An ASCII-only reply takes the character set of the user's locale.
Charset LocaleCharsetOfEnvironment() {
  return LocaleCharset(EnvironmentVariable("LC_ALL"), EnvironmentVariable("LC_CTYPE"), EnvironmentVariable("LANG"));
}

class WrenfoldRun {
 public:
  WrenfoldRun(const std::vector<std::string>& parameters, RunServices& services)
      : parameters_(parameters),
        services_(services),
        consoleUi_(services.console, run_.options.maintenanceMode, run_.settings.consoleBrief),
        printUi_(errors_, run_.options.maintenanceMode, run_.settings.consoleBrief),
        macros_{run_.settings, run_.options, run_.info, run_.state, services.clock} {}

  [[noreturn]] void Run();
  // The end of every run that does not reach its own end: a tearline block
  // that was cut goes back under the reply before anything else happens.
  void PutReplyBackWhole();

 private:
  Ui& ui() { return screen_ ? screen_->ui() : printing() ? static_cast<Ui&>(printUi_) : consoleUi_; }
  bool quiet() const { return run_.options.quietMode; }
  bool printing() const { return run_.options.print != TaglinePrint::kNone; }

  void ReadSettings();
  [[noreturn]] void CheckSettings();
  void LockMessage();
  void StartDryRun();
  void ShowStartup();
  void NextStep();
  void PrepareMessage();
  void RecheckReply();
  void ChooseAltList();
  void RunStep();
  bool LoadTaglines();
  bool PicksThroughIndex() const;
  const std::string& CacheDirectory();
  void StoreLoad(TaglinesLoad& load);
  void RunSelector();
  void WriteIndexLeftByLoad();
  void WriteChosenTagline();
  void PrintChosenTagline();
  void FreeMemoryLine();
  MacroExpander Expander();
  [[noreturn]] void End();
  [[noreturn]] void EndQuietly();

  const std::vector<std::string>& parameters_;
  RunServices& services_;
  RunRecords run_;
  ConsoleUi consoleUi_;
  StderrConsole errors_{"wrenfld"};
  PrintUi printUi_;      // standard output carries the tagline alone
  MacroSources macros_;  // the built-in macros' values, read from run_ at each expansion
  std::unique_ptr<RunScreen> screen_;
  std::optional<files::ScratchCopy> dryRunCopy_;  // the reply a dry run works on
  files::HeldFile reply_;                         // opened once: every step reaches the reply through it
  files::FileLock messageLock_;                   // held for the whole run
  bool indexedPick_ = false;                      // the list holds only the pick (entry 1) and its Merge entries
  std::optional<std::string> cacheDirectory_;
  std::function<void()> indexLater_;  // the last load's pick index, written once its list is on the screen
};

// Macro expansion and usage counting as the tagline writer needs them.
class RunTaglineWriting : public TaglineWriting {
 public:
  explicit RunTaglineWriting(const MacroSources& sources) : sources_(sources) {}
  std::string ExpandTagline(std::string_view stored) override { return wrf::ExpandTagline(stored, sources_); }
  std::string ExpandMacros(std::string_view text) override { return wrf::ExpandMacros(text, sources_); }
  void CountUsage(std::string_view stored) override {
    wrf::CountUsage(stored, sources_.settings, sources_.state.standIns);
  }

 private:
  const MacroSources& sources_;
};

void WrenfoldRun::Run() {
  if (AsksForSetup(parameters_)) RunSetup(services_.places, services_.console);
  if (AsksForConfigurationCheck(parameters_)) CheckSettings();
  TraceStep("command line");
  ParseCommandLine(parameters_, run_.options, run_.settings, services_.console);
  ReadSettings();
  LockMessage();
  if (run_.options.skipTagged && !run_.options.importMode && run_.settings.checkTaglines &&
      MessageHasTagline(run_.options.messageFile, run_.settings, run_.state.standIns))
    EndQuietly();
  if (run_.settings.dryRun) StartDryRun();
  if (!quiet() && services_.makeScreen) screen_ = services_.makeScreen(run_);
  try {
    ShowStartup();
    TraceStep("prepare message " + run_.options.messageFile);
    PrepareMessage();
    ui().ResetIdle();
    while (run_.state.runAgain) {
      NextStep();
      RunStep();
    }
  } catch (const UserLeaves&) {
    // Esc where the selector could not be seen: as Esc in the selector, no tagline.
    PutReplyBackWhole();
  }
  End();
}

void WrenfoldRun::PutReplyBackWhole() {
  if (!run_.state.tearlineFile.empty()) RestoreTearline(run_.options.messageFile, run_.state, ui());
}

void WrenfoldRun::ReadSettings() {
  TraceStep("configuration");
  ConfigurationServices config{ui(), services_.random, services_.memory, services_.places, run_.state.standIns};
  files::HeldFile configuration;  // looked up and opened once, however often the reading names it
  configuration.Hold(LocateConfiguration(kConfigurationFileName, services_.places));
  const std::vector<std::string> problems =
      ReadConfiguration(kConfigurationFileName, run_.options, run_.settings, config, true);
  // Said once, not line by line: the run goes on as the lines let it.
  if (const std::size_t silent = SilentProblems(problems); silent > 0)
    services_.console.Diagnostic(std::to_string(silent) + " problems in " +
                                 LocateConfiguration(kConfigurationFileName, services_.places) +
                                 ": wrenfld --check-config lists them");
  run_.settings.moreMessageColumn = 73 - static_cast<int>(run_.settings.moreMessage.size());
  ParseCommandLine(parameters_, run_.options, run_.settings, services_.console);
}

// --check-config: the configuration read as a run reads it, and each line that
// a run ignores, or that names what is not there, printed where it stands.
void WrenfoldRun::CheckSettings() {
  ConfigurationServices config{consoleUi_, services_.random, services_.memory, services_.places, run_.state.standIns};
  const std::vector<std::string> problems =
      ReadConfiguration(kConfigurationFileName, run_.options, run_.settings, config, true);
  for (const std::string& line : problems) services_.console.WriteLine(line);
  SwitchOffCrashReport();
  EndProgram(problems.empty() ? kExitDone : kExitAborted);
}

// The run goes on with a copy of the reply in a directory of its own, which goes
// when the run ends; the counters and the last picks are read but not written.
void WrenfoldRun::StartDryRun() {
  std::string& message = run_.options.messageFile;
  if (files::IsNullDevice(message)) return;
  if (auto copy = files::ScratchCopy::Of(message)) dryRunCopy_.emplace(std::move(*copy));
  if (!dryRunCopy_) {
    ui().ErrorBox("Cannot write temportal file TEMP.WRF !");
    ui().FatalExit();
  }
  message = dryRunCopy_->path();
}

// One run at a time on a message: a second one waits, and then reads what the first one wrote.
void WrenfoldRun::LockMessage() {
  const std::string& message = run_.options.messageFile;
  if (files::IsNullDevice(message)) return;
  reply_.Hold(message);
  messageLock_.Acquire(message,
                       [&] { services_.console.WriteLine("Waiting for another run on " + message + " to finish..."); });
}

void WrenfoldRun::ShowStartup() {
  TraceStep(screen_ ? "start-up screen" : "start-up lines");
  if (printing()) return;
  if (!screen_) {
    if (!run_.settings.consoleBrief) WriteBannerBlock(services_.console);
    return;
  }
  screen_->StartupScreen(run_);
  if (!screen_->shown()) {
    // The terminal would not take the full screen: go on as a run without one.
    services_.console.Diagnostic("the terminal cannot show the screen; picking at random");
    screen_.reset();
    return;
  }
  ui().HideCursor();
  screen_->PasswordPrompt(run_.settings.password);
}

void WrenfoldRun::PrepareMessage() {
  const RunOptions& options = run_.options;
  const std::string& message = options.messageFile;
  RecheckReply();
  // A FIFO, a device or a directory is no message: refused before anything reads it.
  const bool usable = files::IsNullDevice(message) || files::IsRegularFile(message);
  if (options.importMode ? files::Exists(message) && !usable : !usable) {
    ui().ErrorBox("Cannot open message file, " + message);
    ui().FatalExit();
  }
  if (!files::IsNullDevice(message)) RecoverTearline(message, run_.state, ui());
  // A reply without a line end yet gets this system's, unless the user asked for DOS ones.
  run_.state.messageLineEnd =
      files::DetectLineEnd(message, run_.settings.replyCrLf ? files::LineEnd::kCrLf : files::LineEnd::kLf);
  run_.state.replyCharset = FindReplyCharset(message, run_.settings.replyCharset, LocaleCharsetOfEnvironment());
  NextStep();
  if (!options.importMode && CheckAbortMarker(message)) ui().FatalExit();
  NextStep();
  if (SignatureFileMissing(run_.settings)) AskForSignatureFile(run_.settings, ui());
  NextStep();
  if (files::Exists(message) && options.deleteOldTagline)
    DeleteOldTagline(message, run_.settings, run_.state.standIns, ui());
  NextStep();
  ExpandTextMacros(message, run_.settings, options, run_.state, ui());
  NextStep();
  if (options.randomAltList) ChooseAltList();
  if (options.echoCheck) SelectByEchoId(options, run_.settings, ui());
  NextStep();
  if (options.suggestByKeywords) SuggestByKeywords(message, options, run_.settings, ui());
  NextStep();
  if (!options.scriptFile.empty()) {
    Console& console = screen_ ? screen_->console() : services_.console;  // where BEEP rings
    ScriptContext script{run_.settings, options, run_.info, ui(), services_.clock, console, run_.state.standIns};
    script.fileNameRule = [this](std::string_view written) {
      return ConfigFileName(written, run_.settings.configDirectory, services_.places.environment);
    };
    RunScript(options.scriptFile, script);
  }
  if (!options.importMode) {
    NextStep();
    InsertQuoteHeader(message, run_.settings, options, run_.info, run_.state, Expander(), ui());
    ReportUnwritable(run_.state, ui());
    NextStep();
    if (run_.settings.encodingEnabled) EncodeMarkedFiles(message, ui());
  }
}

// While the screen is up the user may change the reply with other programs
// (the shell of Alt-D, another window): the next steps must read the file that
// stands at its name then. A quiet run waits for nobody, and looks only once.
void WrenfoldRun::RecheckReply() {
  if (screen_) reply_.Recheck();
}

// Before each step of the message's preparation: a signal that has come skips
// this step and every later one, and the run ends with the reply as the last
// finished step left it.
void WrenfoldRun::NextStep() {
  CheckEndSignal();
  RecheckReply();
}

MacroExpander WrenfoldRun::Expander() {
  return [this](std::string_view text) { return ExpandMacros(text, macros_); };
}

void WrenfoldRun::ChooseAltList() {
  const auto& slots = run_.settings.altLists;
  if (std::all_of(slots.begin(), slots.end(), [](const std::string& slot) { return slot.empty(); })) {
    ui().ErrorBox("No Alternate lists were declared!");
    return;
  }
  if (!run_.settings.randomFair) {
    for (;;) {
      const std::string& slot = slots[services_.random.Below(10)];
      if (!slot.empty()) {
        run_.settings.taglinesFile = slot;
        return;
      }
    }
  }
  std::vector<std::string> declared;
  std::copy_if(slots.begin(), slots.end(), std::back_inserter(declared),
               [](const std::string& s) { return !s.empty(); });
  run_.settings.taglinesFile = declared[PickName(declared, PickKind::kAltList, run_.settings, services_.random)];
}

void WrenfoldRun::FreeMemoryLine() {
  if (quiet()) ui().QuietLine("Free mem: " + std::to_string(services_.memory.FreeHeap()) + " bytes.");
}

// A pick at random without the selector, from a file chosen by the command
// line or the echo rules, needs one entry, not the list.
bool WrenfoldRun::PicksThroughIndex() const {
  const RunOptions& options = run_.options;
  return !screen_ && !options.importMode && !options.maintenanceMode && !options.randomAltList &&
         !options.suggestByKeywords;
}

const std::string& WrenfoldRun::CacheDirectory() {
  if (!cacheDirectory_) cacheDirectory_ = files::UserCacheDirectory("wrenfold");
  return *cacheDirectory_;
}

// Loads the taglines file; false when this pass ends because it could not be loaded.
bool WrenfoldRun::LoadTaglines() {
  Settings& settings = run_.settings;
  RunState& state = run_.state;
  TraceStep("load taglines " + settings.taglinesFile);
  FreeMemoryLine();
  files::HeldFile taglines;  // looked up and opened once, by the index and the load alike
  taglines.Hold(settings.taglinesFile);
  QuietLoad quiet;
  if (PicksThroughIndex())
    quiet = LoadForQuietPick(settings.taglinesFile, settings, ui(), services_.memory, run_.state.standIns,
                             services_.random, CacheDirectory());
  else
    quiet.load = ReadTaglines(settings.taglinesFile, ui(), services_.memory, run_.state.standIns, settings.charset,
                              CacheDirectory(), screen_ ? &indexLater_ : nullptr);
  indexedPick_ = quiet.picked;
  if (indexedPick_) TraceStep("picked through the index");
  TaglinesLoad& load = quiet.load;
  StoreLoad(load);
  FreeMemoryLine();
  if (state.loadError != 0 && state.loadError != kLoadOutOfMemory) {
    ui().ErrorBox(load.errorText);
    state.loadError = 0;
    ReenterTaglinesFile(settings, ui());
    state.runAgain = !settings.taglinesFile.empty();
    if (!state.runAgain) ui().FatalExit();
    return false;
  }
  if (state.loadError == kLoadOutOfMemory) {
    ui().ErrorBox(load.errorText);
    state.loadError = 0;
  }
  OfferDuplicateFix(settings, run_.list, state, ui());
  if (state.loadError != 0) {
    ui().ErrorBox("Error updating " + settings.taglinesFile);
    state.loadError = 0;
  }
  return true;
}

// A load without a file name leaves the list and the duplicates flag as they were.
void WrenfoldRun::StoreLoad(TaglinesLoad& load) {
  RunState& state = run_.state;
  state.loadError = load.loadError;
  if (load.loadError == kLoadNoFileName) return;
  run_.list = std::move(load.list);
  state.duplicatesFound = load.duplicatesFound;
  state.taglinesStamp = load.stamp;
}

void WrenfoldRun::RunSelector() {
  TraceStep("selector");
  SelectorOutcome outcome;
  if (run_.settings.taglinesFile == kQuitTaglinesFile)
    outcome = SelectorOutcome::Left();
  else if (screen_) {
    screen_->WhenListShown([this] { WriteIndexLeftByLoad(); });
    outcome = screen_->RunSelector(run_);  // with /R the selector shows itself briefly and picks
  } else if (indexedPick_)
    outcome = SelectorOutcome::Chosen(1);
  else
    outcome = SelectorOutcome::Chosen(ChooseAtRandom(run_.list, run_.settings, ui(), services_.random));
  run_.state.chosenIndex = outcome.chosenIndex;
  run_.state.runAgain = outcome.kind == SelectorOutcome::Kind::kLoadAgain;
  TraceStep("selector chose " + std::to_string(outcome.chosenIndex) +
            (run_.state.runAgain ? ", load another file" : ""));
}

void WrenfoldRun::WriteIndexLeftByLoad() {
  if (indexLater_) std::exchange(indexLater_, {})();
}

void WrenfoldRun::RunStep() {
  RunState& state = run_.state;
  const RunOptions& options = run_.options;
  const Settings& settings = run_.settings;
  state.runAgain = false;
  if (settings.taglinesFile != kQuitTaglinesFile && !LoadTaglines()) return;

  if (!options.importMode && settings.checkTaglines &&
      MessageHasTagline(options.messageFile, settings, run_.state.standIns)) {
    ui().ErrorBox("Tagline was already detected. Skipping.");
    state.chosenIndex = 0;
    state.runAgain = false;
  } else {
    RunSelector();
  }
  WriteIndexLeftByLoad();  // when no list was shown
  NextStep();
  if (!state.runAgain && !options.importMode && (settings.hebrewFilter || state.messageStatus != 0)) {
    TraceStep("filter message");
    FilterMessage(options.messageFile, options, state, settings, {services_.random, services_.console, ui()});
  }
  NextStep();
  if (state.chosenIndex == 0) return;
  if (printing())
    PrintChosenTagline();
  else
    WriteChosenTagline();
}

// The block as WriteTagline puts it under a reply, in the locale's set, on standard output.
void WrenfoldRun::PrintChosenTagline() {
  RunState& state = run_.state;
  TraceStep("print tagline " + std::to_string(state.chosenIndex));
  state.replyCharset = LocaleCharsetOfEnvironment();
  RunTaglineWriting writing(macros_);
  writing.CountUsage(TaglineText(run_.list, state.chosenIndex));
  const TaglineBlock block = ChosenTaglineBlock(run_.list, run_.settings, state, writing);
  const bool whole = run_.options.print == TaglinePrint::kBlock;
  std::string text;
  for (const std::string& line : block.taglineLines) text += (whole ? std::string(kTaglinePrefix) : "") + line + "\n";
  if (whole) text += block.customLine + "\n";
  services_.console.Write(text);
  if (state.unwritable > 0) errors_.Diagnostic(UnwritableNotice(state.unwritable, state.replyCharset));
  state.unwritable = 0;
}

void WrenfoldRun::WriteChosenTagline() {
  const RunOptions& options = run_.options;
  const Settings& settings = run_.settings;
  bool tearline = (settings.checkTearline || settings.signatureDashes) && !options.importMode;
  TraceStep("write tagline " + std::to_string(run_.state.chosenIndex));
  if (tearline) CutTearline(options.messageFile, settings, run_.state, ui());
  try {
    NextStep();
    WriteSignature(options.messageFile, run_.settings, options, run_.state, Expander(), ui());
    NextStep();
    RunTaglineWriting writing(macros_);
    WriteTagline(options.messageFile, run_.list, run_.settings, options, run_.state, writing, ui());
  } catch (...) {
    // The message keeps its tearline block whatever failed or ended the run after the cut.
    RestoreTearline(options.messageFile, run_.state, ui());
    throw;
  }
  if (tearline) RestoreTearline(options.messageFile, run_.state, ui());
  ReportUnwritable(run_.state, ui());
}

// Nothing was shown and nothing changed: no end line either.
void WrenfoldRun::EndQuietly() {
  SwitchOffCrashReport();
  EndProgram(kExitDone);
}

void WrenfoldRun::End() {
  NextStep();
  TraceStep("end");
  if (screen_) screen_->RestoreScreen();
  if (!printing() && !run_.settings.consoleBrief)
    services_.console.WriteLine(run_.options.maintenanceMode ? "Maintenance ended." : "Done.");
  if (dryRunCopy_) services_.console.Write(dryRunCopy_->Bytes());
  SwitchOffCrashReport();
  EndProgram(kExitDone);
}

}  // namespace

void RunWrenfold(const std::vector<std::string>& parameters, RunServices& services) {
  WrenfoldRun run(parameters, services);
  try {
    run.Run();
  } catch (...) {
    run.PutReplyBackWhole();  // then the crash path or the orderly end gives the terminal back
    throw;
  }
}

}  // namespace wrf
