// The mouse as the programs poll it: detection, pointer, position and buttons in driver units, hit tests on cells.
#include "textui/mouse_services.h"

namespace wrf {

namespace {
constexpr int kUnitsPerCell = 8;
int CellOf(int units) { return units / kUnitsPerCell + 1; }
}  // namespace

bool MouseServices::DetectMouse() {
  present_ = device_.Detect();
  if (present_) ResetMouse();
  return present_;
}

void MouseServices::ResetMouse() { device_.Detect(); }

void MouseServices::ShowMouse() { device_.Show(); }

void MouseServices::HideMouse() { device_.Hide(); }

void MouseServices::SetMousePosition(int x, int y) { device_.SetPosition(x, y); }

int MouseServices::MouseX() { return present_ ? device_.X() : 0; }

int MouseServices::MouseY() { return present_ ? device_.Y() : 0; }

int MouseServices::MouseButtons() { return present_ ? device_.Buttons() : 0; }

bool MouseServices::MouseInArea(int left, int top, int right, int bottom) {
  return left <= CellOf(MouseX()) && CellOf(MouseX()) <= right && top <= CellOf(MouseY()) && CellOf(MouseY()) <= bottom;
}

}  // namespace wrf
