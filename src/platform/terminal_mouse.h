// The mouse driver over the terminal's mouse reports: buttons, position in driver units, the pointer.
#pragma once

#include "platform/display.h"
#include "platform/mouse.h"
#include "text/key_decoder.h"

namespace wrf {

class TerminalMouse : public MouseDevice {
 public:
  // Bits of Buttons().
  static constexpr int kLeft = 1, kRight = 2, kMiddle = 4;

  explicit TerminalMouse(Display& display) : display_(display) {}

  // A report in 1-based cells of the 80 x 25 screen (beyond it when the
  // terminal is larger). Presses outside the screen are ignored; the pointer
  // stays on the screen.
  void Report(const MouseReport& report);

  // The driver's reset: reports on, pointer hidden in the middle of the screen, no button down.
  bool Detect() override;
  int X() override { return x_; }
  int Y() override { return y_; }
  int Buttons() override;
  // A button is held now (not only pressed since the last Buttons()).
  bool anyButtonDown() const { return down_ != 0; }
  void SetPosition(int x, int y) override;
  // As the driver counts them: Hide as often as Show hides until Show is called as often.
  void Show() override;
  void Hide() override;

 private:
  void MoveTo(int column, int row);
  void TellDisplay();

  Display& display_;
  int x_ = 320;
  int y_ = 96;
  int down_ = 0;     // buttons held now
  int latched_ = 0;  // buttons pressed since the last Buttons()
  int shown_ = -1;   // the driver's counter: the pointer shows at 0
};

}  // namespace wrf
