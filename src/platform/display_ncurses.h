// The display on a real terminal through ncursesw: the visible page, the cursor and the mouse pointer.
#pragma once

#include <termios.h>
#include <array>

#include <cstdio>
#include <string>
#include <string_view>

#include "platform/display.h"
#include "platform/resize_signal.h"
#include "platform/video.h"
#include "text/stand_ins.h"

struct screen;

namespace wrf {

// Uses standard input and output when both are the terminal, else opens
// /dev/tty. Takes the alternate screen while active, and gives the user's
// screen back on Suspend, on destruction and on every crash (it is the
// terminal reset hook of the crash path while it lives, and sets the fault
// handler's reset while active). On a terminal without an alternate screen,
// Suspend clears what was drawn, so the lines written afterwards stand alone.
//
// Screen cells are 1-based columns 1-80 and rows 1-25; terminal cells are
// 1-based too. The screen is centred on a larger terminal. A program whose
// screens all keep one row for the background can name it: on a terminal of
// exactly 24 rows that row is left out and the rows below it move up one
// (terminal row r shows screen row r + 1 from there on). A smaller terminal
// shows a notice instead until it is resized.
//
// Without colours, each DOS attribute gets the look of MonochromeOf.
class NcursesDisplay : public Display {
 public:
  // `spareRow`: the screen row left out on a 24-row terminal; 0 when the
  // program needs all 25.
  // Stand-in pairs on the screen are drawn as the characters of `standIns`.
  NcursesDisplay(const Video& video, const StandIns& standIns, int spareRow = 0);

  // Why the user's terminal cannot carry the full screen (its type has no
  // description here, is not set, or cannot place the cursor), as one phrase:
  // "terminal type xterm-kitty is not known". Empty when it can. A type
  // without a description of its own is driven through the first of
  // TerminalTypeCandidates that this system describes (the trace says which).
  static std::string TerminalProblem();
  NcursesDisplay(const NcursesDisplay&) = delete;
  NcursesDisplay& operator=(const NcursesDisplay&) = delete;
  ~NcursesDisplay() override;

  bool Resume() override;
  void Suspend() override;
  void ClearUserScreen() override;
  bool active() const override { return active_; }
  void Flush() override;
  bool EnableMouseReports() override;
  void SetPointer(const PointerCell& pointer) override { pointer_ = pointer; }
  void Beep() override;

  // What the keyboard needs of the terminal.
  int inputFd() const { return inputFd_; }
  // Readable when the terminal was resized; the next Flush redraws for the new size.
  int resizeFd() const { return resize_.fd(); }
  // False while the terminal is too small for the screen.
  bool screenFits() const { return fits_; }
  // Turns 1-based terminal cells into 1-based screen cells.
  void ToScreenCell(int& column, int& row) const {
    column -= originColumn_;
    row -= originRow_;
    if (leftOutRow_ != 0 && row >= leftOutRow_) ++row;
  }
  // How long a lone Esc waits for the rest of a key: ESCDELAY, else 100 ms,
  // which keeps the keys of a slow link (ssh, mosh) whole.
  int escapeDelayMs() const { return escapeDelay_; }

 private:
  static constexpr int kCells = Video::kColumns * Video::kScreenRows;

  static std::string UsableTerminalType(std::string* problem);
  int MinimumRows() const { return spareRow_ != 0 ? Video::kScreenRows - 1 : Video::kScreenRows; }
  // The terminal row (1-based) of a screen row; 0 when it is left out.
  int TerminalRow(int screenRow) const;
  bool Start();
  void SetEmergencyReset();
  void SetUpColours();
  void ApplyTerminalSize();
  void ShowSizeNotice();
  // `glyph` 0: the cell is covered by the double-width character on its left.
  void Put(int index, const Cell& cell, char32_t glyph);
  // Moves and shows or hides the cursor; a new shape is left in `shapeChange` to send after the update.
  bool UpdateCursor(std::string& shapeChange);
  void Send(std::string_view bytes);
  void SendMouseModes(bool on);

  const Video& video_;
  const StandIns& standIns_;
  ResizeSignal resize_;
  int inputFd_ = -1;
  int outputFd_ = -1;
  int ownTty_ = -1;  // /dev/tty when this display opened it
  std::FILE* in_ = nullptr;
  std::FILE* out_ = nullptr;
  screen* screen_ = nullptr;
  int escapeDelay_ = 100;
  bool alternateScreen_ = true;  // the terminal has one (terminfo smcup)
  ::termios userModes_{};        // the terminal's modes before the first Start
  bool haveUserModes_ = false;

  bool active_ = false;
  bool fits_ = true;
  bool noticeShown_ = false;
  int originColumn_ = 0;  // terminal cells left of and above the screen
  int originRow_ = 0;
  int spareRow_ = 0;    // the screen row a 24-row terminal may leave out; 0: none
  int leftOutRow_ = 0;  // the screen row not shown now; 0: none

  // The terminal's colours: a colour pair and extra attributes for each DOS attribute (blink aside).
  std::array<short, 128> pairOf_{};
  std::array<unsigned, 128> attributesOf_{};

  std::array<Cell, kCells> shown_{};
  std::array<char32_t, kCells> shownGlyphs_{};
  bool shownValid_ = false;
  PointerCell pointer_;

  // The cursor as last sent: -1 unknown.
  int cursorLevel_ = -1;  // as given to curs_set
  int cursorShape_ = -1;
  int cursorColumn_ = -1;
  int cursorRow_ = -1;
  const char* setCursorShape_ = nullptr;    // terminfo Ss, when the terminal has it
  const char* resetCursorShape_ = nullptr;  // terminfo Se
  bool shapeSent_ = false;                  // the terminal's own shape is to be put back

  bool mouseWanted_ = false;
  bool mouseOn_ = false;
};

}  // namespace wrf
