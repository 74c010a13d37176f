// The screen services every interactive step uses: cursor, direct writes, windows, the error box, keeping the screen,
// idle clock and blanker.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string_view>

#include "platform/clock.h"
#include "platform/crt.h"
#include "platform/display.h"
#include "platform/keyboard.h"
#include "platform/memory.h"
#include "platform/random.h"
#include "platform/video.h"
#include "records/run_state.h"
#include "records/settings.h"
#include "records/ui.h"
#include "text/dos_colours.h"
#include "textui/mouse_services.h"
#include "textui/screen_services.h"
#include "textui/window_stack.h"

namespace wrf {

// What the dialogs draw on and read from.
struct DialogDevices {
  Video& video;
  Crt& crt;
  WindowStack& windows;
  Display& display;
  Keyboard& keyboard;
  MouseServices& mouse;
  Clock& clock;
  Random& random;
  Memory& memory;
};

// A window's frame on the screen, 1-based and inclusive.
struct WindowRect {
  int left, top, right, bottom;
};

// The screen services with the program's mouse pointer around them, for a run
// that shows windows: a quiet run has none and writes console lines through
// its own Ui instead.
class Dialogs {
 public:
  // The idle clock starts now.
  Dialogs(const DialogDevices& devices, const Settings& settings, const RunOptions& options);

  // Plays an event's sounds; until one is set, nothing plays.
  void SetSoundHook(std::function<void(SoundEvent)> play) { playSound_ = std::move(play); }
  void PlayEventSound(SoundEvent event);

  const DialogDevices& devices() const { return devices_; }
  const Settings& settings() const { return settings_; }

  void HideCursor();
  void ShowCursor();
  // Text straight into page 0 at a 1-based cell; a text that runs past column
  // 80 goes on in the next row. The cursor does not move.
  void WriteAt(int column, int row, std::string_view text, int foreground, int background);
  void OpenWindow(const WindowRect& rect, int foreground, int background, int frameStyle, bool explode, bool shadow,
                  std::string_view title);
  // With the settings' explodeWindows and shadowWindows.
  void OpenWindow(const WindowRect& rect, int foreground, int background, int frameStyle, std::string_view title);
  void CloseWindow();

  // The message in yellow in a red window until a key or a click.
  void ErrorBox(std::string_view message);
  // The message in white in a blue window titled as the notices are, until a
  // key or a click: what the run goes on after, which is no error.
  void NoticeBox(std::string_view message);

  // Keeps page 0, the cursor and the text attribute.
  void SaveScreen();
  // Puts them back, shows the cursor and gives the terminal back to the user,
  // so the console lines that follow appear on it.
  void RestoreScreen();
  // Restores the screen and ends the run with "Aborted." ("Maintenance ended.").
  [[noreturn]] void FatalExit();

  // True for any entry: files, directories and hidden files.
  bool FileExists(std::string_view name) const;

  // Called whenever user input has been handled.
  void ResetIdle();
  // One step of a loop that waits for the user: the corner clock every ten
  // seconds and the blanker after screenBlankerSeconds without input.
  void IdleTick();
  void ScreenBlanker();

  // Sends what was drawn to the display at once, for a screen that stays up
  // while the program works (the keyboard sends it before every wait).
  void Present();
  // Waits (polling the keyboard, which takes in the mouse reports) until no
  // mouse button is down.
  void WaitForButtonsUp();
  // The pause between two steps of a held button (an arrow that goes on
  // scrolling): waits, then polls the keyboard, which takes in the mouse
  // reports, so the next look at the buttons sees a release.
  void HeldButtonPause(unsigned milliseconds);

 private:
  struct MessageLook {
    int background;
    int foreground;
    std::string_view title;
    bool errorSound;
  };
  // The message window that waits for a key or a click, in its look.
  void MessageBox(std::string_view message, const MessageLook& look);
  void LimitWaitToNextDue();

  DialogDevices devices_;
  const Settings& settings_;
  const RunOptions& options_;
  ScreenServices screen_;
  std::function<void(SoundEvent)> playSound_;
  std::uint32_t lastActivity_;
  std::uint32_t lastClockUpdate_;
};

// Hides the mouse pointer while it lives, when there is a mouse.
class PointerHidden {
 public:
  explicit PointerHidden(MouseServices& mouse) : mouse_(mouse) {
    if (mouse_.MousePresent()) mouse_.HideMouse();
  }
  PointerHidden(const PointerHidden&) = delete;
  PointerHidden& operator=(const PointerHidden&) = delete;
  ~PointerHidden() {
    if (mouse_.MousePresent()) mouse_.ShowMouse();
  }

 private:
  MouseServices& mouse_;
};

}  // namespace wrf
