// The keyboard on a real terminal: reads the terminal's bytes, decodes them, queues DOS key codes.
#include "platform/terminal_keyboard.h"

#include <poll.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <string_view>

#include "text/charset.h"
#include "platform/crash.h"
#include "platform/exit.h"
#include "text/key_codes.h"
#include "text/key_names.h"
#include "platform/trace.h"

namespace wrf {
namespace {

constexpr unsigned char kCtrlC = 3;

std::int64_t NowMs() {
  using namespace std::chrono;
  return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

// The trace's line for one decoded event: "key Down", "mouse press left 12,5".
std::string TraceText(const InputEvent& event) {
  if (trace::InputHidden()) return "key (hidden)";
  if (const auto* key = std::get_if<DosKey>(&event)) return "key " + KeyName(*key);
  static constexpr std::string_view kActions[] = {"press", "release", "motion"};
  static constexpr std::string_view kButtons[] = {"none", "left", "middle", "right"};
  const auto& report = std::get<MouseReport>(event);
  return "mouse " + std::string(kActions[static_cast<int>(report.action)]) + " " +
         std::string(kButtons[static_cast<int>(report.button)]) + " " + std::to_string(report.column) + "," +
         std::to_string(report.row);
}

}  // namespace

TerminalKeyboard::TerminalKeyboard(NcursesDisplay& display, StandIns& standIns, TerminalMouse* mouse)
    : display_(display), standIns_(standIns), mouse_(mouse), decoder_(standIns, display.escapeDelayMs()) {}

bool TerminalKeyboard::Hurrying() {
  if (!EndingOnSignal()) return false;
  if (keys_.empty()) keys_.push_back(keys::kEscape);
  return true;
}

bool TerminalKeyboard::KeyPressed() {
  if (Hurrying()) return true;
  int limit = nextWaitMs_;
  nextWaitMs_ = kPollingWaitMs;
  if (mouse_ && mouse_->anyButtonDown()) limit = kPollingWaitMs;  // a held button repeats by polling
  if (keys_.empty()) Take(decoder_.Expire(NowMs()));
  if (keys_.empty()) Wait(limit);
  return !keys_.empty();
}

unsigned char TerminalKeyboard::ReadKey() {
  while (keys_.empty() && !Hurrying()) {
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
    standIns_.SetTyped({static_cast<char>(pair >> 8), static_cast<char>(pair & 0xFF)});
  }
  scanNext_ = !scanNext_ && key == 0;
  return key;
}

void TerminalKeyboard::Wait(int timeoutMs) {
  CheckEndSignal();
  display_.Flush();
  int untilEscape = decoder_.MillisecondsToExpiry(NowMs());
  if (untilEscape >= 0 && (timeoutMs < 0 || untilEscape < timeoutMs)) timeoutMs = untilEscape;

  bool reading = !inputClosed_ && display_.inputFd() >= 0;
  pollfd fds[3] = {{EndSignalFd(), POLLIN, 0}, {display_.resizeFd(), POLLIN, 0}, {display_.inputFd(), POLLIN, 0}};
  int ready = ::poll(fds, reading ? 3 : 2, timeoutMs);
  CheckEndSignal();
  if (ready <= 0) return;
  if (fds[1].revents & POLLIN) display_.Flush();  // redraw for the new size at once
  if (!reading || fds[2].revents == 0) return;

  char buffer[4096];
  ssize_t got = ::read(display_.inputFd(), buffer, sizeof buffer);
  if (got > 0) {
    if (trace::On())
      trace::Line("input " + (trace::InputHidden() ? std::string("(hidden)")
                                                   : trace::Hex(std::string_view(buffer, static_cast<std::size_t>(got)))));
    Take(decoder_.Feed(std::string_view(buffer, static_cast<std::size_t>(got)), NowMs()));
  } else if (got == 0 || (errno != EINTR && errno != EAGAIN)) {
    inputClosed_ = true;  // the terminal hung up
  }
}

void TerminalKeyboard::TakeAtNotice(const DosKey& key) {
  if (key.character == kCtrlC) RaiseInterrupt();
  if (key.character == keys::kEscape) throw UserLeaves{};
}

void TerminalKeyboard::Take(const std::vector<InputEvent>& events) {
  for (const InputEvent& event : events) {
    if (trace::On()) trace::Line(TraceText(event));
    bool atNotice = display_.active() && !display_.screenFits();
    if (const auto* key = std::get_if<DosKey>(&event)) {
      if (atNotice) {
        TakeAtNotice(*key);
        continue;
      }
      keys_.push_back(key->character);
      if (key->character == 0) keys_.push_back(key->scan);
      if (key->character == 0 && key->scan == keys::kTypedStandIn) typedStandIns_.push_back(key->standIn);
    } else if (mouse_ && !atNotice) {
      MouseReport report = std::get<MouseReport>(event);
      display_.ToScreenCell(report.column, report.row);
      mouse_->Report(report);
    }
  }
}

}  // namespace wrf
