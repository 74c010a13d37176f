// A test program that takes the terminal through the real display, keyboard and mouse.
//
//   wrf_terminal_probe [--bar] [--cursor=STYLE] [--quit=HH[,HH]] [--fail=HH[,HH]] [--suspend=HH[,HH]]
//
// It paints every glyph and colour, shows the DOS code of each key read and
// the mouse state, and ends on the quit key (Alt-X unless told). The fail key
// raises a run-time error. The suspend key gives the terminal back, as for a
// program run from here, until the next key is read. With --bar it shows a
// list whose highlight bar Up and Down move, and nothing else changes.
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "platform/crash.h"
#include "platform/display_ncurses.h"
#include "platform/terminal_keyboard.h"
#include "platform/terminal_mouse.h"
#include "platform/video.h"

namespace wrf {
namespace {

struct Options {
  bool bar = false;
  int cursorStyle = 1;
  std::string quitKey = std::string("\0\x2D", 2);  // Alt-X
  std::string failKey;
  std::string suspendKey;
};

// "00,3B" as the bytes 00h 3Bh.
std::string HexKey(std::string_view text) {
  std::string key;
  for (std::size_t i = 0; i < text.size(); i += 3)
    key.push_back(static_cast<char>(std::strtoul(std::string(text.substr(i, 2)).c_str(), nullptr, 16)));
  return key;
}

Options ReadOptions(int argc, char** argv) {
  Options options;
  for (int i = 1; i < argc; ++i) {
    std::string_view arg = argv[i];
    if (arg == "--bar")
      options.bar = true;
    else if (arg.starts_with("--cursor="))
      options.cursorStyle = std::atoi(argv[i] + 9);
    else if (arg.starts_with("--quit="))
      options.quitKey = HexKey(arg.substr(7));
    else if (arg.starts_with("--fail="))
      options.failKey = HexKey(arg.substr(7));
    else if (arg.starts_with("--suspend="))
      options.suspendKey = HexKey(arg.substr(10));
  }
  return options;
}

void Write(Video& video, int column, int row, std::string_view text, std::uint8_t attribute) {
  for (char c : text) {
    if (column > Video::kColumns) break;
    video.At(column++, row) = {static_cast<std::uint8_t>(c), attribute};
  }
}

void FillRow(Video& video, int row, std::uint8_t attribute) {
  for (int column = 1; column <= Video::kColumns; ++column) video.At(column, row) = {' ', attribute};
}

std::string Hex(std::string_view bytes) {
  std::string text;
  for (char c : bytes) {
    char part[4];
    std::snprintf(part, sizeof part, "%s%02X", text.empty() ? "" : " ", static_cast<unsigned char>(c));
    text += part;
  }
  return text;
}

// The glyph and colour screen.
void PaintProbe(Video& video) {
  FillRow(video, 1, 0x1F);
  Write(video, 3, 1, "Wrenfold terminal probe", 0x1F);
  for (int line = 0; line < 8; ++line) {
    char label[8];
    std::snprintf(label, sizeof label, "%02X", line * 32);
    Write(video, 3, 3 + line, label, 0x07);
    for (int i = 0; i < 32; ++i) video.At(9 + 2 * i, 3 + line) = {static_cast<std::uint8_t>(line * 32 + i), 0x07};
  }
  for (int background = 0; background < 8; ++background) {
    char label[8];
    std::snprintf(label, sizeof label, "bg %d", background);
    Write(video, 3, 12 + background, label, 0x07);
    for (int foreground = 0; foreground < 16; ++foreground)
      video.At(9 + 2 * foreground, 12 + background) = {static_cast<std::uint8_t>('A' + foreground),
                                                       static_cast<std::uint8_t>(background * 16 + foreground)};
  }
  Write(video, 45, 12, "Blink", 0x8E);
  // Control bytes held in cells must show as glyphs and do nothing.
  Write(video, 3, 21, "Controls:", 0x07);
  Write(video, 13, 21, "[\x1b\r\b]", 0x07);
  Write(video, 19, 21, "\x1b]0;hijacked\x07<end", 0x07);
  Write(video, 3, 23, "No key yet", 0x07);
  Write(video, 3, 24, "No mouse press yet", 0x07);
  FillRow(video, 25, 0x70);
  Write(video, 3, 25, "Keys show their DOS codes", 0x70);
  video.At(80, 25) = {0xDB, 0x74};  // the last cell, where a terminal would scroll
}

constexpr int kBarFirstRow = 4;
constexpr int kBarRows = 18;

void PaintBarLine(Video& video, int line, bool highlighted) {
  int row = kBarFirstRow + line;
  std::uint8_t attribute = highlighted ? 0x2F : 0x30;
  FillRow(video, row, attribute);
  char text[80];
  std::snprintf(text, sizeof text, "Line %02d of the list: a tagline long enough to fill most of the row.", line + 1);
  Write(video, 3, row, text, attribute);
}

void PaintBarScreen(Video& video) {
  FillRow(video, 1, 0x70);
  Write(video, 3, 1, "Wrenfold bar probe", 0x70);
  for (int row = 2; row <= 24; ++row) FillRow(video, row, 0x30);
  for (int line = 0; line < kBarRows; ++line) PaintBarLine(video, line, line == 0);
  FillRow(video, 25, 0x70);
  Write(video, 3, 25, "Up and Down move the bar", 0x70);
}

void Run(const Options& options) {
  Video video;
  StandIns standIns;
  NcursesDisplay display(video, standIns);
  TerminalMouse mouse(display);
  TerminalKeyboard keyboard(display, standIns, &mouse);
  video.SetCursorStyle(options.bar ? 0 : options.cursorStyle);
  video.SetCursorPosition(40, 22);
  if (options.bar)
    PaintBarScreen(video);
  else
    PaintProbe(video);
  if (!display.Resume()) {
    std::fprintf(stderr, "No terminal.\n");
    return;
  }
  bool mousePresent = !options.bar && mouse.Detect();
  if (mousePresent) mouse.Show();

  int keyCount = 0, presses = 0, previousButtons = 0, bar = 0;
  for (;;) {
    if (keyboard.KeyPressed()) {
      std::string key(1, static_cast<char>(keyboard.ReadKey()));
      if (key[0] == 0) key.push_back(static_cast<char>(keyboard.ReadKey()));
      if (key == options.quitKey) break;
      if (key == options.failKey) RaiseRuntimeError(kRuntimeRangeError);
      if (key == options.suspendKey) {
        display.Suspend();
        std::printf("Outside the full screen; type a line to go back.\n");
        std::fflush(stdout);
        keyboard.ReadKey();
        display.Resume();
        continue;
      }
      if (options.bar) {
        int next = key == std::string("\0\x50", 2) ? bar + 1 : key == std::string("\0\x48", 2) ? bar - 1 : bar;
        if (next >= 0 && next < kBarRows && next != bar) {
          PaintBarLine(video, bar, false);
          PaintBarLine(video, next, true);
          bar = next;
        }
      } else {
        FillRow(video, 23, 0x07);
        Write(video, 3, 23, "Key " + std::to_string(++keyCount) + ": " + Hex(key), 0x07);
      }
    }
    if (!mousePresent) continue;
    int buttons = mouse.Buttons();
    if (buttons != 0 && previousButtons == 0) {
      ++presses;
      char text[80];
      std::snprintf(text, sizeof text, "Mouse press %d: buttons %d at column %d row %d", presses, buttons,
                    mouse.X() / 8 + 1, mouse.Y() / 8 + 1);
      FillRow(video, 24, 0x07);
      Write(video, 3, 24, text, 0x07);
    }
    previousButtons = buttons;
  }
  display.Suspend();
  std::printf("Probe ended after %d keys.\n", keyCount);
}

}  // namespace
}  // namespace wrf

int main(int argc, char** argv) {
  wrf::Options options = wrf::ReadOptions(argc, argv);
  return wrf::RunProgramMain([&] { wrf::Run(options); });
}
