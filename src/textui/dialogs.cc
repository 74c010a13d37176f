// The screen services every interactive step uses: cursor, direct writes, windows, the error box, keeping the screen,
// idle clock and blanker.
#include "textui/dialogs.h"

#include <algorithm>
#include <string>

#include "base/text_utils.h"
#include "platform/files.h"
#include "records/run_end.h"
#include "textui/star_field.h"

namespace wrf {
namespace {

constexpr std::uint32_t kTicksPerSecond = 18;
constexpr std::uint32_t kClockSeconds = 10;
constexpr int kMillisecondsPerTick = 55;

// The widest message whose window, shadow included, stays on the screen.
constexpr std::size_t kErrorLineMax = 71;
constexpr int kErrorTop = 10;

// Three rows centred on column 40, as wide as the message and two blanks. A
// longer message keeps the widest window and goes on over more rows.
WindowRect ErrorBoxRect(std::size_t length) {
  if (length <= kErrorLineMax) {
    int half = static_cast<int>(length / 2);
    return {37 - half, kErrorTop, 43 + half, kErrorTop + 2};
  }
  const int half = static_cast<int>(kErrorLineMax / 2);
  const int width = (43 + half) - (37 - half) - 1;
  // One row more than the text needs, so its last cell never scrolls the window.
  int rows = static_cast<int>((length + 2) / static_cast<std::size_t>(width)) + 1;
  return {37 - half, kErrorTop, 43 + half, kErrorTop + rows + 1};
}

}  // namespace

Dialogs::Dialogs(const DialogDevices& devices, const Settings& settings, const RunOptions& options)
    : devices_(devices),
      settings_(settings),
      options_(options),
      screen_(devices.video, devices.crt, devices.display),
      lastActivity_(devices.clock.Ticks()),
      lastClockUpdate_(lastActivity_) {}

void Dialogs::PlayEventSound(SoundEvent event) {
  if (playSound_) playSound_(event);
}

void Dialogs::HideCursor() { screen_.HideCursor(); }

void Dialogs::ShowCursor() { screen_.ShowCursor(); }

void Dialogs::WriteAt(int column, int row, std::string_view text, int foreground, int background) {
  PointerHidden pointer(devices_.mouse);
  screen_.WriteAt(column, row, text, foreground, background);
}

void Dialogs::OpenWindow(const WindowRect& rect, int foreground, int background, int frameStyle, bool explode,
                         bool shadow, std::string_view title) {
  PointerHidden pointer(devices_.mouse);
  devices_.windows.PushWindow(rect.left, rect.top, rect.right, rect.bottom, foreground, background, frameStyle, explode,
                              shadow, title);
}

void Dialogs::OpenWindow(const WindowRect& rect, int foreground, int background, int frameStyle,
                         std::string_view title) {
  OpenWindow(rect, foreground, background, frameStyle, settings_.explodeWindows, settings_.shadowWindows, title);
}

void Dialogs::CloseWindow() {
  PointerHidden pointer(devices_.mouse);
  devices_.windows.PopWindow();
}

void Dialogs::ErrorBox(std::string_view message) { MessageBox(message, {kRed, kYellow, settings_.titleError, true}); }

void Dialogs::NoticeBox(std::string_view message) {
  MessageBox(message, {kBlue, kWhite, settings_.titleNotify, false});
}

void Dialogs::MessageBox(std::string_view message, const MessageLook& look) {
  OpenWindow(ErrorBoxRect(message.size()), kWhite, look.background, kSingleFrame, look.title);
  HideCursor();
  devices_.crt.TextColor(look.foreground);
  devices_.crt.WriteGlyphs("  " + std::string(message));
  if (look.errorSound) PlayEventSound(SoundEvent::kError);
  do {
    IdleTick();
  } while (!devices_.keyboard.KeyPressed() && devices_.mouse.MouseButtons() == 0);
  while (devices_.keyboard.KeyPressed()) devices_.keyboard.ReadKey();
  ResetIdle();
  WaitForButtonsUp();
  CloseWindow();
  HideCursor();
}

void Dialogs::SaveScreen() { screen_.SaveScreen(); }

void Dialogs::RestoreScreen() { screen_.RestoreScreen(); }

void Dialogs::FatalExit() {
  if (devices_.mouse.MousePresent()) devices_.mouse.HideMouse();
  RestoreScreen();
  EndRunAborted(devices_.crt, options_.maintenanceMode);
}

bool Dialogs::FileExists(std::string_view name) const { return files::Exists(name); }

void Dialogs::ResetIdle() { lastActivity_ = devices_.clock.Ticks(); }

void Dialogs::IdleTick() {
  if (settings_.screenBlankerSeconds == 0) {
    devices_.keyboard.LimitNextWait(-1);  // nothing is due: wait for input
    return;
  }
  const std::uint32_t now = devices_.clock.Ticks();
  const std::uint32_t idle = (now - lastActivity_) / kTicksPerSecond;
  const std::uint32_t since = (now - lastClockUpdate_) / kTicksPerSecond;
  if (idle >= settings_.screenBlankerSeconds) ScreenBlanker();
  if (since >= kClockSeconds) {
    lastClockUpdate_ = now;
    WriteAt(1, 1, TimeText(devices_.clock.Now()), kRed, kLightGrey);
  }
  LimitWaitToNextDue();
}

// The next poll waits until the corner clock or the blanker is due, not longer.
void Dialogs::LimitWaitToNextDue() {
  const std::uint32_t now = devices_.clock.Ticks();
  const std::uint32_t blankerDue = lastActivity_ + settings_.screenBlankerSeconds * kTicksPerSecond;
  const std::uint32_t clockDue = lastClockUpdate_ + kClockSeconds * kTicksPerSecond;
  auto ticksUntil = [now](std::uint32_t due) { return static_cast<std::int32_t>(due - now); };
  std::int32_t ticks = std::max<std::int32_t>(0, std::min(ticksUntil(blankerDue), ticksUntil(clockDue)));
  devices_.keyboard.LimitNextWait(static_cast<int>(ticks) * kMillisecondsPerTick + kMillisecondsPerTick);
}

void Dialogs::ScreenBlanker() {
  PointerHidden pointer(devices_.mouse);
  RunStarField(devices_.video, devices_.keyboard, devices_.clock, devices_.random);
  lastActivity_ = devices_.clock.Ticks();
}

void Dialogs::Present() {
  if (devices_.display.active()) devices_.display.Flush();
}

void Dialogs::WaitForButtonsUp() {
  while (devices_.mouse.MouseButtons() != 0) {
    // A waiting key makes the poll return at once; pause so the wait does not spin.
    if (devices_.keyboard.KeyPressed()) devices_.clock.Delay(10);
  }
}

void Dialogs::HeldButtonPause(unsigned milliseconds) {
  devices_.clock.Delay(milliseconds);
  devices_.keyboard.KeyPressed();
}

}  // namespace wrf
