// wrfxlat's editor: the program from its command line to Esc, on the window stack and the line editor.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/crt.h"
#include "platform/display.h"
#include "platform/keyboard.h"
#include "platform/memory.h"
#include "platform/video.h"
#include "textui/line_input.h"
#include "textui/screen_services.h"
#include "textui/window_stack.h"
#include "tools/wrfxlat/xlat_cursor.h"
#include "tools/wrfxlat/xlat_file.h"

namespace wrf {

// What the editor draws on and reads from: the terminal's in the program,
// headless ones in tests.
struct XlatDevices {
  Video& video;
  Crt& crt;  // its bell is the program's bell
  Display& display;
  Keyboard& keyboard;
  Memory& memory;
  StandIns& standIns;  // the characters outside code page 437 that were typed
};

inline constexpr std::size_t kXlatFileNameMax = 67;

class XlatEditor {
 public:
  // `fileName` from the command line (cut to 67 characters); with one the
  // editor starts with the Load dialog showing it.
  XlatEditor(const XlatDevices& devices, std::string_view fileName, bool autoLoad);

  // Takes the screen, edits until Esc and gives the user's screen back.
  // False when there is no terminal to take.
  bool Run();

  const XlatTable& xlatTable() const { return xlatTable_; }
  const XlatCursor& cursor() const { return cursor_; }
  const std::string& xlatFileName() const { return xlatFileName_; }

 private:
  bool Start();
  // One key, the scan code of an extended key after its 0.
  struct Key {
    unsigned char code;
    unsigned char scanCode;
  };
  Key ReadKey();
  void ExtendedKey(unsigned char scanCode);
  void Edit();
  void SetDefault();
  void Erase();
  void Save();
  void Load();
  void AsciiTable();
  void OpenDialog(std::string_view title);
  void CloseDialog();
  // The file name typed into the open dialog; empty after Esc or an empty answer.
  std::string AskFileName();
  void Message(std::string_view text);

  XlatDevices devices_;
  WindowStack windows_;
  LineEditor editor_;
  ScreenServices screen_;
  XlatTable xlatTable_ = IdentityXlatTable();
  XlatCursor cursor_;
  std::string xlatFileName_;
  bool autoLoad_;
};

// The whole program: `parameters` is the command line after the program's
// name. The exit code: 0, or 1 when there is no terminal to show the table on.
int RunWrfxlat(const std::vector<std::string>& parameters, const XlatDevices& devices);

}  // namespace wrf
