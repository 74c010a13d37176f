// Runs a program in a pseudo-terminal and reads back what a user would see, through libvterm.
#pragma once

#include <sys/types.h>
#include <vterm.h>

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace wrf::testing {

// One cell of the terminal as libvterm rendered it.
struct TerminalCell {
  std::string text;     // the glyph in UTF-8; " " for an empty cell
  int foreground = -1;  // indexed colour; -1 for the terminal's default
  int background = -1;
  bool bold = false;
  bool underline = false;
  bool blink = false;
  bool reverse = false;
};

struct PtyRun {
  std::vector<std::string> arguments;
  int columns = 80;
  int rows = 25;
  std::vector<std::string> environment;  // NAME=VALUE entries, added or replacing the terminal's
  std::string userScreen;                // what the terminal shows before the program starts
  bool stdinFromNull = false;            // standard input is /dev/null, not the terminal
  std::string stdoutFile;                // standard output goes to this file, not the terminal
};

// The program starts with TERM=xterm-256color, LC_ALL=C.UTF-8 and ESCDELAY=25,
// its own session and the pseudo-terminal as its controlling terminal.
// Nothing runs in the background: output is read while a Wait... call runs.
class PtyHarness {
 public:
  PtyHarness(const std::string& program, const PtyRun& run = {});
  PtyHarness(const PtyHarness&) = delete;
  PtyHarness& operator=(const PtyHarness&) = delete;
  // Kills the program if it still runs.
  ~PtyHarness();

  // What the terminal sends: raw bytes, a key or a character as libvterm
  // encodes it for the program's current modes, an SGR click (press and
  // release in one write; button 0 left, 2 right).
  void Send(std::string_view bytes);
  void SendKey(VTermKey key, VTermModifier modifiers = VTERM_MOD_NONE);
  void SendCharacter(char32_t character, VTermModifier modifiers = VTERM_MOD_NONE);
  void SendClick(int column, int row, int button = 0);
  void Resize(int columns, int rows);
  void Signal(int signal);

  // Reads output until `condition` holds; false when `timeoutMs` passed first.
  bool WaitFor(const std::function<bool()>& condition, int timeoutMs = 10000);
  bool WaitForText(std::string_view utf8, int timeoutMs = 10000);
  // Reads output until none has come for `quietMs`.
  void Settle(int quietMs = 100);
  // Reads output until the program ends; false when it has not within `timeoutMs`.
  bool WaitForExit(int timeoutMs = 10000);
  int exitCode() const { return exitCode_; }  // -1 while running or when a signal ended it

  // The rendered screen, rows and columns 1-based.
  TerminalCell Cell(int column, int row) const;
  std::string Row(int row) const;  // every cell of the row, blanks included
  std::string Screen() const;      // all rows, each ended by '\n'
  bool Shows(std::string_view utf8) const { return Screen().find(utf8) != std::string::npos; }

  bool altScreen() const { return altScreen_; }
  int mouseMode() const { return mouseMode_; }  // VTERM_PROP_MOUSE_*
  bool cursorVisible() const { return cursorVisible_; }
  int cursorShape() const { return cursorShape_; }  // VTERM_PROP_CURSORSHAPE_*
  int cursorColumn() const { return cursorColumn_; }
  int cursorRow() const { return cursorRow_; }
  const std::string& title() const { return title_; }

  // Bytes the program sent since the start or the last reset.
  std::size_t bytesReceived() const { return bytesReceived_; }
  void ResetByteCount() { bytesReceived_ = 0; }
  const std::string& output() const { return output_; }
  pid_t pid() const { return pid_; }

 private:
  // Reads what is there within `timeoutMs`; false when nothing came.
  bool Pump(int timeoutMs);
  void Reap(bool wait);
  void WriteToProgram(std::string_view bytes);
  static void OnOutput(const char* bytes, std::size_t length, void* user);
  static int OnTermProp(VTermProp prop, VTermValue* value, void* user);
  static int OnMoveCursor(VTermPos position, VTermPos old, int visible, void* user);

  VTerm* vterm_ = nullptr;
  VTermScreen* screen_ = nullptr;
  VTermScreenCallbacks callbacks_{};
  int master_ = -1;
  pid_t pid_ = -1;
  bool outputEnded_ = false;
  int exitCode_ = -1;
  bool exited_ = false;
  std::size_t bytesReceived_ = 0;
  std::string output_;

  bool altScreen_ = false;
  int mouseMode_ = 0;
  bool cursorVisible_ = true;
  int cursorShape_ = VTERM_PROP_CURSORSHAPE_BLOCK;
  int cursorColumn_ = 1;
  int cursorRow_ = 1;
  std::string title_;
};

// Code page 437 bytes as the glyphs a terminal shows for them, in UTF-8.
std::string Cp437ToUtf8(std::string_view bytes);

}  // namespace wrf::testing
