// The keyboard on a real terminal: reads the terminal's bytes, decodes them, queues DOS key codes.
#include "platform/terminal_keyboard.h"

#include <poll.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <string_view>

#include "platform/charset.h"
#include "platform/crash.h"
#include "platform/key_codes.h"

namespace wrf {
namespace {

std::int64_t NowMs() {
  using namespace std::chrono;
  return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

}  // namespace

TerminalKeyboard::TerminalKeyboard(NcursesDisplay& display, TerminalMouse* mouse)
    : display_(display), mouse_(mouse), decoder_(display.escapeDelayMs()) {}

bool TerminalKeyboard::KeyPressed() {
  if (keys_.empty()) Take(decoder_.Expire(NowMs()));
  if (keys_.empty()) Wait(kIdleWaitMs);
  return !keys_.empty();
}

unsigned char TerminalKeyboard::ReadKey() {
  while (keys_.empty()) {
    Take(decoder_.Expire(NowMs()));
    if (!keys_.empty()) break;
    if (inputClosed_ || display_.inputFd() < 0) RaiseRuntimeError(kRuntimeAbnormalEnd);
    Wait(-1);
  }
  unsigned char key = keys_.front();
  keys_.pop_front();
  // The text fields read the typed character's pair as they read its key.
  if (scanNext_ && key == keys::kTypedStandIn && !typedStandIns_.empty()) {
    std::uint16_t pair = typedStandIns_.front();
    typedStandIns_.pop_front();
    RunStandIns().SetTyped({static_cast<char>(pair >> 8), static_cast<char>(pair & 0xFF)});
  }
  scanNext_ = !scanNext_ && key == 0;
  return key;
}

void TerminalKeyboard::Wait(int timeoutMs) {
  display_.Flush();
  int untilEscape = decoder_.MillisecondsToExpiry(NowMs());
  if (untilEscape >= 0 && (timeoutMs < 0 || untilEscape < timeoutMs)) timeoutMs = untilEscape;

  bool reading = !inputClosed_ && display_.inputFd() >= 0 && (display_.screenFits() || !display_.active());
  pollfd fds[2] = {{display_.resizeFd(), POLLIN, 0}, {display_.inputFd(), POLLIN, 0}};
  if (::poll(fds, reading ? 2 : 1, timeoutMs) <= 0) return;
  if (fds[0].revents & POLLIN) display_.Flush();  // redraw for the new size at once
  if (!reading || fds[1].revents == 0) return;

  char buffer[4096];
  ssize_t got = ::read(display_.inputFd(), buffer, sizeof buffer);
  if (got > 0) {
    Take(decoder_.Feed(std::string_view(buffer, static_cast<std::size_t>(got)), NowMs()));
  } else if (got == 0 || (errno != EINTR && errno != EAGAIN)) {
    inputClosed_ = true;  // the terminal hung up
  }
}

void TerminalKeyboard::Take(const std::vector<InputEvent>& events) {
  for (const InputEvent& event : events) {
    if (const auto* key = std::get_if<DosKey>(&event)) {
      keys_.push_back(key->character);
      if (key->character == 0) keys_.push_back(key->scan);
      if (key->character == 0 && key->scan == keys::kTypedStandIn) typedStandIns_.push_back(key->standIn);
    } else if (mouse_) {
      MouseReport report = std::get<MouseReport>(event);
      display_.ToScreenCell(report.column, report.row);
      mouse_->Report(report);
    }
  }
}

}  // namespace wrf
