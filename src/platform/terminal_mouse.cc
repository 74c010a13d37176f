// The mouse driver over the terminal's mouse reports: buttons, position in driver units, the pointer.
#include "platform/terminal_mouse.h"

#include <algorithm>

#include "platform/video.h"

namespace wrf {
namespace {

constexpr int kUnitsPerCell = 8;
constexpr int kMaxX = Video::kColumns * kUnitsPerCell - 1;
constexpr int kMaxY = Video::kScreenRows * kUnitsPerCell - 1;

int BitOf(MouseButton button) {
  switch (button) {
    case MouseButton::kLeft:
      return TerminalMouse::kLeft;
    case MouseButton::kRight:
      return TerminalMouse::kRight;
    case MouseButton::kMiddle:
      return TerminalMouse::kMiddle;
    case MouseButton::kNone:
      return 0;
  }
  return 0;
}

bool OnScreen(int column, int row) {
  return column >= 1 && column <= Video::kColumns && row >= 1 && row <= Video::kScreenRows;
}

}  // namespace

void TerminalMouse::Report(const MouseReport& report) {
  int bit = BitOf(report.button);
  switch (report.action) {
    case MouseReport::Action::kPress:
      if (!OnScreen(report.column, report.row)) return;
      down_ |= bit;
      latched_ |= bit;
      break;
    case MouseReport::Action::kRelease:
      // A release that names no button (X10) lets go of all of them.
      down_ &= bit ? ~bit : 0;
      break;
    case MouseReport::Action::kMotion:
      // Motion reports carry the held button: a press lost on the way still counts.
      down_ |= bit;
      break;
  }
  MoveTo(report.column, report.row);
}

bool TerminalMouse::Detect() {
  bool present = display_.EnableMouseReports();
  x_ = (Video::kColumns / 2) * kUnitsPerCell;
  y_ = (Video::kScreenRows / 2) * kUnitsPerCell;
  down_ = latched_ = 0;
  shown_ = -1;
  TellDisplay();
  return present;
}

int TerminalMouse::Buttons() {
  int buttons = down_ | latched_;
  latched_ = 0;
  return buttons;
}

void TerminalMouse::SetPosition(int x, int y) {
  x_ = std::clamp(x, 0, kMaxX);
  y_ = std::clamp(y, 0, kMaxY);
  TellDisplay();
}

void TerminalMouse::Show() {
  if (shown_ < 0) ++shown_;
  TellDisplay();
}

void TerminalMouse::Hide() {
  --shown_;
  TellDisplay();
}

void TerminalMouse::MoveTo(int column, int row) {
  SetPosition((column - 1) * kUnitsPerCell, (row - 1) * kUnitsPerCell);
}

void TerminalMouse::TellDisplay() {
  display_.SetPointer({shown_ == 0, x_ / kUnitsPerCell + 1, y_ / kUnitsPerCell + 1});
}

}  // namespace wrf
