// The display on a real terminal through ncursesw: the visible page, the cursor and the mouse pointer.
#pragma once

#include <array>
#include <cstdio>
#include <string>
#include <string_view>

#include "platform/display.h"
#include "platform/resize_signal.h"
#include "platform/video.h"

struct screen;

namespace wrf {

// Uses standard input and output when both are the terminal, else opens
// /dev/tty. Takes the alternate screen while active, and gives the user's
// screen back on Suspend, on destruction and on every crash (it is the
// terminal reset hook of the crash path while it lives). The 80 x 25 screen
// is centred on a larger terminal; a smaller one shows a notice instead until
// it is resized.
class NcursesDisplay : public Display {
 public:
  explicit NcursesDisplay(const Video& video);
  NcursesDisplay(const NcursesDisplay&) = delete;
  NcursesDisplay& operator=(const NcursesDisplay&) = delete;
  ~NcursesDisplay() override;

  bool Resume() override;
  void Suspend() override;
  bool active() const override { return active_; }
  void Flush() override;
  bool EnableMouseReports() override;
  void SetPointer(const PointerCell& pointer) override { pointer_ = pointer; }
  // The terminal's bell (BEL), while the screen is taken.
  void Bell();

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
  }
  // How long a lone Esc waits for the rest of a key: ESCDELAY, else 25 ms.
  int escapeDelayMs() const { return escapeDelay_; }

 private:
  static constexpr int kCells = Video::kColumns * Video::kScreenRows;

  bool Start();
  void SetUpColours();
  void ApplyTerminalSize();
  void ShowSizeNotice();
  void Put(int index, const Cell& cell);
  // Moves and shows or hides the cursor; a new shape is left in `shapeChange` to send after the update.
  bool UpdateCursor(std::string& shapeChange);
  void Send(std::string_view bytes);
  void SendMouseModes(bool on);

  const Video& video_;
  ResizeSignal resize_;
  int inputFd_ = -1;
  int outputFd_ = -1;
  int ownTty_ = -1;  // /dev/tty when this display opened it
  std::FILE* in_ = nullptr;
  std::FILE* out_ = nullptr;
  screen* screen_ = nullptr;
  int escapeDelay_ = 25;

  bool active_ = false;
  bool fits_ = true;
  bool noticeShown_ = false;
  int originColumn_ = 0;  // terminal cells left of and above the screen
  int originRow_ = 0;

  // The terminal's colours: a colour pair and extra attributes for each DOS attribute (blink aside).
  std::array<short, 128> pairOf_{};
  std::array<unsigned, 128> attributesOf_{};

  std::array<Cell, kCells> shown_{};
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
