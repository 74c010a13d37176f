// The selector's help window: three pages of keys, paged with PgUp and PgDn or by clicks, closed with Esc.
#include "selector/help_window.h"

#include <string>

#include "selector/help_pages.h"
#include "text/key_codes.h"

namespace wrf {
namespace {

// Shows the help pages in a window and turns them until the user closes it. ShowHelp owns the
// loop: NextInput waits for a key or click and changes the page number through its reference, and
// ShowHelp redraws when that number differs from the page shown.
constexpr WindowRect kHelpWindow{5, 4, 74, 22};
// As wide as "[PgDn]" and "[PgUp]", so writing it over a sign restores the frame.
const std::string kFrameLine(6, '\xC4');

enum class HelpInput { kNone, kPageUp, kPageDown, kEscape };

// One input: a click counts as PgDn, or as Esc once it goes past the last page.
HelpInput NextInput(Dialogs& dialogs, int& page) {
  Keyboard& keyboard = dialogs.devices().keyboard;
  MouseServices& mouse = dialogs.devices().mouse;
  int buttons = 0;
  bool keyWaiting = false;
  do {
    dialogs.IdleTick();
    keyWaiting = keyboard.KeyPressed();
    // Buttons are read only when no key waits, so a key goes before a click.
    if (!keyWaiting) buttons = mouse.MouseButtons();
  } while (!keyWaiting && buttons == 0);
  dialogs.ResetIdle();
  if (buttons != 0) {
    // Without this wait a held button would turn several pages.
    dialogs.WaitForButtonsUp();
    // On page 3 a click makes page 4, which is never drawn because kEscape ends the loop.
    return ++page > kHelpPageCount ? HelpInput::kEscape : HelpInput::kPageDown;
  }
  unsigned char key = keyboard.ReadKey();
  if (key == keys::kEscape) return HelpInput::kEscape;
  // An extended key arrives as 0 followed by its code; a plain key has no second byte to read.
  if (key != 0) return HelpInput::kNone;
  unsigned char code = keyboard.ReadKey();
  // A notch of the mouse wheel turns a page.
  if (code == keys::kPageUp || code == keys::kWheelUp) {
    if (page > 1) --page;
    return HelpInput::kPageUp;
  }
  if (code == keys::kPageDown || code == keys::kWheelDown) {
    if (page < kHelpPageCount) ++page;
    return HelpInput::kPageDown;
  }
  return HelpInput::kNone;
}

}  // namespace

void DrawHelpPage(Dialogs& dialogs, int page) {
  Crt& crt = dialogs.devices().crt;
  int line = 1;
  // The page must be 1 to 3, as nothing checks it here.
  for (std::string_view text : kHelpPages[static_cast<std::size_t>(page) - 1]) {
    crt.GotoXY(1, line++);
    crt.WriteGlyphs(text);
  }
}

void ShowHelp(Dialogs& dialogs, std::string_view messageFile) {
  const Settings& settings = dialogs.settings();
  dialogs.OpenWindow(kHelpWindow, kWhite, kBlue, kSingleFrame, settings.titleHelp);
  dialogs.HideCursor();
  Crt& crt = dialogs.devices().crt;
  crt.TextColor(kWhite);
  std::string name(1, ' ');
  name.append(messageFile).push_back(' ');
  dialogs.WriteAt(8, kHelpWindow.bottom, name, kWhite, kBlue);
  DrawHelpPage(dialogs, 1);
  int page = 1, shown = 1;
  dialogs.WriteAt(67, kHelpWindow.bottom, "[PgDn]", kWhite, kBlue);
  dialogs.PlayEventSound(SoundEvent::kHelp);
  // A button still held from opening the help would otherwise count as the first click.
  dialogs.WaitForButtonsUp();

  for (;;) {
    HelpInput input = NextInput(dialogs, page);
    if (input == HelpInput::kEscape) break;
    // PgUp on page 1 and PgDn on page 3 leave the number as it was, so nothing is redrawn.
    if (input != HelpInput::kNone && page != shown) {
      crt.ClrScr();
      DrawHelpPage(dialogs, page);
      shown = page;
    }
    dialogs.WriteAt(67, kHelpWindow.bottom, page < kHelpPageCount ? "[PgDn]" : kFrameLine, kWhite, kBlue);
    dialogs.WriteAt(61, kHelpWindow.bottom, page > 1 ? "[PgUp]" : kFrameLine, kWhite, kBlue);
  }
  dialogs.CloseWindow();
  dialogs.HideCursor();
}

}  // namespace wrf
