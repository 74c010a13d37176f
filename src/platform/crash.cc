// Run-time errors: every end that is not orderly passes through one path that
// restores the terminal, lets the program report, and prints the runtime line.
//
// Signals: the end signals only set a flag and write a byte to a pipe (both
// async-signal-safe); the program raises the end itself at its next check. The
// faults cannot wait for that, so their handler gives the terminal back with
// write() and tcsetattr() from a reset prepared beforehand, writes the runtime
// line from a fixed buffer and leaves with _exit(). A second end signal that
// finds the first still unnoticed after two seconds ends the same way, with
// the signal's line and status instead of the runtime line.
#include "platform/crash.h"

#include <fcntl.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <new>
#include <string_view>

#include "platform/exit.h"
#include "platform/trace.h"

namespace wrf {
namespace {

constexpr int kEndSignals[] = {SIGTERM, SIGHUP, SIGINT, SIGQUIT};
constexpr int kFaultSignals[] = {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT};

std::function<void()>& TerminalResetHook() {
  static std::function<void()> hook;
  return hook;
}

std::function<void(const CrashInfo&)>& Report() {
  static std::function<void(const CrashInfo&)> report;
  return report;
}

std::uint32_t AddressOf(const void* where) {
  auto value = reinterpret_cast<std::uintptr_t>(where);
  return static_cast<std::uint32_t>(value);
}

bool crashed = false;

volatile sig_atomic_t endSignal = 0;  // the first end signal that came; 0 for none
volatile sig_atomic_t endRaised = 0;  // the program has begun its end
timespec endSignalTime{};             // when the first end signal came
// A run that has not noticed an end signal this long after it came is stuck
// (in a read that does not end, say): a second signal then ends it at once.
constexpr long kStuckSeconds = 2;
int endPipe[2] = {-1, -1};

// The fault handler's terminal reset, filled in while no fault can be handled half-way.
struct EmergencyReset {
  char bytes[512];
  std::size_t length = 0;
  int fd = -1;
  ::termios modes{};
  bool hasModes = false;
};
EmergencyReset emergency;
volatile sig_atomic_t emergencyReady = 0;

void WriteAll(int fd, const char* bytes, std::size_t length) {
  while (length > 0) {
    ssize_t sent = ::write(fd, bytes, length);
    if (sent <= 0) return;
    bytes += sent;
    length -= static_cast<std::size_t>(sent);
  }
}

// Runs at most once per program, whatever ends it.
int Crash(const CrashInfo& info) {
  if (crashed) return info.number;
  crashed = true;
  if (auto reset = TerminalResetHook()) reset();
  if (auto report = Report()) {
    Report() = nullptr;
    report(info);
  }
  std::fflush(stdout);
  if (trace::On()) trace::Line("crash " + RuntimeErrorLine(info));
  std::string line = RuntimeErrorLine(info) + "\n";
  WriteAll(STDOUT_FILENO, line.data(), line.size());
  return info.number;
}

void EmergencyEnd(int number, std::uint32_t address);
void EmergencySignalEnd(int signal);

void OnEndSignal(int signal) {
  int saved = errno;
  timespec now{};
  clock_gettime(CLOCK_MONOTONIC, &now);
  if (endSignal == 0) {
    endSignalTime = now;
    endSignal = signal;
  } else if (!endRaised && now.tv_sec - endSignalTime.tv_sec >= kStuckSeconds) {
    EmergencySignalEnd(endSignal);
  }
  char byte = 1;
  ssize_t written = ::write(endPipe[1], &byte, 1);  // a full pipe is awake already
  (void)written;
  errno = saved;
}

// "Runtime error NNN at SSSS:OOOO.\n" without the formatting library.
std::size_t FormatRuntimeLine(char* out, int number, std::uint32_t address) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  static constexpr char kStart[] = "Runtime error ";
  std::size_t n = 0;
  for (const char* c = kStart; *c; ++c) out[n++] = *c;
  out[n++] = static_cast<char>('0' + number / 100 % 10);
  out[n++] = static_cast<char>('0' + number / 10 % 10);
  out[n++] = static_cast<char>('0' + number % 10);
  for (const char* c = " at "; *c; ++c) out[n++] = *c;
  for (int shift = 28; shift >= 0; shift -= 4) {
    out[n++] = kHex[(address >> shift) & 0xF];
    if (shift == 16) out[n++] = ':';
  }
  out[n++] = '.';
  out[n++] = '\n';
  return n;
}

void OnFault(int signal, siginfo_t* info, void*) {
  int number = signal == SIGFPE ? 200 : signal == SIGABRT ? kRuntimeAbnormalEnd : kRuntimeGeneralFault;
  EmergencyEnd(number, signal == SIGABRT ? 0 : AddressOf(info->si_addr));
}

void EmergencyTerminalReset() {
  if (!emergencyReady) return;
  if (emergency.hasModes) tcsetattr(emergency.fd, TCSANOW, &emergency.modes);
  WriteAll(emergency.fd, emergency.bytes, emergency.length);
}

// The signal's line without the formatting library; the names are static texts.
std::size_t FormatSignalLine(char* out, std::size_t size, std::string_view program, int signal) {
  const char* name = sigabbrev_np(signal);
  const char* description = sigdescr_np(signal);
  std::string_view parts[] = {program, ": ended by SIG", name ? name : "?", " (", description ? description : "?",
                              ")\n"};
  std::size_t n = 0;
  for (std::string_view part : parts)
    for (char c : part)
      if (n + 1 < size) out[n++] = c;
  return n;
}

// A signal's end inside its handler: the terminal back, the line, out.
void EmergencySignalEnd(int signal) {
  EmergencyTerminalReset();
  char line[160];
  WriteAll(STDERR_FILENO, line, FormatSignalLine(line, sizeof line, program_invocation_short_name, signal));
  trace::Line("signal end (stuck)");
  ::_exit(128 + signal);
}

// The end inside a handler: the terminal back, the runtime line, out.
void EmergencyEnd(int number, std::uint32_t address) {
  EmergencyTerminalReset();
  char line[64];
  std::size_t length = FormatRuntimeLine(line, number, address);
  WriteAll(STDOUT_FILENO, line, length);
  char traced[72] = "crash ";
  std::memcpy(traced + 6, line, length - 1);  // without the line end, which the trace adds
  trace::Line(std::string_view(traced, length + 5));
  ::_exit(number);
}

volatile sig_atomic_t stopRequested = 0;
bool catchingStop = false;

void OnStopSignal(int) {
  int saved = errno;
  stopRequested = 1;
  char byte = 1;
  ssize_t written = ::write(endPipe[1], &byte, 1);
  (void)written;
  errno = saved;
}

void SetStopDisposition(bool catching) {
  struct sigaction stop {};
  stop.sa_handler = catching ? OnStopSignal : SIG_DFL;
  stop.sa_flags = SA_RESTART;
  sigemptyset(&stop.sa_mask);
  sigaction(SIGTSTP, &stop, nullptr);
}

void InstallSignalHandlers() {
  if (endPipe[0] < 0 && ::pipe2(endPipe, O_CLOEXEC | O_NONBLOCK) != 0) endPipe[0] = endPipe[1] = -1;
  struct sigaction end {};
  end.sa_handler = OnEndSignal;
  end.sa_flags = SA_RESTART;  // the program's reads and writes go on; its waits poll the pipe
  sigemptyset(&end.sa_mask);
  for (int signal : kEndSignals) sigaction(signal, &end, nullptr);
  struct sigaction fault {};
  fault.sa_sigaction = OnFault;
  fault.sa_flags = SA_SIGINFO | SA_RESETHAND;
  sigemptyset(&fault.sa_mask);
  for (int signal : kFaultSignals) sigaction(signal, &fault, nullptr);
}

}  // namespace

RuntimeError::RuntimeError(int number, std::uint32_t address)
    : std::runtime_error("runtime error " + std::to_string(number)), number_(number), address_(address) {}

void RaiseRuntimeError(int number) { throw RuntimeError(number, AddressOf(__builtin_return_address(0))); }

std::string RuntimeErrorLine(const CrashInfo& info) {
  char text[64];
  std::snprintf(text, sizeof text, "Runtime error %d at %04X:%04X.", info.number,
                static_cast<unsigned>(info.address >> 16), static_cast<unsigned>(info.address & 0xFFFF));
  return text;
}

void SetTerminalResetHook(std::function<void()> hook) { TerminalResetHook() = std::move(hook); }
void SetCrashReport(std::function<void(const CrashInfo&)> report) { Report() = std::move(report); }
void SwitchOffCrashReport() { Report() = nullptr; }

int EndSignalFd() { return endPipe[0]; }

std::string SignalEndLine(std::string_view program, int signal) {
  char line[160];
  std::size_t length = FormatSignalLine(line, sizeof line, program, signal);
  return std::string(line, length - 1);
}

void CheckEndSignal() {
  if (endSignal == 0 || endRaised) return;
  endRaised = 1;
  throw SignalEnd{endSignal};
}

int PendingEndSignal() { return endRaised ? 0 : endSignal; }

bool EndingOnSignal() { return endRaised; }

void RaiseEndSignal(int signal) {
  if (endSignal == 0) endSignal = signal;
  endRaised = 1;
  throw SignalEnd{endSignal};
}

void CatchStopSignal(bool catching) {
  if (catching == catchingStop) return;
  catchingStop = catching;
  SetStopDisposition(catching);
}

bool TakeStopRequest() {
  if (!stopRequested) return false;
  stopRequested = 0;
  return true;
}

void StopThisJob() {
  SetStopDisposition(false);
  sigset_t stop;
  sigemptyset(&stop);
  sigaddset(&stop, SIGTSTP);
  sigprocmask(SIG_UNBLOCK, &stop, nullptr);
  if (trace::On()) trace::Line("stop");
  // The whole job, as the terminal's Ctrl-Z would: a mail reader that started this program stops with it.
  ::kill(0, SIGTSTP);
  if (trace::On()) trace::Line("continued");
  stopRequested = 0;
  SetStopDisposition(catchingStop);
}

void SetEmergencyTerminalReset(int fd, std::string_view bytes, const ::termios* modes) {
  emergencyReady = 0;
  emergency.fd = fd;
  emergency.length = std::min(bytes.size(), sizeof emergency.bytes);
  std::copy_n(bytes.data(), emergency.length, emergency.bytes);
  emergency.hasModes = modes != nullptr;
  if (modes) emergency.modes = *modes;
  emergencyReady = 1;
}

void ClearEmergencyTerminalReset() { emergencyReady = 0; }

int RunProgramMain(const std::function<void()>& body) {
  crashed = false;
  endSignal = 0;
  endRaised = 0;
  InstallSignalHandlers();
  trace::StartFromEnvironment();
  try {
    body();
    return 0;
  } catch (const ProgramExit& exit) {
    if (auto reset = TerminalResetHook()) reset();
    if (trace::On()) trace::Line("exit " + std::to_string(exit.code));
    return exit.code;
  } catch (const UserLeaves&) {  // a program that has nothing to put back ends at once
    if (auto reset = TerminalResetHook()) reset();
    return 0;
  } catch (const SignalEnd& end) {
    if (auto reset = TerminalResetHook()) reset();
    std::fflush(stdout);
    const std::string line = SignalEndLine(program_invocation_short_name, end.signal);
    if (trace::On()) trace::Line("signal end " + line);
    std::fprintf(stderr, "%s\n", line.c_str());
    return 128 + end.signal;
  } catch (const RuntimeError& error) {
    return Crash({error.number(), error.address()});
  } catch (const std::bad_alloc&) {
    return Crash({kRuntimeHeapOverflow, 0});
  } catch (const std::out_of_range&) {
    return Crash({kRuntimeRangeError, 0});
  } catch (...) {
    return Crash({kRuntimeAbnormalEnd, 0});
  }
}

}  // namespace wrf
