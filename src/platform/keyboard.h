// The BIOS keyboard as the programs poll it: an extended key arrives as 0 and then its scan code.
#pragma once

namespace wrf {

class Keyboard {
 public:
  virtual ~Keyboard() = default;
  // True when a key (or the second half of an extended key) is waiting. When
  // none is, waits briefly for input first, so polling loops stay idle.
  virtual bool KeyPressed() = 0;
  // The next key byte, waiting for one.
  virtual unsigned char ReadKey() = 0;
  // How long the next empty KeyPressed() may wait for input: until the next
  // thing a polling loop has to do by itself (-1: nothing, wait for input).
  // A keyboard that never waits ignores it.
  virtual void LimitNextWait(int /*milliseconds*/) {}
  // Waits up to `milliseconds` for one mouse report and takes it in, reading
  // nothing else: input that is no mouse report stays for whoever reads the
  // terminal next. False when none came. A keyboard without a terminal gives
  // false at once.
  virtual bool TakeMouseReport(int /*milliseconds*/) { return false; }
};

}  // namespace wrf
