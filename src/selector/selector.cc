// The selector: the full-screen list of taglines, its keys and mouse, and the ways it hands a choice back.
#include "selector/selector.h"

#include <algorithm>
#include <array>

#include "steps/random_choice.h"
#include "text/key_codes.h"
#include "selector/file_prompts.h"
#include "selector/help_window.h"
#include "selector/list_commands.h"
#include "selector/list_position.h"
#include "selector/selector_screen.h"

namespace wrf {
namespace {

// Keys after which the current tagline's kept text is put back before the
// action and taken afresh after it: the moves, and the commands that move.
constexpr std::array<unsigned char, 11> kKeptTextCodes = {
    keys::kAltQ,  keys::kAltR, keys::kAltT,  keys::kAltF,  keys::kHome,      keys::kUp,
    keys::kPageUp, keys::kEnd,  keys::kDown, keys::kPageDown, keys::kAltEquals};

// A notch of the mouse wheel moves the highlight as this many Up or Down keys.
constexpr int kWheelLines = 3;

// The ten alternate lists: Alt-1 is slot 1, Alt-0 slot 10.
constexpr int AltListSlot(unsigned char key) { return key - keys::kAlt1 + 1; }
// Transform numbers in key order: Alt-F1 to Alt-F10, then Ctrl-F1 to Ctrl-F7.
constexpr int TransformNumber(unsigned char key) {
  if (key >= keys::kAltF1 && key <= keys::kAltF10) return key - keys::kAltF1 + 1;
  if (key >= keys::kCtrlF1 && key <= keys::kCtrlF7) return key - keys::kCtrlF1 + 11;
  return 0;
}

constexpr unsigned kArrowRepeatMilliseconds = 20;

enum class Outcome { kStay, kReturn };

struct Input {
  enum class Kind { kNone, kListClick, kCharacter, kExtended, kScrollBar } kind = Kind::kNone;
  unsigned char value = 0;  // the character or the extended code
  int cell = 0;             // the scroll-bar cell

  static constexpr Input Character(unsigned char c) { return {Kind::kCharacter, c, 0}; }
  static constexpr Input Extended(unsigned char c) { return {Kind::kExtended, c, 0}; }
};

// Where the left button acts, in the order the places are tried.
struct MouseRule {
  int left, top, right, bottom;  // right 0: to the end of the shown file name
  Input input;
};
constexpr std::array<MouseRule, 9> kMouseRules = {{
    {kTearlineColumn, kStatusRow, 79, kStatusRow, Input::Extended(keys::kF5)},
    {kCloseBoxColumn, kCloseBoxRow, kCloseBoxColumn, kCloseBoxRow, Input::Character(keys::kEscape)},
    {2, kScrollTop, 2, kScrollTop + kScrollCells - 1, Input::Character(keys::kTab)},
    {kScrollColumn, kScrollTop, kScrollColumn, kScrollTop + kScrollCells - 1, {Input::Kind::kScrollBar, 0, 0}},
    {kFileNameColumn, kStatusRow, 0, kStatusRow, Input::Extended(keys::kAltL)},
    {1, kStatusRow, 7, kStatusRow, Input::Extended(keys::kF1)},
    {kStatusLabelColumn, kStatusLabelRow, 80, kStatusLabelRow, Input::Extended(keys::kF4)},
    {kScrollColumn, kUpArrowRow, kScrollColumn, kUpArrowRow, Input::Extended(keys::kUp)},
    {kScrollColumn, kDownArrowRow, kScrollColumn, kDownArrowRow, Input::Extended(keys::kDown)},
}};
constexpr int kLeftButton = 1, kRightButton = 2;

class Selector {
 public:
  explicit Selector(SelectorContext& context)
      : c_(context),
        devices_(context.dialogs.devices()),
        commands_{context.list, context.settings, context.state, context.ui, devices_.memory} {}

  SelectorOutcome Run();
  // True when one of the key tables below has a handler for `key`.
  static bool Handles(const DosKey& key);

 private:
  int count() const { return static_cast<int>(c_.list.count()); }
  std::string TextOf(int index) const { return TaglineText(c_.list, static_cast<std::size_t>(index)); }
  TaglineKind KindOf(int index) const { return TaglineKindAt(c_.list, static_cast<std::size_t>(index)); }
  void PutBackKeptText();
  void KeepText() { keptText_ = TextOf(at_.current); }
  void Redraw();

  Input MouseInput(int buttons);
  Input KeyInput();
  Outcome Handle(const Input& input);
  Outcome Character(unsigned char c);
  Outcome Extended(unsigned char key);
  Outcome Dispatch(unsigned char key);
  void AfterClick(const Input& input);

  // The key tables: characters, the moves, the commands, and the runs of
  // extended codes that share one handler.
  struct CharacterKey {
    unsigned char key;
    Outcome (Selector::*action)();
  };
  struct MoveKey {
    unsigned char key;
    void (*move)(ListPosition&, int);
  };
  struct CommandKey {
    unsigned char key;
    Outcome (Selector::*action)();
  };
  struct KeyRun {
    unsigned char first, last;
    Outcome (Selector::*action)(unsigned char key);
  };
  static const CharacterKey kCharacterKeys[];
  static const MoveKey kMoveKeys[];
  static const CommandKey kCommandKeys[];
  static const KeyRun kKeyRuns[];

  // The ways out.
  Outcome Choose(int index);
  Outcome SwitchTo(const std::string& fileName);
  // Another taglines file (or the same one changed) is to be loaded; a
  // tagline added before with F9 is not the choice.
  Outcome LoadAgain();
  Outcome Leave();

  // Keys with an action of their own.
  Outcome Expand();
  Outcome Enter();
  Outcome AltList(unsigned char key);
  Outcome Transform(unsigned char key);
  Outcome Wheel(unsigned char key);
  Outcome Help();
  Outcome Save();
  Outcome Keep();
  Outcome NextMessageStatus();
  Outcome ToggleTearline();
  Outcome Keywords();
  Outcome EchoIds();
  Outcome RandomChoice();
  Outcome ExternalEditor();
  Outcome Add();
  Outcome DosShell();
  Outcome Edit();
  Outcome Find();
  Outcome FindNext();
  Outcome Hangman();
  Outcome LoadFile();
  Outcome NewFile();
  Outcome RandomWithConfirmation();
  Outcome SignatureFile();
  Outcome Sort();
  Outcome MarkBlock();
  Outcome ClearMarks();
  Outcome Exit();
  Outcome Zinger();
  Outcome Delete();
  Outcome Nothing() { return Outcome::kStay; }
  Outcome AfterFind(int found);

  SelectorContext& c_;
  const DialogDevices& devices_;
  ListCommandContext commands_;
  ListPosition at_;
  std::string keptText_;
  bool redraw_ = false;
  SelectorOutcome outcome_;
};

const Selector::CharacterKey Selector::kCharacterKeys[] = {
    {keys::kTab, &Selector::Expand},
    {keys::kEscape, &Selector::Leave},
    {keys::kEnter, &Selector::Enter},
};

const Selector::MoveKey Selector::kMoveKeys[] = {
    {keys::kUp, MoveUp},         {keys::kDown, MoveDown}, {keys::kPageUp, MovePageUp},
    {keys::kPageDown, MovePageDown}, {keys::kHome, MoveHome}, {keys::kEnd, MoveEnd},
};

const Selector::CommandKey Selector::kCommandKeys[] = {
    {keys::kDelete, &Selector::Delete},
    {keys::kF1, &Selector::Help},
    {keys::kF2, &Selector::Save},
    {keys::kF3, &Selector::Keep},
    {keys::kF4, &Selector::NextMessageStatus},
    {keys::kF5, &Selector::ToggleTearline},
    {keys::kF6, &Selector::Keywords},
    {keys::kF7, &Selector::EchoIds},
    {keys::kF8, &Selector::RandomChoice},
    {keys::kF9, &Selector::ExternalEditor},
    {keys::kF10, &Selector::Add},
    {keys::kAltD, &Selector::DosShell},
    {keys::kAltE, &Selector::Edit},
    {keys::kAltF, &Selector::Find},
    {keys::kAltG, &Selector::Hangman},
    {keys::kAltL, &Selector::LoadFile},
    {keys::kAltN, &Selector::NewFile},
    {keys::kAltQ, &Selector::FindNext},
    {keys::kAltR, &Selector::RandomWithConfirmation},
    {keys::kAltS, &Selector::SignatureFile},
    {keys::kAltT, &Selector::Sort},
    {keys::kAltU, &Selector::MarkBlock},
    {keys::kAltY, &Selector::ClearMarks},
    {keys::kAltX, &Selector::Exit},
    {keys::kAltZ, &Selector::Zinger},
    // Its work is the kept text put back before it.
    {keys::kAltEquals, &Selector::Nothing},
};

const Selector::KeyRun Selector::kKeyRuns[] = {
    {keys::kAlt1, keys::kAlt0, &Selector::AltList},
    {keys::kAltF1, keys::kAltF10, &Selector::Transform},
    {keys::kCtrlF1, keys::kCtrlF7, &Selector::Transform},
    {keys::kWheelUp, keys::kWheelDown, &Selector::Wheel},
};

bool Selector::Handles(const DosKey& key) {
  if (key.character != 0)
    return std::any_of(std::begin(kCharacterKeys), std::end(kCharacterKeys),
                       [&](const CharacterKey& k) { return k.key == key.character; });
  const unsigned char code = key.scan;
  return std::any_of(std::begin(kMoveKeys), std::end(kMoveKeys), [&](const MoveKey& k) { return k.key == code; }) ||
         std::any_of(std::begin(kCommandKeys), std::end(kCommandKeys),
                     [&](const CommandKey& k) { return k.key == code; }) ||
         std::any_of(std::begin(kKeyRuns), std::end(kKeyRuns),
                     [&](const KeyRun& run) { return code >= run.first && code <= run.last; });
}

SelectorOutcome Selector::Run() {
  if (c_.settings.taglinesFile == kQuitTaglinesFile) return SelectorOutcome::Left();
  at_ = ListPosition{};
  OpenSelectorWindow(c_.dialogs, c_.settings);
  Redraw();
  KeepText();
  // A random run reads no key, so nothing else would show the window.
  if (c_.options.autoRandom) c_.dialogs.Present();

  for (;;) {
    c_.dialogs.IdleTick();
    const bool autoRandom = c_.options.autoRandom;
    const int buttons = autoRandom ? 0 : devices_.mouse.MouseButtons();
    Input input = autoRandom ? Input::Extended(keys::kF8) : MouseInput(buttons);
    bool keyWaiting = false;
    if (input.kind == Input::Kind::kNone && !autoRandom) {
      keyWaiting = devices_.keyboard.KeyPressed();
      if (keyWaiting) input = KeyInput();
    }
    if (buttons != 0 || keyWaiting) c_.dialogs.ResetIdle();
    if (Handle(input) == Outcome::kReturn) return outcome_;
    if (redraw_) {
      Redraw();
      redraw_ = false;
    }
    if (buttons != 0) AfterClick(input);
  }
}

void Selector::PutBackKeptText() {
  if (at_.current >= 1 && at_.current <= count()) c_.list.SetText(static_cast<std::size_t>(at_.current), keptText_);
}

void Selector::Redraw() {
  Dialogs& dialogs = c_.dialogs;
  SelectorView view{c_.list, c_.settings, c_.options, c_.state, c_.memory.marks};
  DrawSelectorStatus(dialogs, view, ThumbCell(at_, count()));
  DrawStatusLabel(dialogs, view);
  DrawTaglineList(dialogs, view, at_.top);
  DrawHighlightedTagline(dialogs, view, at_.current, at_.row);
  dialogs.HideCursor();
}

Input Selector::MouseInput(int buttons) {
  if (buttons == kRightButton) return Input::Extended(keys::kF1);
  if (buttons != kLeftButton) return {};
  MouseServices& mouse = devices_.mouse;
  for (const MouseRule& rule : kMouseRules) {
    int right = rule.right != 0 ? rule.right
                                : kFileNameColumn - 1 + static_cast<int>(ShownFileName(c_.settings.taglinesFile).size());
    if (!mouse.MouseInArea(rule.left, rule.top, right, rule.bottom)) continue;
    Input input = rule.input;
    if (input.kind == Input::Kind::kScrollBar) input.cell = mouse.MouseY() / 8 + 1 - kScrollTop;
    return input;
  }
  if (!mouse.MouseInArea(kListLeft, kListTop, kListRight, kListTop + kListLines - 1)) return {};
  // The tagline left behind keeps whatever was done to it.
  bool onCurrent = ClickListLine(at_, count(), mouse.MouseY() / 8 + 1 - (kListTop - 1));
  redraw_ = true;
  KeepText();
  return onCurrent ? Input::Character(keys::kEnter) : Input{Input::Kind::kListClick, 0, 0};
}

Input Selector::KeyInput() {
  unsigned char key = devices_.keyboard.ReadKey();
  if (key != 0) return Input::Character(key);
  return Input::Extended(devices_.keyboard.ReadKey());
}

Outcome Selector::Handle(const Input& input) {
  switch (input.kind) {
    case Input::Kind::kCharacter:
      return Character(input.value);
    case Input::Kind::kExtended:
      return Extended(input.value);
    case Input::Kind::kScrollBar:
      PutBackKeptText();
      ScrollBarJump(at_, count(), input.cell);
      KeepText();
      KeepRowOnList(at_);
      redraw_ = true;
      return Outcome::kStay;
    default:
      return Outcome::kStay;
  }
}

Outcome Selector::Character(unsigned char c) {
  for (const CharacterKey& key : kCharacterKeys)
    if (key.key == c) return (this->*key.action)();
  return Outcome::kStay;
}

Outcome Selector::Expand() {
  MacroSources macros{c_.settings, c_.options, c_.message, c_.state, devices_.clock};
  ShowExpandWindow(c_.dialogs, c_.list, at_.current, macros, c_.hooks.usageCount);
  return Outcome::kStay;
}

Outcome Selector::Enter() {
  switch (KindOf(at_.current)) {
    case TaglineKind::kNormal:
      return Choose(at_.current);
    case TaglineKind::kAltList:
      return SwitchTo(TextOf(at_.current));
    case TaglineKind::kComment:
    case TaglineKind::kMerge:
      c_.ui.PlayEventSound(SoundEvent::kComment);
      break;
    default:
      break;
  }
  return Outcome::kStay;
}

Outcome Selector::Extended(unsigned char key) {
  const bool keeps = std::find(kKeptTextCodes.begin(), kKeptTextCodes.end(), key) != kKeptTextCodes.end();
  if (keeps) PutBackKeptText();
  if (Dispatch(key) == Outcome::kReturn) return Outcome::kReturn;
  if (keeps) KeepText();
  KeepRowOnList(at_);
  redraw_ = true;
  return Outcome::kStay;
}

Outcome Selector::Dispatch(unsigned char key) {
  for (const MoveKey& move : kMoveKeys) {
    if (move.key != key) continue;
    move.move(at_, count());
    return Outcome::kStay;
  }
  for (const CommandKey& command : kCommandKeys)
    if (command.key == key) return (this->*command.action)();
  for (const KeyRun& run : kKeyRuns)
    if (key >= run.first && key <= run.last) return (this->*run.action)(key);
  return Outcome::kStay;
}

Outcome Selector::AltList(unsigned char key) {
  const std::string& list = c_.settings.altLists[static_cast<std::size_t>(AltListSlot(key)) - 1];
  return list.empty() ? Outcome::kStay : SwitchTo(list);
}

Outcome Selector::Transform(unsigned char key) {
  TransformTools tools{c_.settings.xlatTable, devices_.random, c_.state.standIns};
  TransformTaglines(c_.list, c_.memory.marks, at_.current, TransformNumber(key), tools);
  return Outcome::kStay;
}

// A notch moves as that many arrow keys, each with what an arrow key does.
Outcome Selector::Wheel(unsigned char key) {
  for (int line = 0; line < kWheelLines; ++line) Extended(key == keys::kWheelUp ? keys::kUp : keys::kDown);
  return Outcome::kStay;
}

void Selector::AfterClick(const Input& input) {
  MouseServices& mouse = devices_.mouse;
  if (mouse.MouseButtons() == 0) return;
  bool arrow = input.kind == Input::Kind::kExtended && (input.value == keys::kUp || input.value == keys::kDown);
  // Holding the button on an arrow goes on scrolling.
  if (arrow)
    c_.dialogs.HeldButtonPause(kArrowRepeatMilliseconds);
  else
    c_.dialogs.WaitForButtonsUp();
}

Outcome Selector::Choose(int index) {
  c_.dialogs.CloseWindow();
  outcome_ = SelectorOutcome::Chosen(index);
  return Outcome::kReturn;
}

Outcome Selector::SwitchTo(const std::string& fileName) {
  if (!c_.dialogs.FileExists(fileName)) {
    c_.ui.ErrorBox("Cannot open " + fileName);
    return Outcome::kStay;
  }
  c_.settings.taglinesFile = fileName;
  return LoadAgain();
}

Outcome Selector::LoadAgain() {
  c_.dialogs.CloseWindow();
  outcome_ = SelectorOutcome::LoadAgain();
  return Outcome::kReturn;
}

Outcome Selector::Leave() {
  c_.dialogs.CloseWindow();
  outcome_ = SelectorOutcome::Left();
  return Outcome::kReturn;
}

Outcome Selector::Help() {
  ShowHelp(c_.dialogs, c_.options.messageFile);
  return Outcome::kStay;
}

Outcome Selector::Save() {
  KeepText();
  SaveTaglinesFile(commands_);
  return Outcome::kStay;
}

Outcome Selector::Keep() {
  KeepText();
  return Outcome::kStay;
}

Outcome Selector::NextMessageStatus() {
  std::uint8_t& status = c_.state.messageStatus;
  status = static_cast<std::uint8_t>((status + 1) % kMessageStatusCount);
  return Outcome::kStay;
}

Outcome Selector::ToggleTearline() {
  c_.settings.checkTearline = !c_.settings.checkTearline;
  return Outcome::kStay;
}

Outcome Selector::Keywords() {
  if (c_.options.importMode) return Outcome::kStay;
  if (c_.settings.keywordRules.empty()) {
    c_.ui.ErrorBox("No keywords are defined!");
    return Outcome::kStay;
  }
  if (!c_.hooks.keywordSearch) return Outcome::kStay;
  if (c_.hooks.keywordSearch()) return LoadAgain();
  c_.ui.ErrorBox("No keywords were found in text!");
  return Outcome::kStay;
}

Outcome Selector::EchoIds() {
  if (c_.settings.echoIdRules.empty()) {
    c_.ui.ErrorBox("No EchoIDs are defined!");
    return Outcome::kStay;
  }
  return c_.hooks.echoIdSearch && c_.hooks.echoIdSearch() ? LoadAgain() : Outcome::kStay;
}

Outcome Selector::RandomChoice() {
  if (!HasNormalTagline(c_.list)) {
    c_.ui.ErrorBox("No taglines were found!");
    if (c_.options.autoRandom) c_.ui.FatalExit();
    return Outcome::kStay;
  }
  return Choose(RandomNormalIndex(c_.list, c_.settings, devices_.random));
}

Outcome Selector::ExternalEditor() {
  if (!c_.hooks.runExternalEditor || !c_.hooks.runExternalEditor()) return Outcome::kStay;
  LoadAgain();
  c_.dialogs.HideCursor();
  return Outcome::kReturn;
}

Outcome Selector::Add() {
  if (!AddTagline(commands_)) return Outcome::kStay;
  return Choose(count());  // the new tagline is the list's last entry
}

Outcome Selector::DosShell() {
  if (c_.hooks.dosShell) c_.hooks.dosShell();
  return Outcome::kStay;
}

Outcome Selector::Edit() {
  if (EditTagline(commands_, at_.current)) KeepText();
  return Outcome::kStay;
}

// No match is an error unless the last typed answer was left with Esc: the
// search prompt's, or an earlier one's when the search asked nothing.
Outcome Selector::AfterFind(int found) {
  if (found != 0)
    JumpTo(at_, count(), found);
  else if (c_.editor.lineInputExit() != kExitEsc)
    c_.ui.ErrorBox("Cannot found matching tagline!");
  return Outcome::kStay;
}

Outcome Selector::Find() { return AfterFind(FindTagline(commands_, c_.memory.searchText, at_.current)); }

Outcome Selector::FindNext() { return AfterFind(FindNextTagline(c_.list, c_.memory.searchText, at_.current)); }

Outcome Selector::Hangman() {
  if (c_.hooks.hangman) c_.hooks.hangman();
  return Outcome::kStay;
}

Outcome Selector::LoadFile() {
  std::string answer = LoadFilePrompt(c_.settings, c_.ui);
  return answer.empty() ? Outcome::kStay : SwitchTo(answer);
}

Outcome Selector::NewFile() {
  std::string answer = NewFilePrompt(c_.settings, c_.ui);
  return answer.empty() ? Outcome::kStay : SwitchTo(answer);
}

Outcome Selector::RandomWithConfirmation() {
  if (!HasNormalTagline(c_.list))
    c_.ui.ErrorBox("No taglines were found!");
  else
    JumpTo(at_, count(), RandomNormalIndex(c_.list, c_.settings, devices_.random));
  return Outcome::kStay;
}

Outcome Selector::SignatureFile() {
  SignatureFilePrompt(c_.settings, c_.ui);
  return Outcome::kStay;
}

Outcome Selector::Sort() {
  SortTaglines(c_.list, c_.ui);
  return Outcome::kStay;
}

Outcome Selector::MarkBlock() {
  MarkBlockAt(c_.memory.marks, at_.current);
  return Outcome::kStay;
}

Outcome Selector::ClearMarks() {
  ClearBlock(c_.memory.marks);
  return Outcome::kStay;
}

Outcome Selector::Exit() {
  c_.dialogs.CloseWindow();
  c_.dialogs.FatalExit();
}

Outcome Selector::Zinger() {
  ZingerPrompt(c_.state, c_.ui);
  return Outcome::kStay;
}

Outcome Selector::Delete() {
  DeleteTagline(commands_, at_);
  KeepText();
  return Outcome::kStay;
}

}  // namespace

SelectorOutcome RunSelector(SelectorContext& context) { return Selector(context).Run(); }

bool SelectorHandlesKey(const DosKey& key) { return Selector::Handles(key); }

}  // namespace wrf
