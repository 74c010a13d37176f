// Keys typed to a console program: one byte at a time from standard input, without Enter on a terminal.
#include "platform/console_input.h"

#include <poll.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>

#include "base/short_string.h"
#include "platform/crash.h"

namespace wrf {
namespace {

// Waits for the byte or an end signal (Ctrl-C at the prompt is SIGINT), whichever comes first.
int ReadByte() {
  pollfd fds[2] = {{STDIN_FILENO, POLLIN, 0}, {EndSignalFd(), POLLIN, 0}};
  while (::poll(fds, 2, -1) < 0 && errno == EINTR) {
  }
  CheckEndSignal();
  unsigned char byte = 0;
  ssize_t n;
  do {
    n = ::read(STDIN_FILENO, &byte, 1);
  } while (n < 0 && errno == EINTR);
  return n == 1 ? byte : -1;
}

}  // namespace

int StdinInput::ReadKey() {
  termios saved;
  if (::tcgetattr(STDIN_FILENO, &saved) != 0) return ReadByte();
  termios raw = saved;
  raw.c_lflag &= ~static_cast<tcflag_t>(ICANON | ECHO);
  raw.c_cc[VMIN] = 1;
  raw.c_cc[VTIME] = 0;
  // A crash while the key is awaited must not leave the terminal without echo.
  SetTerminalResetHook([saved] { ::tcsetattr(STDIN_FILENO, TCSANOW, &saved); });
  ::tcsetattr(STDIN_FILENO, TCSANOW, &raw);
  int key = ReadByte();
  ::tcsetattr(STDIN_FILENO, TCSANOW, &saved);
  SetTerminalResetHook(nullptr);
  return key;
}

int ScriptedInput::ReadKey() {
  if (keys_.empty()) return -1;
  unsigned char key = static_cast<unsigned char>(keys_.front());
  keys_.pop_front();
  return key;
}

char ReadAnswer(ConsoleInput& input, std::string_view answers) {
  for (;;) {
    int key = input.ReadKey();
    if (key < 0) return 0;
    char upper = static_cast<char>(UpperChar(static_cast<unsigned char>(key)));
    if (upper != '\0' && answers.find(upper) != std::string_view::npos) return upper;
  }
}

}  // namespace wrf
