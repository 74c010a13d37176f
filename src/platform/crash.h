// Run-time errors: every end that is not orderly passes through one path that
// restores the terminal, lets the program report, and prints the runtime line.
#pragma once

#include <cstdint>
#include <functional>
#include <stdexcept>
#include <string>
#include <string_view>

struct termios;

namespace wrf {

// Error numbers of the run-time library.
inline constexpr int kRuntimeRangeError = 201;
inline constexpr int kRuntimeHeapOverflow = 203;
inline constexpr int kRuntimeGeneralFault = 216;
inline constexpr int kRuntimeAbnormalEnd = 255;

// An unchecked I/O error, a range or heap error, raised where it happened.
class RuntimeError : public std::runtime_error {
 public:
  RuntimeError(int number, std::uint32_t address);
  int number() const { return number_; }
  // Where it was raised, as the 16:16 error address (0 when unknown).
  std::uint32_t address() const { return address_; }

 private:
  int number_;
  std::uint32_t address_;
};

// Raises a run-time error whose address is the caller's.
[[noreturn]] void RaiseRuntimeError(int number);

struct CrashInfo {
  int number = 0;
  std::uint32_t address = 0;  // segment << 16 | offset; 0 for an abnormal end
};

// "Runtime error N at SSSS:OOOO." as the run-time library prints it.
std::string RuntimeErrorLine(const CrashInfo& info);

// Called first on every crash, to give the user's terminal back.
void SetTerminalResetHook(std::function<void()> hook);
// The program's own report (none when unset or switched off).
void SetCrashReport(std::function<void(const CrashInfo&)> report);
void SwitchOffCrashReport();

// Runs a program's main: an orderly end (ProgramExit) gives its code; the end
// of a signal (SignalEnd) 128 + the signal, after its line; a run-time error,
// an uncaught exception or a fault resets the terminal, runs the report,
// prints the runtime line and gives the error number.
int RunProgramMain(const std::function<void()>& body);

// The end of a run on a signal (hang-up, interrupt, quit, terminate, Ctrl-C
// typed, the terminal gone). It unwinds as a run-time error does, so that the
// run puts the user's files back whole on the way out, but it is no fault:
// RunProgramMain gives the terminal back, writes one line on standard error
// and ends with status 128 + the signal, without the crash report.
struct SignalEnd {
  int signal = 0;
};

// "wrenfld: ended by SIGTERM (Terminated)": the line of a signal end.
std::string SignalEndLine(std::string_view program, int signal);

// The end signals are only recorded by their handler, which also makes
// EndSignalFd() readable so that a wait wakes. The program notices the
// signal at its next check and ends there (SignalEnd).
int EndSignalFd();
// Raises that end once an end signal has come; does nothing before one has,
// and nothing after it has raised once (a second signal only hurries the end).
// A program stuck where it never checks ends at a second signal that comes
// two seconds or more after the first, from the handler.
void CheckEndSignal();
// The end signal that has come and not yet been raised; 0 when none has.
int PendingEndSignal();
// True once the end of a signal is under way: waits for the user return at once.
bool EndingOnSignal();
// The end of `signal` as if it had come and been noticed: Ctrl-C typed where
// the terminal gives it as a byte (SIGINT), a terminal that hung up (SIGHUP).
[[noreturn]] void RaiseEndSignal(int signal);

// Job control while a full screen holds the terminal: SIGTSTP is then only
// recorded (it wakes EndSignalFd's waits too), so that the screen's owner can
// give the terminal back before it stops; otherwise it stops the program as usual.
void CatchStopSignal(bool catching);
// True once for each stop asked for (SIGTSTP) while it was caught.
bool TakeStopRequest();
// Stops this program's job as the terminal's Ctrl-Z does, returning when the
// job is continued (fg). A job no shell could continue is not stopped.
void StopThisJob();

// What the fault handler (a bad address, a bad instruction) sends to give the
// terminal back: such a fault ends the program inside the handler, where only
// write() and tcsetattr() may run. The display sets it while it holds the
// terminal; `modes` are the terminal's own modes (null: leave them).
void SetEmergencyTerminalReset(int fd, std::string_view bytes, const ::termios* modes);
void ClearEmergencyTerminalReset();

}  // namespace wrf
