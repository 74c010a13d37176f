// The keyboard on a real terminal: reads the terminal's bytes, decodes them, queues DOS key codes.
#pragma once

#include <cstdint>
#include <deque>
#include <vector>

#include "platform/display_ncurses.h"
#include "platform/keyboard.h"
#include "platform/terminal_mouse.h"
#include "text/key_decoder.h"

namespace wrf {

// Mouse reports that arrive with the keys go to `mouse` (none: they are
// dropped). The display is flushed before every wait, and its resizes are
// served while waiting. Every wait blocks in poll() on the terminal, the
// resize pipe and the end-signal pipe, so a waiting program uses no CPU; an
// end signal is raised (CheckEndSignal) as soon as a wait sees it. Ctrl-C
// typed ends the run as SIGINT does, a terminal that hangs up as SIGHUP does;
// Ctrl-Z typed (or SIGTSTP) gives the terminal back and stops the job, and
// `fg` brings the screen back as it was.
//
// While the terminal is too small for the screen, the keys are not the
// program's: Esc leaves (UserLeaves), Ctrl-C interrupts, the rest is dropped.
class TerminalKeyboard : public Keyboard {
 public:
  // A character typed that code page 437 cannot hold becomes a pair of `standIns`.
  TerminalKeyboard(NcursesDisplay& display, StandIns& standIns, TerminalMouse* mouse = nullptr);

  // With nothing queued, waits for input as long as LimitNextWait allowed
  // (20 ms when it was not called, or while a mouse button is held).
  bool KeyPressed() override;
  // Waits as long as it takes.
  unsigned char ReadKey() override;
  void LimitNextWait(int milliseconds) override { nextWaitMs_ = milliseconds; }
  // Reads the terminal a byte at a time while the bytes make an SGR mouse
  // report; bytes that turn out to be something else are given back to the
  // terminal's input (TIOCSTI, where the system allows it), in their order,
  // with what else was waiting behind them.
  bool TakeMouseReport(int milliseconds) override;

 private:
  static constexpr int kPollingWaitMs = 20;

  // Flushes the display, waits up to `timeoutMs` (-1: without limit) for
  // input, a resize or an end signal, and decodes what came.
  void Wait(int timeoutMs);
  void Take(const std::vector<InputEvent>& events);
  // Keys typed while the size notice shows.
  void TakeAtNotice(const DosKey& key);
  void StopForTheShell();
  // While the run ends on a signal, a wait never blocks: every read is Esc.
  bool Hurrying();

  NcursesDisplay& display_;
  StandIns& standIns_;
  TerminalMouse* mouse_;
  KeyDecoder decoder_;
  std::deque<unsigned char> keys_;
  // The stand-in pairs of the typed keys::kTypedStandIn keys in keys_, in order.
  std::deque<std::uint16_t> typedStandIns_;
  bool scanNext_ = false;  // the next byte of keys_ is the scan code of an extended key
  int nextWaitMs_ = kPollingWaitMs;
  bool stopTyped_ = false;  // Ctrl-Z came with the last input
};

}  // namespace wrf
