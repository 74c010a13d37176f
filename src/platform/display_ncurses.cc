// The display on a real terminal through ncursesw: the visible page, the cursor and the mouse pointer.
#define NCURSES_WIDECHAR 1
#include "platform/display_ncurses.h"

#include <curses.h>
#include <fcntl.h>
#include <langinfo.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <clocale>
#include <cstdlib>
#include <cstring>
#include <cwchar>

#include <term.h>  // last: it defines macros with common names

#include "platform/crash.h"
#include "platform/trace.h"
#include "text/charset.h"
#include "text/cp437.h"
#include "text/dos_colours.h"
#include "text/terminal_types.h"

namespace wrf {
namespace {

constexpr const char kMouseOn[] = "\x1b[?1000h\x1b[?1002h\x1b[?1006h";
constexpr const char kMouseOff[] = "\x1b[?1006l\x1b[?1002l\x1b[?1000l";

// DECSCUSR shapes: steady underline and steady block.
constexpr int kUnderlineShape = 4;
constexpr int kBlockShape = 2;

constexpr int kEscapeDelayMs = 100;

int EscapeDelayFromEnvironment() {
  const char* text = std::getenv("ESCDELAY");
  if (!text) return kEscapeDelayMs;
  char* end = nullptr;
  long value = std::strtol(text, &end, 10);
  if (end == text || *end != '\0' || value < 1 || value > 1000) return kEscapeDelayMs;
  return static_cast<int>(value);
}

// The terminal the display would use: standard output when both standard
// streams are the terminal, else the controlling terminal (-1: none).
int UserTerminal(int& opened) {
  opened = -1;
  if (::isatty(STDIN_FILENO) && ::isatty(STDOUT_FILENO)) return STDOUT_FILENO;
  opened = ::open("/dev/tty", O_RDWR | O_NOCTTY | O_CLOEXEC);
  return opened;
}

const char* TerminfoString(const char* name) {
  char* value = tigetstr(name);
  return value == nullptr || value == reinterpret_cast<char*>(-1) ? nullptr : value;
}

// Wide characters need a UTF-8 locale; a terminal session without one
// (a bare container, a plain ssh login) is taken to be UTF-8 all the same.
void UseUtf8Locale() {
  std::setlocale(LC_CTYPE, "");
  if (std::strcmp(nl_langinfo(CODESET), "UTF-8") != 0) std::setlocale(LC_CTYPE, "C.UTF-8");
}

}  // namespace

#if defined(__SANITIZE_ADDRESS__)
// ncurses keeps the parameter strings it has expanded (tiparm) in a tree
// until the program ends; that is its cache, not a leak of ours.
extern "C" const char* __lsan_default_suppressions() { return "leak:tsearch\n"; }
// And the note on used suppressions would land on the user's terminal.
extern "C" const char* __lsan_default_options() { return "print_suppressions=0"; }
#endif

// The first description among TERM's candidates that this system has and that can place the
// cursor; empty, with `problem` saying why, when there is none.
std::string NcursesDisplay::UsableTerminalType(std::string* problem) {
  const char* type = std::getenv("TERM");
  if (type == nullptr || *type == '\0') {
    if (problem) *problem = "the terminal type (TERM) is not set";
    return {};
  }
  int opened = -1;
  int fd = UserTerminal(opened);
  if (fd < 0) {
    if (problem) *problem = "there is no terminal";
    return {};
  }
  std::string usable;
  std::string why = std::string("terminal type ") + type + " is not known";
  for (const std::string& candidate : TerminalTypeCandidates(type)) {
    int error = 0;
    // Read the description only; the screen is set up later, by newterm.
    if (setupterm(candidate.c_str(), fd, &error) != OK) continue;
    const bool placesCursor = TerminfoString("cup") != nullptr;
    del_curterm(cur_term);
    if (placesCursor) {
      usable = candidate;
      break;
    }
    if (candidate == type) why = std::string("terminal type ") + type + " cannot place the cursor";
  }
  if (opened >= 0) ::close(opened);
  if (usable.empty() && problem) *problem = why;
  return usable;
}

std::string NcursesDisplay::TerminalProblem() {
  std::string problem;
  UsableTerminalType(&problem);
  return problem;
}

NcursesDisplay::NcursesDisplay(const Video& video, const StandIns& standIns, int spareRow)
    : video_(video), standIns_(standIns), escapeDelay_(EscapeDelayFromEnvironment()), spareRow_(spareRow) {
  int terminal = UserTerminal(ownTty_);
  inputFd_ = terminal == STDOUT_FILENO ? STDIN_FILENO : terminal;
  outputFd_ = terminal;
  SetTerminalResetHook([this] { Suspend(); });
}

NcursesDisplay::~NcursesDisplay() {
  Suspend();
  SetTerminalResetHook(nullptr);
  if (screen_) delscreen(screen_);
  if (in_) std::fclose(in_);
  if (out_) std::fclose(out_);
  if (ownTty_ >= 0) ::close(ownTty_);
}

bool NcursesDisplay::Start() {
  UseUtf8Locale();
  // ncurses gets descriptors of its own, so that closing its streams leaves ours open.
  int in = ::fcntl(inputFd_, F_DUPFD_CLOEXEC, 3);
  int out = ::fcntl(outputFd_, F_DUPFD_CLOEXEC, 3);
  haveUserModes_ = tcgetattr(inputFd_, &userModes_) == 0;
  in_ = in >= 0 ? ::fdopen(in, "r") : nullptr;
  out_ = out >= 0 ? ::fdopen(out, "w") : nullptr;
  const std::string type = UsableTerminalType(nullptr);
  if (trace::On() && !type.empty() && type != std::getenv("TERM"))
    trace::Line(std::string("terminal type ") + std::getenv("TERM") + " is not described here; using " + type);
  if (in_ && out_ && !type.empty()) screen_ = newterm(type.c_str(), out_, in_);
  if (!screen_) {
    if (in_)
      std::fclose(in_);
    else if (in >= 0)
      ::close(in);
    if (out_)
      std::fclose(out_);
    else if (out >= 0)
      ::close(out);
    in_ = out_ = nullptr;
    return false;
  }
  raw();
  noecho();
  nonl();
  intrflush(stdscr, FALSE);
  typeahead(-1);  // input is read by the keyboard; never let it hold an update back
  leaveok(stdscr, FALSE);
  scrollok(stdscr, FALSE);
  set_escdelay(escapeDelay_);
  alternateScreen_ = TerminfoString("smcup") != nullptr;
  setCursorShape_ = TerminfoString("Ss");
  resetCursorShape_ = TerminfoString("Se");
  SetUpColours();
  return true;
}

void NcursesDisplay::SetUpColours() {
  // NO_COLOR, whatever its value (an empty one too), asks for the look without colours.
  bool colours = std::getenv("NO_COLOR") == nullptr && has_colors() && start_color() == OK;
  int colourCount = colours ? COLORS : 0;
  bool sixteen = colourCount >= 16;
  int combinations = sixteen ? 128 : 64;
  // With no pair to spare, pair 0, which ncurses keeps as white on black, stands for grey on black.
  bool pairZeroIsGreyOnBlack = COLOR_PAIRS <= combinations;
  for (int attribute = 0; attribute < 128; ++attribute) {
    TerminalColours tc = ColoursOf(static_cast<std::uint8_t>(attribute), colourCount);
    unsigned extra = tc.bold ? A_BOLD : 0;
    if (!colours) {
      MonochromeLook look = MonochromeOf(static_cast<std::uint8_t>(attribute));
      extra = (look.reverse ? A_REVERSE : 0) | (look.bold ? A_BOLD : 0) | (look.underline ? A_UNDERLINE : 0) |
              (look.dim ? A_DIM : 0);
      pairOf_[attribute] = 0;
    } else {
      int index = tc.background * (sixteen ? 16 : 8) + tc.foreground;
      int pair = pairZeroIsGreyOnBlack ? index ^ 7 : index + 1;
      if (pair != 0)
        init_pair(static_cast<short>(pair), static_cast<short>(tc.foreground), static_cast<short>(tc.background));
      pairOf_[attribute] = static_cast<short>(pair);
    }
    attributesOf_[attribute] = extra;
  }
}

bool NcursesDisplay::Resume() {
  if (active_) return true;
  if (inputFd_ < 0) return false;
  std::fflush(stdout);    // console text first, then the full screen
  CatchStopSignal(true);  // before newterm, which would take SIGTSTP for itself
  if (!screen_ && !Start()) {
    CatchStopSignal(false);
    return false;
  }
  active_ = true;
  // Whatever the terminal shows now, paint it all again.
  clearok(curscr, TRUE);
  shownValid_ = false;
  noticeShown_ = false;
  cursorLevel_ = cursorShape_ = cursorColumn_ = cursorRow_ = -1;
  resize_.Take();
  ApplyTerminalSize();
  Flush();
  if (mouseWanted_) SendMouseModes(true);
  SetEmergencyReset();
  return true;
}

// What endwin would send, prepared for the fault handler: mouse modes and
// cursor shape back, attributes off, cursor shown, the user's screen back.
void NcursesDisplay::SetEmergencyReset() {
  std::string bytes = kMouseOff;
  if (resetCursorShape_) bytes += resetCursorShape_;
  for (const char* name : {"sgr0", "cnorm", "rmcup"})
    if (const char* value = TerminfoString(name)) bytes += value;
  if (!alternateScreen_) bytes += "\r\n";
  SetEmergencyTerminalReset(outputFd_, bytes, haveUserModes_ ? &userModes_ : nullptr);
}

void NcursesDisplay::Suspend() {
  if (!active_) return;
  active_ = false;
  if (mouseOn_) SendMouseModes(false);
  if (shapeSent_ && resetCursorShape_) Send(resetCursorShape_);
  shapeSent_ = false;
  if (!alternateScreen_) {
    // The user's lines were drawn over: clear the screen so that what follows starts on a line of its own.
    werase(stdscr);
    wmove(stdscr, 0, 0);
    wrefresh(stdscr);
  }
  // What was typed ahead stays for the program that reads the terminal next.
  endwin();
  CatchStopSignal(false);
  ClearEmergencyTerminalReset();
}

void NcursesDisplay::ClearUserScreen() {
  if (active_ || !screen_) return;
  if (const char* clear = TerminfoString("clear")) Send(clear);
}

bool NcursesDisplay::EnableMouseReports() {
  mouseWanted_ = true;
  if (active_ && !mouseOn_) SendMouseModes(true);
  // Before the terminal is known, a terminal is all there is to go by.
  return screen_ ? TerminfoString("kmous") != nullptr : inputFd_ >= 0;
}

// Straight to the terminal: ncurses has flushed all it had by then (every
// update ends with a flush), and write() is safe on the crash path.
void NcursesDisplay::Send(std::string_view bytes) {
  while (!bytes.empty()) {
    ssize_t sent = ::write(outputFd_, bytes.data(), bytes.size());
    if (sent < 0 && errno == EINTR) continue;
    if (sent <= 0) return;
    bytes.remove_prefix(static_cast<std::size_t>(sent));
  }
}

// The bell moves nothing on the screen, so it may go past ncurses.
void NcursesDisplay::Beep() {
  if (active_) Send("\a");
}

void NcursesDisplay::SendMouseModes(bool on) {
  Send(on ? kMouseOn : kMouseOff);
  mouseOn_ = on;
}

void NcursesDisplay::ApplyTerminalSize() {
  winsize size{};
  if (::ioctl(outputFd_, TIOCGWINSZ, &size) == 0 && size.ws_row > 0 && size.ws_col > 0 &&
      (size.ws_row != LINES || size.ws_col != COLS))
    resizeterm(size.ws_row, size.ws_col);
  fits_ = COLS >= Video::kColumns && LINES >= MinimumRows();
  leftOutRow_ = fits_ && LINES < Video::kScreenRows ? spareRow_ : 0;
  originColumn_ = fits_ ? (COLS - Video::kColumns) / 2 : 0;
  originRow_ = fits_ && !leftOutRow_ ? (LINES - Video::kScreenRows) / 2 : 0;
  if (trace::On())
    trace::Line("size " + std::to_string(COLS) + "x" + std::to_string(LINES) + (fits_ ? "" : " too small"));
  werase(stdscr);
  clearok(curscr, TRUE);
  shownValid_ = false;
  noticeShown_ = false;
  cursorLevel_ = cursorColumn_ = cursorRow_ = -1;
}

void NcursesDisplay::ShowSizeNotice() {
  char text[128];
  std::snprintf(text, sizeof text, "Wrenfold needs a terminal of at least %d x %d; this one is %d x %d.",
                Video::kColumns, MinimumRows(), COLS, LINES);
  werase(stdscr);
  mvwaddstr(stdscr, 0, 0, text);
  waddstr(stdscr, " Make it larger, or press Esc to leave.");
  curs_set(0);
  wrefresh(stdscr);
  noticeShown_ = true;
}

// What each cell of the page shows: its glyph, or the character of a stand-in
// pair; "?" and a blank for a character the terminal's locale cannot draw.
static void PageGlyphs(const Video::Page& page, const StandIns& standIns,
                       std::array<char32_t, Video::kColumns * Video::kScreenRows>& glyphs) {
  std::array<unsigned char, Video::kColumns> row;
  for (int start = 0; start < static_cast<int>(glyphs.size()); start += Video::kColumns) {
    for (int column = 0; column < Video::kColumns; ++column) row[column] = page[start + column].character;
    RowGlyphs(row, std::span(glyphs).subspan(start, Video::kColumns), standIns);
    for (int i = start; i < start + Video::kColumns; ++i) {
      bool standIn = glyphs[i] != 0 && glyphs[i] != Cp437Glyph(page[i].character);
      if (!standIn || ::wcwidth(static_cast<wchar_t>(glyphs[i])) >= 0) continue;
      glyphs[i] = U'?';
      if (i + 1 < start + Video::kColumns && glyphs[i + 1] == 0) glyphs[i + 1] = U' ';
    }
  }
}

void NcursesDisplay::Put(int index, const Cell& cell, char32_t shown) {
  if (shown == 0) return;
  wchar_t glyph[2] = {static_cast<wchar_t>(shown), L'\0'};
  int colours = cell.attribute & 0x7F;
  attr_t attributes = attributesOf_[colours] | ((cell.attribute & 0x80) ? A_BLINK : 0);
  cchar_t wide;
  setcchar(&wide, glyph, attributes, pairOf_[colours], nullptr);
  mvwadd_wch(stdscr, TerminalRow(index / Video::kColumns + 1) - 1, originColumn_ + index % Video::kColumns, &wide);
}

int NcursesDisplay::TerminalRow(int screenRow) const {
  if (screenRow == leftOutRow_) return 0;
  return originRow_ + screenRow - (leftOutRow_ != 0 && screenRow > leftOutRow_ ? 1 : 0);
}

bool NcursesDisplay::UpdateCursor(std::string& shapeChange) {
  int column = video_.cursorColumn(), row = video_.cursorRow(), style = video_.cursorStyle();
  bool onScreen =
      column >= 1 && column <= Video::kColumns && row >= 1 && row <= Video::kScreenRows && row != leftOutRow_;
  bool visible = style != 0 && onScreen;
  // Without DECSCUSR, the terminal's "very visible" cursor stands in for the block.
  int level = !visible ? 0 : setCursorShape_ || style == 1 ? 1 : 2;
  bool changed = false;
  if (level != cursorLevel_) {
    curs_set(level);
    cursorLevel_ = level;
    cursorShape_ = -1;
    changed = true;
  }
  if (visible) {
    int shape = style == 1 ? kUnderlineShape : kBlockShape;
    if (shape != cursorShape_ && setCursorShape_) {
      shapeChange = tiparm(setCursorShape_, shape);
      shapeSent_ = true;
    }
    cursorShape_ = shape;
    if (column != cursorColumn_ || row != cursorRow_) {
      cursorColumn_ = column;
      cursorRow_ = row;
      changed = true;
    }
  }
  return changed;
}

void NcursesDisplay::Flush() {
  if (!active_) return;
  if (resize_.Take()) ApplyTerminalSize();
  if (!fits_) {
    if (!noticeShown_) ShowSizeNotice();
    return;
  }
  const Video::Page& page = video_.page(video_.visiblePage());
  bool pointerOnScreen = pointer_.shown && pointer_.column >= 1 && pointer_.column <= Video::kColumns &&
                         pointer_.row >= 1 && pointer_.row <= Video::kScreenRows;
  int pointerIndex = pointerOnScreen ? (pointer_.row - 1) * Video::kColumns + (pointer_.column - 1) : -1;
  bool changed = false;
  std::array<char32_t, kCells> glyphs;
  PageGlyphs(page, standIns_, glyphs);
  for (int i = 0; i < kCells; ++i) {
    if (leftOutRow_ != 0 && i / Video::kColumns + 1 == leftOutRow_) continue;
    Cell cell = page[i];
    if (i == pointerIndex) cell.attribute = PointerAttribute(cell.attribute);
    if (shownValid_ && cell == shown_[i] && glyphs[i] == shownGlyphs_[i]) continue;
    Put(i, cell, glyphs[i]);
    shown_[i] = cell;
    shownGlyphs_[i] = glyphs[i];
    changed = true;
  }
  shownValid_ = true;
  std::string shapeChange;
  changed |= UpdateCursor(shapeChange);
  if (changed) {
    if (cursorLevel_ > 0) wmove(stdscr, TerminalRow(cursorRow_) - 1, originColumn_ + cursorColumn_ - 1);
    wrefresh(stdscr);
  }
  if (!shapeChange.empty()) Send(shapeChange);
}

}  // namespace wrf
