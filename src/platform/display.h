// The monitor: renders the visible page of video memory (and the mouse pointer) on a terminal.
#pragma once

namespace wrf {

// The mouse pointer as the display draws it: 1-based screen cell, shown or not.
struct PointerCell {
  bool shown = false;
  int column = 1;
  int row = 1;
  bool operator==(const PointerCell&) const = default;
};

class Display {
 public:
  virtual ~Display() = default;
  // Takes the terminal for the full screen (alternate screen, keys and mouse
  // modes on) and paints everything. Until the first Resume, and after a
  // Suspend, the user's terminal is left as it is and console output goes to
  // it. False when there is no terminal to take.
  virtual bool Resume() = 0;
  // Gives the terminal back as it was: modes off, the user's screen shown
  // again; keys typed ahead stay unread. Safe to call more than once.
  virtual void Suspend() = 0;
  virtual bool active() const = 0;
  // While the screen is given back: clears the user's own screen, the cursor
  // at its top left, for another program that runs on it.
  virtual void ClearUserScreen() = 0;
  // Sends what changed on the visible page since the last flush. Keyboards
  // flush before they wait for a key, so a program needs to flush by itself
  // only before it pauses or works for a while without reading keys.
  virtual void Flush() = 0;
  // Asks the terminal for mouse reports, now and after every Resume. False
  // when the terminal cannot send them.
  virtual bool EnableMouseReports() = 0;
  // Where the pointer is drawn at the next flush: over the visible page, never in video memory.
  virtual void SetPointer(const PointerCell& pointer) = 0;
  // Rings the terminal's bell (BEL) while the screen is taken; nothing otherwise.
  virtual void Beep() = 0;
};

}  // namespace wrf
