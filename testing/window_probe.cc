// A test program: the window stack and the line editor of the one assembly on the real terminal.
//
//   wrf_window_probe [--flat] [--text=TEXT]
//
// Over a painted desk, each key opens the next of three nested framed windows
// with shadows; the third grows out of its centre (unless --flat) and holds a
// field whose starting text is TEXT (unless told, one holding ESC and CR
// bytes). The field is edited until Enter or Esc; a fourth window then shows
// the text and the exit code. From there each key closes one window, and the
// key after the last ends the probe, which writes a line on the user's screen.
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/audio.h"
#include "platform/clock.h"
#include "platform/console.h"
#include "platform/crash.h"
#include "platform/display_ncurses.h"
#include "platform/memory.h"
#include "platform/random.h"
#include "platform/terminal_keyboard.h"
#include "platform/terminal_mouse.h"
#include "wrenfld/interactive_program.h"

namespace wrf {
namespace {

struct Options {
  bool flat = false;
  std::string text = "Ink\x1bPad\rPen";
};

Options ReadOptions(int argc, char** argv) {
  Options options;
  for (int i = 1; i < argc; ++i) {
    std::string_view arg = argv[i];
    if (arg == "--flat")
      options.flat = true;
    else if (arg.starts_with("--text="))
      options.text = arg.substr(7);
  }
  return options;
}

struct ProbeWindow {
  int x1, y1, x2, y2;
  int foreground, background, frameStyle;
  bool explode;  // unless --flat
  std::string_view title;
  std::string_view text;
};

constexpr ProbeWindow kWindows[] = {
    {3, 3, 44, 11, 15, 1, 1, false, "Double", "Double lines, white on blue."},
    {30, 7, 72, 15, 0, 3, 2, false, "Single", "Single lines, black on cyan."},
    {8, 13, 60, 21, 14, 4, 4, true, "Field", "Grown from its centre. Enter keeps, Esc undoes."},
};
// Centred on the screen.
constexpr ProbeWindow kResultWindow = {1, 1, 50, 7, 15, 2, 3, false, "\x03Result", "A key closes each window."};

constexpr int kFieldRow = 3;  // in the third window
constexpr int kFieldLength = 30;
constexpr std::string_view kFieldLabel = "Text: ";

constexpr std::string_view kDeskText = "Wrenfold desk: replies, drafts, taglines and notes. ";
constexpr std::uint8_t kDeskAttributes[] = {0x70, 0x06};  // black on grey, brown on black

// Distinct characters on every row, so that what a window leaves behind shows.
void PaintDesk(Crt& crt) {
  crt.SetTextAttr(0x70);
  crt.ClrScr();
  crt.SetTextAttr(0x4F);
  std::string title = " Wrenfold window probe";
  title.resize(Video::kColumns, ' ');
  crt.WriteGlyphs(title);
  for (int row = 2; row < Crt::kScreenRows; ++row) {
    crt.GotoXY(1, row);
    crt.SetTextAttr(kDeskAttributes[row % 2]);
    std::string line;
    while (line.size() < Video::kColumns + kDeskText.size()) line += kDeskText;
    const std::size_t shift = static_cast<std::size_t>(row) * 3 % kDeskText.size();
    crt.WriteGlyphs(std::string_view(line).substr(shift, Video::kColumns));
  }
  // Short of the last cell, where the console would scroll.
  crt.SetTextAttr(0x70);
  crt.GotoXY(2, Crt::kScreenRows);
  crt.WriteGlyphs("Each key opens the next window");
}

void Open(WindowStack& windows, Crt& crt, const ProbeWindow& window, bool explode) {
  windows.PushWindow(window.x1, window.y1, window.x2, window.y2, window.foreground, window.background,
                     window.frameStyle, explode, true, window.title);
  crt.Write(window.text);
}

// One key, an extended one with its scan code.
void WaitForKey(Keyboard& keyboard) {
  if (keyboard.ReadKey() == 0 && keyboard.KeyPressed()) keyboard.ReadKey();
}

void Run(const Options& options) {
  RunRecords run;
  Video video;
  NcursesDisplay display(video, run.state.standIns);
  TerminalMouse mouse(display);
  TerminalKeyboard keyboard(display, run.state.standIns, &mouse);
  StdoutConsole terminal("window_probe");
  SystemClock clock;
  Random random = Random::FromClock();
  SystemMemory memory;
  NullAudio audio;
  // The window stack and the line editor as wrenfld has them.
  InteractiveProgram program({{video, display, keyboard, mouse, terminal, clock, random, memory}, audio}, run);
  Crt& crt = program.crt();
  WindowStack& windows = program.windows();
  LineEditor& editor = program.editor();

  video.SetCursorStyle(0);
  PaintDesk(crt);
  if (!display.Resume()) {
    crt.WriteLine("No terminal.");
    return;
  }
  crt.SetFullScreen(true);

  for (const ProbeWindow& window : kWindows) {
    WaitForKey(keyboard);
    Open(windows, crt, window, window.explode && !options.flat);
  }
  crt.GotoXY(1, kFieldRow);
  crt.Write(kFieldLabel);
  std::string typed;
  editor.LineInput(typed, options.text, "", static_cast<int>(options.text.size()) + 1, kFieldLength, kCaseAsTyped);

  Open(windows, crt, kResultWindow, false);
  crt.GotoXY(1, 3);
  crt.Write("Typed: [");
  crt.WriteGlyphs(typed);  // the bytes as their glyphs, control bytes too
  crt.Write("]");
  crt.GotoXY(1, 4);
  crt.Write("Exit code: " + std::to_string(editor.lineInputExit()));

  while (windows.count() > 0) {
    WaitForKey(keyboard);
    windows.PopWindow();
  }
  WaitForKey(keyboard);
  display.Suspend();
  crt.SetFullScreen(false);
  crt.WriteLine("Window probe ended: " + std::to_string(typed.size()) + " bytes typed, exit code " +
                std::to_string(editor.lineInputExit()) + ".");
}

}  // namespace
}  // namespace wrf

int main(int argc, char** argv) {
  wrf::Options options = wrf::ReadOptions(argc, argv);
  return wrf::RunProgramMain([&] { wrf::Run(options); });
}
