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
};

}  // namespace wrf
