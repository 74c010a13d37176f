// The selector: the full-screen list of taglines, its keys and mouse, and the ways it hands a choice back.
#include "selector/selector.h"

#include <algorithm>
#include <array>

#include "selector/file_prompts.h"
#include "selector/help_window.h"
#include "selector/list_commands.h"
#include "selector/list_position.h"
#include "selector/narrowed_list.h"
#include "selector/selector_screen.h"
#include "steps/random_choice.h"
#include "text/key_codes.h"

namespace wrf {
namespace {

// Keys after which the current tagline's kept text is put back before the
// action and taken afresh after it: the moves, and the commands that move.
constexpr std::array<unsigned char, 11> kKeptTextCodes = {keys::kAltQ, keys::kAltR,     keys::kAltT,     keys::kAltF,
                                                          keys::kHome, keys::kUp,       keys::kPageUp,   keys::kEnd,
                                                          keys::kDown, keys::kPageDown, keys::kAltEquals};

// A notch of the mouse wheel moves the highlight as this many Up or Down keys.
constexpr int kWheelLines = 3;

// The ten alternate lists: Alt-1 is slot 1, Alt-0 slot 10.
constexpr int AltListSlot(unsigned char key) { return key - keys::kAlt1 + 1; }
// Transform numbers in key order: Alt-F1 to Alt-F10, then Ctrl-F1 to Ctrl-F7.
constexpr int TransformNumber(unsigned char key) {
  // Alt-F1 gives 1, Ctrl-F1 gives 11 and Ctrl-F7 gives 17; a key outside both runs gives 0.
  if (key >= keys::kAltF1 && key <= keys::kAltF10) return key - keys::kAltF1 + 1;
  if (key >= keys::kCtrlF1 && key <= keys::kCtrlF7) return key - keys::kCtrlF1 + 11;
  return 0;
}

// The pause between two steps while the button is held on a scroll arrow.
constexpr unsigned kArrowRepeatMilliseconds = 20;

// A second press this soon after the first on the same line makes a double click.
constexpr int kDoubleClickMs = 400;
constexpr int kTickMs = 55;  // a clock tick, 18.2 a second
// How long the end of a click that left the selector waits for the button's release.
constexpr int kReleaseWaitMs = 500;

// A handler that answers kReturn must have closed the window and set outcome_, because Run then
// returns at once.
enum class Outcome { kStay, kReturn };

// One event in the same form whether it came from the mouse or the keyboard. A kListClick has
// already been carried out when it is made; it differs from kNone so that Run does not also read a
// key in that pass.
struct Input {
  enum class Kind { kNone, kListClick, kCharacter, kExtended, kScrollBar } kind = Kind::kNone;
  unsigned char value = 0;  // the character or the extended code
  // Set only for kScrollBar, from the mouse's row at the time of the click.
  int cell = 0;             // the scroll-bar cell

  static constexpr Input Character(unsigned char c) { return {Kind::kCharacter, c, 0}; }
  static constexpr Input Extended(unsigned char c) { return {Kind::kExtended, c, 0}; }
};

// Where the left button acts, in the order the places are tried.
struct MouseRule {
  int left, top, right, bottom;  // right 0: to the end of the shown file name
  Input input;
};
// The first area that holds the mouse wins. Each place except the scroll bar stands for a key, so
// a click there runs exactly what the key runs.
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
// The button state is compared as a whole, so any value other than these two counts as no click.
constexpr int kLeftButton = 1, kRightButton = 2;

class Selector {
 public:
  explicit Selector(SelectorContext& context)
      : c_(context),
        devices_(context.dialogs.devices()),
        commands_{context.list, context.settings, context.state, context.ui, devices_.memory},
        shown_(context.list) {}

  SelectorOutcome Run();
  // True when one of the key tables below has a handler for `key`.
  static bool Handles(const DosKey& key);

 private:
  // The positions of the selector count the shown entries only.
  int count() const { return shown_.count(); }
  // The list's entry under the highlight; 0 when nothing is shown.
  int Highlighted() const { return shown_.entryAt(at_.current); }
  std::string TextOf(int index) const { return TaglineText(c_.list, static_cast<std::size_t>(index)); }
  TaglineKind KindOf(int index) const { return TaglineKindAt(c_.list, static_cast<std::size_t>(index)); }
  void PutBackKeptText();
  void KeepText();
  void Redraw();

  // Typing narrows the list.
  Outcome Narrow(unsigned char c);
  template <typename Change>
  void ChangeFilter(Change change);
  // The highlight on shown `entry` (or the next one shown), on its line when it can stay there.
  void HighlightEntry(int entry);
  // After the list itself changed: the shown entries again, the highlight on `entry` or the next.
  void ListChanged(int entry);
  // A random Normal entry: of the whole list, or among those shown while
  // typing narrows it; 0 when there is none.
  int RandomNormal();
  int RandomShownNormal();

  Input MouseInput(int buttons);
  Input KeyInput();
  Outcome Handle(const Input& input);
  Outcome Character(unsigned char c);
  Outcome Extended(unsigned char key);
  Outcome Dispatch(unsigned char key);
  void AfterClick(const Input& input);
  void EndClick(bool chose);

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
  // Both ends belong to the run. The handler gets the key itself, since it must tell the keys of
  // its run apart.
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
  // The first entry after `found` (from `found` itself) that holds the search text and is shown.
  int ShownFind(int found);

  SelectorContext& c_;
  const DialogDevices& devices_;
  ListCommandContext commands_;
  NarrowedList shown_;
  ListPosition at_;
  // The entry the highlight was on when the filter last changed: where it
  // goes back to when a filter that showed nothing is widened or cleared.
  int narrowedFrom_ = 1;
  int keptEntry_ = 0;  // whose text keptText_ is
  std::string keptText_;
  bool redraw_ = false;
  SelectorOutcome outcome_;
  int clickRow_ = 0;  // the screen row of the last click on the list
};

const Selector::CharacterKey Selector::kCharacterKeys[] = {
    {keys::kTab, &Selector::Expand},
    {keys::kEscape, &Selector::Leave},
    {keys::kEnter, &Selector::Enter},
};

const Selector::MoveKey Selector::kMoveKeys[] = {
    {keys::kUp, MoveUp},     {keys::kDown, MoveDown}, {keys::kPageUp, MovePageUp}, {keys::kPageDown, MovePageDown},
    {keys::kHome, MoveHome}, {keys::kEnd, MoveEnd},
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

// The codes of a run must follow each other without a gap, since AltList and Transform get their
// number by subtracting the first code. AltList also relies on these bounds to keep its slot from
// 1 to 10.
const Selector::KeyRun Selector::kKeyRuns[] = {
    {keys::kAlt1, keys::kAlt0, &Selector::AltList},
    {keys::kAltF1, keys::kAltF10, &Selector::Transform},
    {keys::kCtrlF1, keys::kCtrlF7, &Selector::Transform},
    {keys::kWheelUp, keys::kWheelDown, &Selector::Wheel},
};

// Looks in the same tables that Character and Dispatch use, so a key added to a table is known
// here too. A character of 0 means that the scan code identifies the key.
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
  if (c_.options.autoRandom || c_.listShown) c_.dialogs.Present();
  if (c_.listShown) c_.listShown();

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
    if (Handle(input) == Outcome::kReturn) {
      if (buttons != 0) EndClick(input.kind == Input::Kind::kCharacter && input.value == keys::kEnter);
      return outcome_;
    }
    if (redraw_) {
      Redraw();
      redraw_ = false;
    }
    if (buttons != 0) AfterClick(input);
  }
}

void Selector::PutBackKeptText() {
  if (keptEntry_ >= 1 && keptEntry_ == Highlighted()) c_.list.SetText(static_cast<std::size_t>(keptEntry_), keptText_);
}

void Selector::KeepText() {
  keptEntry_ = Highlighted();
  keptText_ = TextOf(keptEntry_);
}

void Selector::Redraw() {
  Dialogs& dialogs = c_.dialogs;
  SelectorView view{c_.list, c_.settings, c_.options, c_.state, c_.memory.marks, shown_};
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
    int right = rule.right != 0
                    ? rule.right
                    : kFileNameColumn - 1 + static_cast<int>(ShownFileName(c_.settings.taglinesFile).size());
    if (!mouse.MouseInArea(rule.left, rule.top, right, rule.bottom)) continue;
    Input input = rule.input;
    if (input.kind == Input::Kind::kScrollBar) input.cell = mouse.MouseY() / 8 + 1 - kScrollTop;
    return input;
  }
  if (!mouse.MouseInArea(kListLeft, kListTop, kListRight, kListTop + kListLines - 1)) return {};
  // The tagline left behind keeps whatever was done to it.
  clickRow_ = mouse.MouseY() / 8 + 1;
  bool onCurrent = ClickListLine(at_, count(), clickRow_ - (kListTop - 1));
  redraw_ = true;
  KeepText();
  return onCurrent ? Input::Character(keys::kEnter) : Input{Input::Kind::kListClick, 0, 0};
}

// An extended key arrives as a 0 followed by its code. Both must be read in one go, or the code
// would be taken for a character in the next pass.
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
      // The order matters: the text goes back to the old tagline while at_ still points to it, and
      // the new one's text is kept only after the jump.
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
  return c_.settings.typeToNarrow ? Narrow(c) : Outcome::kStay;
}

Outcome Selector::Narrow(unsigned char c) {
  if (c == keys::kBackspace) {
    if (shown_.active()) ChangeFilter([&] { shown_.RemoveLast(); });
  } else if (c == keys::kCtrlU) {
    if (shown_.active()) ChangeFilter([&] { shown_.Clear(); });
  } else if (c >= ' ' && !(c == ' ' && !shown_.active())) {
    // A blank first starts nothing: a key meant to close a message.
    ChangeFilter([&] { shown_.Add(std::string_view(reinterpret_cast<const char*>(&c), 1)); });
  }
  return Outcome::kStay;
}

// Like a move, another filter puts the kept text back and takes the new one.
template <typename Change>
void Selector::ChangeFilter(Change change) {
  PutBackKeptText();
  if (Highlighted() != 0) narrowedFrom_ = Highlighted();
  change();
  HighlightEntry(narrowedFrom_);
  KeepText();
  redraw_ = true;
}

void Selector::HighlightEntry(int entry) {
  const int position = shown_.PositionOf(entry);
  if (position == 0) {
    at_ = ListPosition{};
    return;
  }
  // Keep the line, but leave no empty lines below while entries wait above.
  int top = std::min(position - std::min(at_.row, position) + 1, count() - kListLines + 1);
  top = std::max(top, 1);
  at_ = {position, top, position - top + 1};
}

void Selector::ListChanged(int entry) {
  if (!shown_.active()) return;
  shown_.ListChanged();
  HighlightEntry(entry);
}

Outcome Selector::Expand() {
  MacroSources macros{c_.settings, c_.options, c_.message, c_.state, devices_.clock};
  ShowExpandWindow(c_.dialogs, c_.list, Highlighted(), macros, c_.hooks.usageCount);
  return Outcome::kStay;
}

Outcome Selector::Enter() {
  switch (KindOf(Highlighted())) {
    case TaglineKind::kNormal:
      return Choose(Highlighted());
    case TaglineKind::kAltList:
      return SwitchTo(TextOf(Highlighted()));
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
  // A typed character the code page lacks: its stand-in pair narrows.
  if (key == keys::kTypedStandIn) {
    if (c_.settings.typeToNarrow) ChangeFilter([&] { shown_.Add(c_.state.standIns.typed()); });
    return Outcome::kStay;
  }
  const bool keeps = std::find(kKeptTextCodes.begin(), kKeptTextCodes.end(), key) != kKeptTextCodes.end();
  if (keeps) PutBackKeptText();
  if (Dispatch(key) == Outcome::kReturn) return Outcome::kReturn;
  if (keeps) KeepText();
  KeepRowOnList(at_);
  redraw_ = true;
  return Outcome::kStay;
}

// Moves are tried first, then single commands, then runs, and the first match is used. A code in
// none of them does nothing.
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
  // Slot 1 is element 0, hence the subtraction. An empty name means that the slot is not set, and
  // the key then does nothing.
  const std::string& list = c_.settings.altLists[static_cast<std::size_t>(AltListSlot(key)) - 1];
  return list.empty() ? Outcome::kStay : SwitchTo(list);
}

Outcome Selector::Transform(unsigned char key) {
  TransformTools tools{c_.settings.xlatTable, devices_.random, c_.state.standIns};
  TransformTaglines(c_.list, c_.memory.marks, Highlighted(), TransformNumber(key), tools);
  shown_.TextsChanged();
  return Outcome::kStay;
}

// A notch moves as that many arrow keys, each with what an arrow key does.
Outcome Selector::Wheel(unsigned char key) {
  // Goes through Extended line by line because KeepRowOnList scrolls by one only; three lines in a
  // single move could leave the highlight outside the list. The result can be dropped, as arrow
  // keys always stay.
  for (int line = 0; line < kWheelLines; ++line) Extended(key == keys::kWheelUp ? keys::kUp : keys::kDown);
  return Outcome::kStay;
}

void Selector::AfterClick(const Input& input) {
  MouseServices& mouse = devices_.mouse;
  // A button already released needs no waiting. One still down would be read as a new click in the
  // next pass, so other places wait for its release, while an arrow repeats on purpose.
  if (mouse.MouseButtons() == 0) return;
  bool arrow = input.kind == Input::Kind::kExtended && (input.value == keys::kUp || input.value == keys::kDown);
  // Holding the button on an arrow goes on scrolling.
  if (arrow)
    c_.dialogs.HeldButtonPause(kArrowRepeatMilliseconds);
  else
    c_.dialogs.WaitForButtonsUp();
}

// The click that ends the selector is read to its release here, so that the
// release never reaches the program that reads the terminal next; after a click
// that chose, so is the second press of a double click on that line. Only mouse
// reports are read: keys typed meanwhile stay for that program.
void Selector::EndClick(bool chose) {
  MouseServices& mouse = devices_.mouse;
  Clock& clock = devices_.clock;
  const std::uint32_t start = clock.Ticks();
  bool secondPress = false;
  for (bool down = mouse.MouseButtons() != 0;;) {
    const int elapsedMs = static_cast<int>(clock.Ticks() - start) * kTickMs;
    const int limitMs = down || secondPress ? kReleaseWaitMs : chose ? kDoubleClickMs : 0;
    if (elapsedMs >= limitMs || !devices_.keyboard.TakeMouseReport(limitMs - elapsedMs)) return;
    const int buttons = mouse.MouseButtons();
    down = buttons != 0;
    if (down && !secondPress) {
      // Another press: the double click's second on the chosen line, or a click of its own, not read further.
      if (!chose || mouse.MouseY() / 8 + 1 != clickRow_) return;
      secondPress = true;
    } else if (!down && secondPress) {
      return;
    }
  }
}

Outcome Selector::Choose(int index) {
  c_.dialogs.CloseWindow();
  outcome_ = SelectorOutcome::Chosen(index);
  return Outcome::kReturn;
}

Outcome Selector::SwitchTo(const std::string& fileName) {
  // Checked before anything changes: when the file is missing, the window stays open and the
  // settings keep the present file.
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
  // The first Esc only clears the filter.
  if (shown_.active()) {
    ChangeFilter([&] { shown_.Clear(); });
    return Outcome::kStay;
  }
  c_.dialogs.CloseWindow();
  outcome_ = SelectorOutcome::Left();
  return Outcome::kReturn;
}

Outcome Selector::Help() {
  ShowHelp(c_.dialogs, c_.options.messageFile);
  return Outcome::kStay;
}

Outcome Selector::Save() {
  // Keeps the text about to be written; otherwise the next move would put the older text back in
  // memory and the list would differ from the file.
  KeepText();
  SaveTaglinesFile(commands_);
  return Outcome::kStay;
}

// Makes changes to the current tagline lasting in memory without writing the file.
Outcome Selector::Keep() {
  KeepText();
  return Outcome::kStay;
}

Outcome Selector::NextMessageStatus() {
  std::uint8_t& status = c_.state.messageStatus;
  // The remainder wraps the last status round to 0.
  status = static_cast<std::uint8_t>((status + 1) % kMessageStatusCount);
  return Outcome::kStay;
}

Outcome Selector::ToggleTearline() {
  c_.settings.checkTearline = !c_.settings.checkTearline;
  return Outcome::kStay;
}

// The search hook answers true when a list is to be loaded, which leaves the selector; false is
// reported as no match. In import mode the key does nothing at all.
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
  // A missing hook and a search that answers false both just stay, without a message.
  return c_.hooks.echoIdSearch && c_.hooks.echoIdSearch() ? LoadAgain() : Outcome::kStay;
}

Outcome Selector::RandomChoice() {
  const int entry = RandomNormal();
  if (entry == 0) {
    c_.ui.ErrorBox("No taglines were found!");
    if (c_.options.autoRandom) c_.ui.FatalExit();
    return Outcome::kStay;
  }
  return Choose(entry);
}

int Selector::RandomNormal() {
  if (shown_.active()) return RandomShownNormal();
  return HasNormalTagline(c_.list) ? static_cast<int>(RandomNormalIndex(c_.list, c_.settings, devices_.random)) : 0;
}

int Selector::RandomShownNormal() {
  bool any = false;
  for (int position = 1; position <= count() && !any; ++position)
    any = KindOf(shown_.entryAt(position)) == TaglineKind::kNormal;
  if (!any) return 0;
  for (;;) {
    const int entry = shown_.entryAt(static_cast<int>(devices_.random.OneTo(static_cast<std::uint32_t>(count()))));
    if (KindOf(entry) == TaglineKind::kNormal) return entry;
  }
}

// A true answer from the hook means that the list in memory no longer matches the file, so the
// selector returns to have it loaded again. Otherwise the screen and the position stay.
Outcome Selector::ExternalEditor() {
  if (!c_.hooks.runExternalEditor || !c_.hooks.runExternalEditor()) return Outcome::kStay;
  LoadAgain();
  c_.dialogs.HideCursor();
  return Outcome::kReturn;
}

Outcome Selector::Add() {
  const std::size_t before = c_.list.count();
  const int entry = Highlighted();
  if (AddTagline(commands_))
    return Choose(static_cast<int>(c_.list.count()));  // the new tagline is the list's last entry
  if (c_.list.count() != before) ListChanged(entry);
  return Outcome::kStay;
}

Outcome Selector::DosShell() {
  if (c_.hooks.dosShell) c_.hooks.dosShell();
  return Outcome::kStay;
}

Outcome Selector::Edit() {
  if (!EditTagline(commands_, Highlighted())) return Outcome::kStay;
  KeepText();
  shown_.TextsChanged();
  return Outcome::kStay;
}

// No match is an error unless the last typed answer was left with Esc: the
// search prompt's, or an earlier one's when the search asked nothing.
Outcome Selector::AfterFind(int found) {
  found = ShownFind(found);
  if (found != 0)
    JumpTo(at_, count(), shown_.PositionOf(found));
  else if (c_.editor.lineInputExit() != kExitEsc)
    c_.ui.ErrorBox("Cannot found matching tagline!");
  return Outcome::kStay;
}

int Selector::ShownFind(int found) {
  while (found != 0 && !shown_.Shows(found)) found = FindNextTagline(c_.list, c_.memory.searchText, found);
  return found;
}

Outcome Selector::Find() { return AfterFind(FindTagline(commands_, c_.memory.searchText, Highlighted())); }

Outcome Selector::FindNext() { return AfterFind(FindNextTagline(c_.list, c_.memory.searchText, Highlighted())); }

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
  const int entry = RandomNormal();
  if (entry == 0)
    c_.ui.ErrorBox("No taglines were found!");
  else
    JumpTo(at_, count(), shown_.PositionOf(entry));
  return Outcome::kStay;
}

Outcome Selector::SignatureFile() {
  SignatureFilePrompt(c_.settings, c_.ui);
  return Outcome::kStay;
}

Outcome Selector::Sort() {
  const int entry = Highlighted();
  SortTaglines(c_.list, c_.ui);
  ListChanged(entry);
  return Outcome::kStay;
}

Outcome Selector::MarkBlock() {
  if (Highlighted() != 0) MarkBlockAt(c_.memory.marks, Highlighted());
  return Outcome::kStay;
}

Outcome Selector::ClearMarks() {
  ClearBlock(c_.memory.marks);
  return Outcome::kStay;
}

Outcome Selector::Exit() {
  c_.dialogs.CloseWindow();
  // FatalExit does not come back, which is why no outcome follows.
  c_.dialogs.FatalExit();
}

Outcome Selector::Zinger() {
  ZingerPrompt(c_.state, c_.ui);
  return Outcome::kStay;
}

Outcome Selector::Delete() {
  if (!shown_.active()) {
    DeleteTagline(commands_, at_);
  } else if (Highlighted() != 0) {
    // Deleted in the whole list; the highlight goes to the next entry shown.
    ListPosition inList{Highlighted(), Highlighted(), 1};
    DeleteTagline(commands_, inList);
    ListChanged(inList.current);
  }
  KeepText();
  return Outcome::kStay;
}

}  // namespace

// Each call makes a new Selector, so position and kept text start afresh; only what lies in the
// context, such as marks and search text, carries over.
SelectorOutcome RunSelector(SelectorContext& context) { return Selector(context).Run(); }

bool SelectorHandlesKey(const DosKey& key) { return Selector::Handles(key); }

}  // namespace wrf
