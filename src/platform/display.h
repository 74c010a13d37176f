// The monitor: renders the visible page of video memory (and the mouse pointer) on a terminal.
#pragma once

namespace wrf {

class Display {
 public:
  virtual ~Display() = default;
  // Takes the terminal for the full screen (alternate screen, keys and mouse
  // modes on) and paints everything. Until the first Resume, and after a
  // Suspend, the user's terminal is left as it is and console output goes to it.
  virtual void Resume() = 0;
  // Gives the terminal back as it was: modes off, pending input drained, the
  // user's screen shown again. Safe to call more than once.
  virtual void Suspend() = 0;
  virtual bool active() const = 0;
  // Sends what changed on the visible page since the last flush.
  virtual void Flush() = 0;
};

}  // namespace wrf
