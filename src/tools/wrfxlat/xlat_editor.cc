// wrfxlat's editor: the program from its command line to Esc, on the window stack and the line editor.
#include "tools/wrfxlat/xlat_editor.h"

#include "base/short_string.h"
#include "text/key_codes.h"
#include "tools/wrfxlat/xlat_screen.h"

namespace wrf {
namespace {

// Runs the interactive editor of a 256-entry translation table: a loop draws the page, takes one
// key and hands it to a command. Start must succeed first, since it saves the user's screen and
// takes the display; Run restores that screen once Esc has left the loop. Commands change only the
// table, the cursor or the file name, and their effect shows when the loop draws the page again.
// Dialogs are pushed on the window stack and end through CloseDialog.
enum Colour { kBlack = 0, kCyan = 3, kLightGrey = 7, kLightBlue = 9, kLightRed = 12 };
constexpr int kDialogFrame = 3;  // double horizontal, single vertical lines
constexpr bool kNoExplode = false;
constexpr bool kNoShadow = false;

// Digits only, so the std::stoi in Edit meets no sign or letter.
constexpr std::string_view kValueCharacters = "0123456789";
constexpr int kValueLength = 3;
constexpr std::string_view kFileNameCharacters = "ABCDEFGHIJKLMNOPQRSTUVWXYZ1234567890$#&@!%()-_{}`'~^:\\.";

struct DialogRect {
  int x1, y1, x2, y2;
};
constexpr DialogRect kEraseDialog = {20, 10, 60, 12};
constexpr DialogRect kFileDialog = {5, 10, 75, 12};

// The arrow keys move the selection; every other extended key but F1 does nothing.
struct Move {
  unsigned char scanCode;
  void (*move)(XlatCursor&);
};
constexpr Move kMoves[] = {
    {keys::kUp, MoveUp},
    {keys::kDown, MoveDown},
    {keys::kLeft, MoveLeft},
    {keys::kRight, MoveRight},
};

}  // namespace

// The copied device struct holds references, so the caller's devices must outlive the editor. The
// name is cut into a string of its own.
XlatEditor::XlatEditor(const XlatDevices& devices, std::string_view fileName, bool autoLoad)
    : devices_(devices),
      windows_(devices.video, devices.crt, devices.memory, devices.display),
      editor_(devices.crt, devices.video, devices.keyboard, devices.display, devices.standIns),
      screen_(devices.video, devices.crt, devices.display),
      xlatFileName_(CutTo(fileName, kXlatFileNameMax)),
      autoLoad_(autoLoad) {}

bool XlatEditor::Start() {
  screen_.SaveScreen();
  if (!devices_.display.Resume()) return false;
  devices_.crt.SetFullScreen(true);
  LineInputSettings& input = editor_.settings();
  // Esc and Enter alone end a line input; Edit and AskFileName tell them apart by lineInputExit.
  input.exitEnabled.fill(false);
  input.exitEnabled[kExitEsc] = input.exitEnabled[kExitEnter] = true;
  input.insertMode = true;
  input.foreground = kBlack;
  input.background = kCyan;
  devices_.crt.TextColor(kLightGrey);
  devices_.crt.TextBackground(kBlack);
  devices_.crt.ClrScr();
  xlatTable_ = IdentityXlatTable();
  screen_.HideCursor();
  DrawXlatFrame(screen_);
  return true;
}

bool XlatEditor::Run() {
  if (!Start()) return false;
  for (;;) {
    DrawXlatPage(screen_, xlatTable_, cursor_);
    // With a name from the command line, the first pass acts as if L had been typed. Load clears
    // the flag, so the next pass reads the keyboard.
    const Key key = autoLoad_ ? Key{'L', 0} : ReadKey();
    if (key.code == 0) {
      ExtendedKey(key.scanCode);
      continue;
    }
    // Tested ahead of the switch, where a break would leave only the switch and not the loop.
    if (key.code == keys::kEscape) break;
    switch (UpperChar(key.code)) {
      case keys::kEnter:
        Edit();
        break;
      case 'N':
        Erase();
        break;
      case 'D':
        SetDefault();
        break;
      case 'S':
        Save();
        break;
      case 'L':
        Load();
        break;
      default:
        break;
    }
  }
  screen_.RestoreScreen();
  return true;
}

XlatEditor::Key XlatEditor::ReadKey() {
  Key key{devices_.keyboard.ReadKey(), 0};
  // The second byte is fetched only if one is waiting; a lone 0 leaves scanCode at 0 instead of
  // blocking.
  if (key.code == 0 && devices_.keyboard.KeyPressed()) key.scanCode = devices_.keyboard.ReadKey();
  return key;
}

void XlatEditor::ExtendedKey(unsigned char scanCode) {
  if (scanCode == keys::kF1) return AsciiTable();
  for (const Move& move : kMoves)
    if (move.scanCode == scanCode) move.move(cursor_);
}

void XlatEditor::Edit() {
  // The value is typed one column right of the field's start, on its "New:" row.
  devices_.crt.GotoXY(FieldColumn(SelectedColumn(cursor_)) + 1, SelectedNewRow(cursor_));
  screen_.ShowCursor();
  auto& entry = xlatTable_[static_cast<std::size_t>(cursor_.selectedCode)];
  const std::string value = std::to_string(entry);
  std::string typed;
  // The field starts with the present value and the cursor just behind it: 142 has three digits,
  // so position 4.
  editor_.LineInput(typed, value, kValueCharacters, static_cast<int>(value.size()) + 1, kValueLength, kCaseAsTyped);
  if (editor_.lineInputExit() == kExitEsc || typed.empty()) return;
  const int number = std::stoi(typed);  // at most three digits
  // Three digits reach 999, but an entry is one byte: 256 would be stored as 0. The bell rings and
  // the old value stays.
  if (number > 255) {
    devices_.crt.Write("\a");
    return;
  }
  entry = static_cast<std::uint8_t>(number);
}

void XlatEditor::SetDefault() {
  xlatTable_[static_cast<std::size_t>(cursor_.selectedCode)] = static_cast<std::uint8_t>(cursor_.selectedCode);
}

void XlatEditor::Erase() {
  windows_.PushWindow(kEraseDialog.x1, kEraseDialog.y1, kEraseDialog.x2, kEraseDialog.y2, kLightRed, kBlack,
                      kDialogFrame, kNoExplode, kNoShadow, "New");
  devices_.crt.TextColor(kLightBlue);
  devices_.crt.Write("     Erase current table [Y/N]?");
  // Any key but Y or N, Esc included, keeps the question open.
  for (;;) {
    const Key key = ReadKey();
    if (UpperChar(key.code) == 'Y') xlatTable_ = IdentityXlatTable();
    if (UpperChar(key.code) == 'Y' || UpperChar(key.code) == 'N') break;
  }
  CloseDialog();
}

void XlatEditor::OpenDialog(std::string_view title) {
  windows_.PushWindow(kFileDialog.x1, kFileDialog.y1, kFileDialog.x2, kFileDialog.y2, kLightRed, kBlack, kDialogFrame,
                      kNoExplode, kNoShadow, title);
}

void XlatEditor::CloseDialog() {
  windows_.PopWindow();
  screen_.HideCursor();
}

std::string XlatEditor::AskFileName() {
  devices_.crt.Write(" ");
  std::string typed;
  editor_.LineInput(typed, xlatFileName_, kFileNameCharacters, static_cast<int>(xlatFileName_.size()) + 1,
                    static_cast<int>(kXlatFileNameMax), kCaseUpper);
  // Remembered after Esc too, and offered by the next Save or Load dialog.
  xlatFileName_ = typed;
  // Esc and an empty answer both come back as an empty string, which callers take as a cancel.
  return editor_.lineInputExit() == kExitEsc ? std::string() : typed;
}

// In the dialog's one row, every byte of a file name shown as its glyph.
void XlatEditor::Message(std::string_view text) {
  devices_.crt.ClrScr();
  devices_.crt.WriteGlyphs(text);
}

void XlatEditor::Save() {
  OpenDialog("Save, enter file name");
  // Compares with the identity table, not with the last save, so a loaded table with changed
  // entries can be saved again at once.
  if (!XlatTableChanged(xlatTable_)) {
    screen_.HideCursor();
    devices_.crt.Write("             No changes were made in the XLAT table!");
  } else {
    const std::string name = AskFileName();
    if (name.empty()) return CloseDialog();
    const bool saved = SaveXlatDefinition(name, xlatTable_) == files::kOk;
    Message(saved ? "  Done." : "  Error opening " + name + " for output.");
  }
  ReadKey();
  CloseDialog();
}

void XlatEditor::Load() {
  // Cleared before any way out; otherwise Run would open this dialog on every pass.
  autoLoad_ = false;
  OpenDialog("Load, enter file name");
  const std::string name = AskFileName();
  // A success needs no message, as the page is drawn again with the new values.
  if (!name.empty() && LoadXlatDefinition(name, xlatTable_) != files::kOk) {
    Message("  Error reading " + name + ".");
    ReadKey();
  }
  CloseDialog();
}

void XlatEditor::AsciiTable() {
  // The table is drawn over the whole page, so a copy is kept and put back. The key that ends it
  // is dropped and moves nothing.
  const Video::Page kept = devices_.video.page(0);
  DrawAsciiTable(screen_);
  ReadKey();
  devices_.video.page(0) = kept;
}

int RunWrfxlat(const std::vector<std::string>& parameters, const XlatDevices& devices) {
  // Only the first parameter is used; its presence alone, even as an empty string, starts the Load
  // dialog.
  XlatEditor editor(devices, parameters.empty() ? std::string_view() : parameters[0], !parameters.empty());
  if (editor.Run()) return 0;
  devices.crt.Diagnostic("no terminal to show the translation table on.");
  return 1;
}

}  // namespace wrf
