// The keyboard on a real terminal: reads the terminal's bytes, decodes them, queues DOS key codes.
#include "platform/terminal_keyboard.h"

#include <poll.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <string_view>

#include "platform/crash.h"
#include "platform/exit.h"
#include "platform/trace.h"
#include "text/charset.h"
#include "text/key_codes.h"
#include "text/key_names.h"

namespace wrf {
namespace {

constexpr unsigned char kCtrlC = 3;
constexpr unsigned char kCtrlZ = 26;

// A steady clock, so that setting the system time cannot shorten or stretch the decoder's Esc
// delay.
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
  // The enum values index the name tables, so both have to keep the same order.
  return "mouse " + std::string(kActions[static_cast<int>(report.action)]) + " " +
         std::string(kButtons[static_cast<int>(report.button)]) + " " + std::to_string(report.column) + "," +
         std::to_string(report.row);
}

}  // namespace

TerminalKeyboard::TerminalKeyboard(NcursesDisplay& display, StandIns& standIns, TerminalMouse* mouse)
    : display_(display), standIns_(standIns), mouse_(mouse), decoder_(standIns, display.escapeDelayMs()) {}

bool TerminalKeyboard::Hurrying() {
  if (!EndingOnSignal()) return false;
  // Keys already queued are read first; Esc is added only when the queue has run dry, so it never
  // piles up.
  if (keys_.empty()) keys_.push_back(keys::kEscape);
  return true;
}

bool TerminalKeyboard::KeyPressed() {
  if (Hurrying()) return true;
  // The limit holds for one call: it is put back to 20 ms even when a queued key makes waiting
  // needless.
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
    if (display_.inputFd() < 0) RaiseRuntimeError(kRuntimeAbnormalEnd);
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

  bool reading = display_.inputFd() >= 0;
  pollfd fds[3] = {{EndSignalFd(), POLLIN, 0}, {display_.resizeFd(), POLLIN, 0}, {display_.inputFd(), POLLIN, 0}};
  int ready = ::poll(fds, reading ? 3 : 2, timeoutMs);
  CheckEndSignal();
  if (TakeStopRequest()) StopForTheShell();
  if (ready <= 0) return;
  if (fds[1].revents & POLLIN) display_.Flush();  // redraw for the new size at once
  if (!reading || fds[2].revents == 0) return;

  char buffer[4096];
  ssize_t got = ::read(display_.inputFd(), buffer, sizeof buffer);
  if (got > 0) {
    if (trace::On())
      trace::Line("input " + (trace::InputHidden()
                                  ? std::string("(hidden)")
                                  : trace::Hex(std::string_view(buffer, static_cast<std::size_t>(got)))));
    Take(decoder_.Feed(std::string_view(buffer, static_cast<std::size_t>(got)), NowMs()));
    if (stopTyped_) StopForTheShell();
  } else if (got == 0 || (errno != EINTR && errno != EAGAIN)) {
    RaiseEndSignal(SIGHUP);  // the terminal hung up: the end its hang-up signal would bring
  }
}

namespace {

// How an SGR mouse report goes on after `sofar`: ESC [ < digits ; digits ; digits, then M or m.
enum class ReportByte { kPart, kEnd, kOther };
ReportByte NextReportByte(std::string_view sofar, char byte) {
  static constexpr std::string_view kStart = "\x1b[<";
  if (sofar.size() < kStart.size()) return byte == kStart[sofar.size()] ? ReportByte::kPart : ReportByte::kOther;
  const std::string_view fields = sofar.substr(kStart.size());
  const auto separators = std::count(fields.begin(), fields.end(), ';');
  const bool fieldStarted = !fields.empty() && fields.back() != ';';
  if (byte >= '0' && byte <= '9') return ReportByte::kPart;
  if (byte == ';' && fieldStarted && separators < 2) return ReportByte::kPart;
  if ((byte == 'M' || byte == 'm') && fieldStarted && separators == 2) return ReportByte::kEnd;
  return ReportByte::kOther;
}

// The rest of a report follows its first byte at once; this long without a byte, it is no report.
constexpr int kReportGapMs = 50;

}  // namespace

bool TerminalKeyboard::TakeMouseReport(int milliseconds) {
  const int fd = display_.inputFd();
  if (fd < 0) return false;
  display_.Flush();
  std::string report;
  for (int wait = milliseconds;; wait = kReportGapMs) {
    pollfd input{fd, POLLIN, 0};
    unsigned char byte = 0;
    bool got = ::poll(&input, 1, wait) == 1 && ::read(fd, &byte, 1) == 1;
    ReportByte kind = got ? NextReportByte(report, static_cast<char>(byte)) : ReportByte::kOther;
    if (got) report.push_back(static_cast<char>(byte));
    if (kind == ReportByte::kEnd) {
      Take(decoder_.Feed(report, NowMs()));
      return true;
    }
    if (kind == ReportByte::kOther) {
      // Given back at the end of the input, so what is still waiting comes along to keep the order.
      int waiting = 0;
      if (!report.empty() && ::ioctl(fd, FIONREAD, &waiting) == 0 && waiting > 0) {
        std::string rest(static_cast<std::size_t>(waiting), '\0');
        ssize_t more = ::read(fd, rest.data(), rest.size());
        if (more > 0) report.append(rest, 0, static_cast<std::size_t>(more));
      }
      for (char c : report) ::ioctl(fd, TIOCSTI, &c);
      return false;
    }
  }
}

// The terminal back to the user and the job stopped; when it goes on, the
// screen as it was, and nothing typed meanwhile is taken for the program.
void TerminalKeyboard::StopForTheShell() {
  stopTyped_ = false;
  display_.Suspend();
  StopThisJob();
  display_.Resume();
  ::tcflush(display_.inputFd(), TCIFLUSH);
}

void TerminalKeyboard::TakeAtNotice(const DosKey& key) {
  if (key.character == keys::kEscape) throw UserLeaves{};
}

void TerminalKeyboard::Take(const std::vector<InputEvent>& events) {
  for (const InputEvent& event : events) {
    if (trace::On()) trace::Line(TraceText(event));
    bool atNotice = display_.active() && !display_.screenFits();
    if (const auto* key = std::get_if<DosKey>(&event)) {
      // The terminal gives Ctrl-C as a byte while the screen is taken: it ends the run as SIGINT would.
      if (key->character == kCtrlC) RaiseEndSignal(SIGINT);
      // Ctrl-Z stops the job as SIGTSTP would; what was typed after it is dropped.
      if (key->character == kCtrlZ) {
        stopTyped_ = true;
        return;
      }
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
