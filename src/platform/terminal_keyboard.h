// The keyboard on a real terminal: reads the terminal's bytes, decodes them, queues DOS key codes.
#pragma once

#include <cstdint>
#include <deque>
#include <vector>

#include "platform/display_ncurses.h"
#include "platform/key_decoder.h"
#include "platform/keyboard.h"
#include "platform/terminal_mouse.h"

namespace wrf {

// Mouse reports that arrive with the keys go to `mouse` (none: they are
// dropped). The display is flushed before every wait, and its resizes are
// served while waiting; while the terminal is too small, input stays unread.
class TerminalKeyboard : public Keyboard {
 public:
  explicit TerminalKeyboard(NcursesDisplay& display, TerminalMouse* mouse = nullptr);

  // With nothing queued, waits up to 20 ms for input.
  bool KeyPressed() override;
  // Waits as long as it takes. A terminal that has gone away is a run-time error.
  unsigned char ReadKey() override;

 private:
  static constexpr int kIdleWaitMs = 20;

  // Flushes the display, waits up to `timeoutMs` (-1: without limit) for
  // input or a resize, and decodes what came.
  void Wait(int timeoutMs);
  void Take(const std::vector<InputEvent>& events);

  NcursesDisplay& display_;
  TerminalMouse* mouse_;
  KeyDecoder decoder_;
  std::deque<unsigned char> keys_;
  // The stand-in pairs of the typed keys::kTypedStandIn keys in keys_, in order.
  std::deque<std::uint16_t> typedStandIns_;
  bool scanNext_ = false;  // the next byte of keys_ is the scan code of an extended key
  bool inputClosed_ = false;
};

}  // namespace wrf
