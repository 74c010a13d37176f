// The mouse driver: button state and pointer position in the driver's units (8 per cell).
#pragma once

namespace wrf {

class MouseDevice {
 public:
  virtual ~MouseDevice() = default;
  // True when the terminal reports mouse events.
  virtual bool Detect() = 0;
  // Position in driver units: column (x) 0-632 and row (y) 0-192, 8 per cell.
  virtual int X() = 0;
  virtual int Y() = 0;
  // Bit 0 left, bit 1 right, bit 2 middle. A press that a poll has not yet
  // seen is reported once even when its release has already arrived.
  virtual int Buttons() = 0;
  virtual void SetPosition(int x, int y) = 0;
  // The pointer is drawn by the display over the visible page, never stored in video memory.
  virtual void Show() = 0;
  virtual void Hide() = 0;
};

}  // namespace wrf
