// The mouse as the programs poll it: detection, pointer, position and buttons in driver units, hit tests on cells.
#pragma once

#include "platform/mouse.h"

namespace wrf {

// Positions are the driver's: 8 units a cell, 0-639 across and 0-199 down.
// Buttons: bit 0 left, bit 1 right, bit 2 middle.
class MouseServices {
 public:
  explicit MouseServices(MouseDevice& device) : device_(device) {}

  // Asks the driver; a mouse that answers is reset once more. Sets MousePresent.
  bool DetectMouse();
  void ResetMouse();
  bool MousePresent() const { return present_; }
  // A run that never looks for the mouse (auto-random) leaves it absent.
  void SetMousePresent(bool present) { present_ = present; }

  // These four go to the driver whether or not a mouse is present; callers
  // use them only when MousePresent is true.
  void ShowMouse();
  void HideMouse();
  void SetMousePosition(int x, int y);

  // 0 without asking the driver when no mouse is present. Each is a call of
  // its own, so the pointer may move between them.
  int MouseX();
  int MouseY();
  int MouseButtons();

  // True when the pointer's cell (1-based) lies in the rectangle; x and y are
  // read afresh for each of the four tests.
  bool MouseInArea(int left, int top, int right, int bottom);

 private:
  MouseDevice& device_;
  bool present_ = false;
};

}  // namespace wrf
