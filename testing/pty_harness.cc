// Runs a program in a pseudo-terminal and reads back what a user would see, through libvterm.
#include "testing/pty_harness.h"

#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <stdexcept>

#include "text/cp437.h"
#include "text/utf8.h"

namespace wrf::testing {
namespace {

using Clock = std::chrono::steady_clock;

// Cut to whole milliseconds and never negative, as poll would take a negative time as "wait
// forever". Callers read 0 as the deadline reached, so 0.9 ms left already counts as over.
int MillisecondsLeft(Clock::time_point deadline) {
  auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
  return left > 0 ? static_cast<int>(left) : 0;
}

// The child's whole environment: the terminal's settings, and what the
// sanitizers and the shell's basics need; nothing else leaks in. An extra
// entry replaces one of these with the same name.
std::vector<std::string> ChildEnvironment(const std::vector<std::string>& extra) {
  // XDG_STATE_HOME: the kept files go beside the configuration, never into the user's own state place.
  std::vector<std::string> environment = {"TERM=xterm-256color", "LC_ALL=C.UTF-8", "ESCDELAY=25",
                                          "XDG_STATE_HOME=/dev/null/state"};
  for (const char* name : {"PATH", "HOME", "TMPDIR", "ASAN_OPTIONS", "UBSAN_OPTIONS", "LSAN_OPTIONS"})
    if (const char* value = std::getenv(name)) environment.push_back(std::string(name) + "=" + value);
  for (const std::string& entry : extra) {
    // The name keeps its "=", so "TERM=dumb" removes "TERM=xterm-256color" but would leave a
    // TERMINFO entry alone. An entry therefore has to contain one.
    std::string name = entry.substr(0, entry.find('=') + 1);
    std::erase_if(environment, [&](const std::string& e) { return e.starts_with(name); });
    environment.push_back(entry);
  }
  return environment;
}

}  // namespace

// Sets up the emulated terminal first, then starts the program on a pseudo-terminal of the same
// size. libvterm gets `this` as the user pointer of its callbacks, so the object must stay at its
// address while the terminal lives.
PtyHarness::PtyHarness(const std::string& program, const PtyRun& run) {
  vterm_ = vterm_new(run.rows, run.columns);
  vterm_set_utf8(vterm_, 1);
  // What libvterm sends back, such as encoded keys and replies to the program's queries, goes
  // through OnOutput to the program's input.
  vterm_output_set_callback(vterm_, &PtyHarness::OnOutput, this);
  screen_ = vterm_obtain_screen(vterm_);
  callbacks_.settermprop = &PtyHarness::OnTermProp;
  callbacks_.movecursor = &PtyHarness::OnMoveCursor;
  vterm_screen_set_callbacks(screen_, &callbacks_, this);
  vterm_screen_enable_altscreen(screen_, 1);
  // Reset after the callbacks are set, so the terminal's starting properties reach OnTermProp.
  vterm_screen_reset(screen_, 1);
  // Drawn before the program starts, as the screen a user would have had when launching it.
  if (!run.userScreen.empty()) vterm_input_write(vterm_, run.userScreen.data(), run.userScreen.size());

  // Everything the child needs is built before the fork: after it, only exec.
  std::vector<std::string> arguments = {program};
  arguments.insert(arguments.end(), run.arguments.begin(), run.arguments.end());
  std::vector<char*> argv;
  argv.reserve(arguments.size() + 1);
  for (auto& a : arguments) argv.push_back(a.data());
  argv.push_back(nullptr);
  std::vector<std::string> environment = ChildEnvironment(run.environment);
  std::vector<char*> envp;
  envp.reserve(environment.size() + 1);
  for (auto& e : environment) envp.push_back(e.data());
  envp.push_back(nullptr);
  // -1 leaves the stream on the terminal. The descriptors are close-on-exec, but the child's dup2
  // copies are not, so only the copies reach the program.
  int stdinFd = run.stdinFromNull ? ::open("/dev/null", O_RDONLY | O_CLOEXEC) : -1;
  int stdoutFd =
      run.stdoutFile.empty() ? -1 : ::open(run.stdoutFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);

  winsize size{};
  size.ws_row = static_cast<unsigned short>(run.rows);
  size.ws_col = static_cast<unsigned short>(run.columns);
  // The child gets a new session with the terminal as its controlling one and as its standard
  // streams; the size is in place before the program can ask for it.
  pid_ = ::forkpty(&master_, nullptr, nullptr, &size);
  if (pid_ < 0) throw std::runtime_error("forkpty failed");
  if (pid_ == 0) {
    // Replaces only the chosen streams after forkpty has set all three; standard error stays on
    // the terminal.
    if (stdinFd >= 0) ::dup2(stdinFd, STDIN_FILENO);
    if (stdoutFd >= 0) ::dup2(stdoutFd, STDOUT_FILENO);
    ::execve(argv[0], argv.data(), envp.data());
    ::_exit(127);
  }
  if (stdinFd >= 0) ::close(stdinFd);
  if (stdoutFd >= 0) ::close(stdoutFd);
  ::fcntl(master_, F_SETFD, FD_CLOEXEC);
}

PtyHarness::~PtyHarness() {
  // pid_ must be positive here, as kill with -1 would signal every process it may. SIGKILL cannot
  // be ignored, so the blocking Reap ends and leaves no zombie.
  if (!exited_ && pid_ > 0) {
    ::kill(pid_, SIGKILL);
    Reap(true);
  }
  if (master_ >= 0) ::close(master_);
  vterm_free(vterm_);
}

void PtyHarness::WriteToProgram(std::string_view bytes) {
  while (!bytes.empty()) {
    // A write may be partial; the loop goes on with the rest. Errors other than an interruption
    // drop what is left.
    ssize_t sent = ::write(master_, bytes.data(), bytes.size());
    if (sent < 0) {
      if (errno == EINTR) continue;
      return;  // the program has gone
    }
    bytes.remove_prefix(static_cast<std::size_t>(sent));
  }
}

void PtyHarness::OnOutput(const char* bytes, std::size_t length, void* user) {
  static_cast<PtyHarness*>(user)->WriteToProgram(std::string_view(bytes, length));
}

// Keeps the latest value of each property the program sets; returning 1 tells libvterm that the
// property was handled.
int PtyHarness::OnTermProp(VTermProp prop, VTermValue* value, void* user) {
  auto* self = static_cast<PtyHarness*>(user);
  switch (prop) {
    case VTERM_PROP_ALTSCREEN:
      self->altScreen_ = value->boolean;
      break;
    case VTERM_PROP_MOUSE:
      self->mouseMode_ = value->number;
      break;
    case VTERM_PROP_CURSORVISIBLE:
      self->cursorVisible_ = value->boolean;
      break;
    case VTERM_PROP_CURSORSHAPE:
      self->cursorShape_ = value->number;
      break;
    case VTERM_PROP_TITLE:
      self->title_ = value->string ? value->string : "";
      break;
    default:
      break;
  }
  return 1;
}

int PtyHarness::OnMoveCursor(VTermPos position, VTermPos, int, void* user) {
  auto* self = static_cast<PtyHarness*>(user);
  // libvterm counts from 0 and this class from 1: its position {0, 0} is column 1, row 1. Cell
  // converts the other way.
  self->cursorColumn_ = position.col + 1;
  self->cursorRow_ = position.row + 1;
  return 1;
}

void PtyHarness::Send(std::string_view bytes) { WriteToProgram(bytes); }

// libvterm encodes the key for the modes the program has switched on, and the bytes reach it
// through OnOutput.
void PtyHarness::SendKey(VTermKey key, VTermModifier modifiers) { vterm_keyboard_key(vterm_, key, modifiers); }

void PtyHarness::SendCharacter(char32_t character, VTermModifier modifiers) {
  vterm_keyboard_unichar(vterm_, character, modifiers);
}

// A press and a release in the SGR mouse form, sent whatever mode the program asked for. Button 0
// at column 10, row 5 becomes ESC [<0;10;5M and then ESC [<0;10;5m.
void PtyHarness::SendClick(int column, int row, int button) {
  std::string at = std::to_string(button) + ";" + std::to_string(column) + ";" + std::to_string(row);
  Send("\x1b[<" + at + "M\x1b[<" + at + "m");
}

void PtyHarness::Resize(int columns, int rows) {
  winsize size{};
  size.ws_row = static_cast<unsigned short>(rows);
  size.ws_col = static_cast<unsigned short>(columns);
  // The emulated screen changes before the program hears of it, so its redraw meets a screen of
  // the new size.
  vterm_set_size(vterm_, rows, columns);
  ::ioctl(master_, TIOCSWINSZ, &size);  // the kernel tells the program with SIGWINCH
}

void PtyHarness::Signal(int signal) {
  // Once reaped, the process id may belong to another process, so no signal is sent.
  if (!exited_) ::kill(pid_, signal);
}

// Closing the master side hangs up the terminal, as when a user closes the window. With
// outputEnded_ set, Pump no longer touches the descriptor and WaitForExit only looks for the exit.
void PtyHarness::HangUp() {
  if (master_ >= 0) ::close(master_);
  master_ = -1;
  outputEnded_ = true;
}

// Makes one read at most. False means that no bytes came, be it a timeout, an interruption or the
// end; outputEnded_ tells the end from the others.
bool PtyHarness::Pump(int timeoutMs) {
  if (outputEnded_) return false;
  pollfd p{master_, POLLIN, 0};
  int ready = ::poll(&p, 1, timeoutMs);
  if (ready <= 0) return false;
  char buffer[8192];
  ssize_t got = ::read(master_, buffer, sizeof buffer);
  if (got <= 0) {
    if (got < 0 && errno == EINTR) return false;
    outputEnded_ = true;  // EIO: every descriptor of the terminal's other side is closed
    return false;
  }
  bytesReceived_ += static_cast<std::size_t>(got);
  output_.append(buffer, static_cast<std::size_t>(got));
  // Feeding the emulator can call OnTermProp, OnMoveCursor and OnOutput before it returns, so the
  // state is current when Pump is done.
  vterm_input_write(vterm_, buffer, static_cast<std::size_t>(got));
  return true;
}

bool PtyHarness::WaitFor(const std::function<bool()>& condition, int timeoutMs) {
  auto deadline = Clock::now() + std::chrono::milliseconds(timeoutMs);
  // Checked before any wait, so a condition that already holds succeeds even with a timeout of 0.
  // It is checked between reads: a state that comes and goes within one chunk is not seen.
  while (!condition()) {
    int left = MillisecondsLeft(deadline);
    if (left == 0) return false;
    // A false Pump alone may be a mere pause. Once the output has ended nothing more can arrive,
    // so the last check decides.
    if (!Pump(left) && outputEnded_) return condition();
  }
  return true;
}

bool PtyHarness::WaitForText(std::string_view utf8, int timeoutMs) {
  return WaitFor([&] { return Shows(utf8); }, timeoutMs);
}

// Each chunk starts the quiet time anew, so a program that keeps printing keeps this call going.
void PtyHarness::Settle(int quietMs) {
  while (Pump(quietMs)) {
  }
}

void PtyHarness::Reap(bool wait) {
  int status = 0;
  // Without `wait`, waitpid returns 0 while the program runs, and the state stays as it was.
  if (::waitpid(pid_, &status, wait ? 0 : WNOHANG) != pid_) return;
  exited_ = true;
  exitCode_ = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

bool PtyHarness::WaitForExit(int timeoutMs) {
  auto deadline = Clock::now() + std::chrono::milliseconds(timeoutMs);
  while (!exited_) {
    int left = MillisecondsLeft(deadline);
    if (left == 0) return false;
    // Output is read while waiting, as a program blocked on a full terminal would never exit. The
    // short slices let Reap look often; after the output's end the empty poll is just a sleep.
    if (!outputEnded_)
      Pump(std::min(left, 50));
    else
      ::poll(nullptr, 0, std::min(left, 10));
    Reap(false);
  }
  // Takes in what the program wrote just before it ended, so the screen is final on return.
  Settle(0);
  return true;
}

TerminalCell PtyHarness::Cell(int column, int row) const {
  VTermScreenCell cell{};
  TerminalCell result;
  // A position outside the screen gives the default TerminalCell.
  if (!vterm_screen_get_cell(screen_, VTermPos{row - 1, column - 1}, &cell)) return result;
  // A cell never written to reads as a space, so blank areas keep their width in Row.
  if (cell.chars[0] == 0) {
    result.text = " ";
  } else if (cell.chars[0] == static_cast<std::uint32_t>(-1)) {
    // The right half of a double-width character: its text is all in the left cell.
  } else {
    // One cell can hold a base character and its combining marks, so all its code points are
    // joined.
    for (int i = 0; i < VTERM_MAX_CHARS_PER_CELL && cell.chars[i]; ++i) AppendUtf8(result.text, cell.chars[i]);
  }
  // Only palette colours are taken over; default and RGB colours leave the field at its initial
  // value.
  if (VTERM_COLOR_IS_INDEXED(&cell.fg) && !VTERM_COLOR_IS_DEFAULT_FG(&cell.fg)) result.foreground = cell.fg.indexed.idx;
  if (VTERM_COLOR_IS_INDEXED(&cell.bg) && !VTERM_COLOR_IS_DEFAULT_BG(&cell.bg)) result.background = cell.bg.indexed.idx;
  result.bold = cell.attrs.bold;
  result.underline = cell.attrs.underline != 0;
  result.blink = cell.attrs.blink;
  result.reverse = cell.attrs.reverse;
  return result;
}

std::string PtyHarness::Row(int row) const {
  int rows = 0, columns = 0;
  vterm_get_size(vterm_, &rows, &columns);
  std::string text;
  // The result is UTF-8, so a byte offset in it is not a column: "é" fills one cell but two bytes.
  for (int column = 1; column <= columns; ++column) text += Cell(column, row).text;
  return text;
}

std::string PtyHarness::Screen() const {
  int rows = 0, columns = 0;
  vterm_get_size(vterm_, &rows, &columns);
  std::string text;
  // Every row ends in a line feed, the last one too: a blank screen of 80 by 25 gives 25 * 81 =
  // 2025 bytes.
  for (int row = 1; row <= rows; ++row) text += Row(row) + "\n";
  return text;
}

std::string Cp437ToUtf8(std::string_view bytes) {
  std::string out;
  // The cast keeps the upper half in range: where char is signed, byte 0xC9 would arrive as -55
  // instead of 201.
  for (char c : bytes) AppendUtf8(out, Cp437Glyph(static_cast<unsigned char>(c)));
  return out;
}

}  // namespace wrf::testing
