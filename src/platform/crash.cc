// Run-time errors: every end that is not orderly passes through one path that
// restores the terminal, lets the program report, and prints the runtime line.
#include "platform/crash.h"

#include <csignal>
#include <cstdio>
#include <new>
#include <unistd.h>

#include "platform/exit.h"

namespace wrf {
namespace {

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
  std::string line = RuntimeErrorLine(info) + "\n";
  ssize_t written = ::write(STDOUT_FILENO, line.data(), line.size());
  (void)written;
  return info.number;
}

void OnFatalSignal(int signal, siginfo_t* info, void*) {
  bool fault = signal == SIGSEGV || signal == SIGBUS || signal == SIGFPE || signal == SIGILL;
  CrashInfo crash{fault ? (signal == SIGFPE ? 200 : kRuntimeGeneralFault) : kRuntimeAbnormalEnd,
                  fault ? AddressOf(info->si_addr) : 0};
  ::_exit(Crash(crash));
}

void InstallSignalHandlers() {
  struct sigaction action {};
  action.sa_sigaction = OnFatalSignal;
  action.sa_flags = SA_SIGINFO | SA_RESETHAND;
  sigemptyset(&action.sa_mask);
  for (int signal : {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT, SIGTERM, SIGHUP, SIGINT, SIGQUIT})
    sigaction(signal, &action, nullptr);
}

}  // namespace

RuntimeError::RuntimeError(int number, std::uint32_t address)
    : std::runtime_error("runtime error " + std::to_string(number)), number_(number), address_(address) {}

void RaiseRuntimeError(int number) {
  throw RuntimeError(number, AddressOf(__builtin_return_address(0)));
}

std::string RuntimeErrorLine(const CrashInfo& info) {
  char text[64];
  std::snprintf(text, sizeof text, "Runtime error %d at %04X:%04X.", info.number,
                static_cast<unsigned>(info.address >> 16), static_cast<unsigned>(info.address & 0xFFFF));
  return text;
}

void SetTerminalResetHook(std::function<void()> hook) { TerminalResetHook() = std::move(hook); }
void SetCrashReport(std::function<void(const CrashInfo&)> report) { Report() = std::move(report); }
void SwitchOffCrashReport() { Report() = nullptr; }

int RunProgramMain(const std::function<void()>& body) {
  crashed = false;
  InstallSignalHandlers();
  try {
    body();
    return 0;
  } catch (const ProgramExit& exit) {
    if (auto reset = TerminalResetHook()) reset();
    return exit.code;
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
