// The real wrenfld on a terminal: the keys a terminal sends, the fixture that starts wrenfld in a
// pseudo-terminal on a scene of its own, and the ways to read its screen back.
#pragma once

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "base/short_string.h"
#include "testing/program_runner.h"
#include "testing/pty_harness.h"
#include "testing/temp_dir.h"
#include "testing/wrenfld_scene.h"
#include "text/cp437.h"

namespace wrf::terminal_tests {
using testing::AppendedBlock;
using testing::PtyHarness;
using testing::PtyRun;
using testing::TextLines;
using testing::WrenfldScene;

// What the user's terminal showed before the mail reader started wrenfld.
inline const std::string kUserLine = "robin@desk:~/mail$ wrenfld REPLY.MSG";
constexpr const char* kReply = "Hello Alex,\r\nSee you on Sunday.\r\n";
constexpr int kAnsiGreen = 2;  // the selector's highlight, DOS green 2

// The sequences a terminal sends for these keys.
constexpr const char* kEnter = "\r";
constexpr const char* kEsc = "\x1b";
constexpr const char* kF1 = "\x1bOP";
constexpr const char* kF9 = "\x1b[20~";
constexpr const char* kF10 = "\x1b[21~";
constexpr const char* kPgUp = "\x1b[5~";
constexpr const char* kPgDn = "\x1b[6~";
constexpr const char* kF3 = "\x1bOR";
constexpr const char* kAltF =
    "\x1b"
    "f";
constexpr const char* kAltL =
    "\x1b"
    "l";
constexpr const char* kLeft = "\x1b[D";
constexpr const char* kDown = "\x1b[B";
constexpr const char* kEnd = "\x1b[F";
constexpr const char* kBackspace = "\x7f";
constexpr const char* kCtrlY = "\x19";
constexpr int kAnsiLightRed = 9;  // DOS light red 12

// "Saying 01 of thirty" to "Saying 30 of thirty".
inline std::string Saying(int n) {
  return "Saying " + std::string(n < 10 ? "0" : "") + std::to_string(n) + " of thirty";
}

inline std::string ThirtySayings() {
  std::string file;
  for (int n = 1; n <= 30; ++n) file += Saying(n) + "\r\n";
  return file;
}

// The list line (1 to 18) that shows the highlight; 0 when none does.
inline int HighlightedLine(const PtyHarness& terminal) {
  for (int line = 1; line <= 18; ++line)
    if (terminal.Cell(3, 3 + line).background == kAnsiGreen) return line;
  return 0;
}

// The number of the saying the highlight is on; 0 when none is highlighted.
inline int HighlightedSaying(const PtyHarness& terminal) {
  const int line = HighlightedLine(terminal);
  if (line == 0) return 0;
  const std::string row = terminal.Row(3 + line);
  const std::size_t at = row.find("Saying ");
  return at == std::string::npos ? 0 : std::stoi(row.substr(at + 7, 2));
}

// The text of `length` cells from (column, row).
inline std::string CellsText(const PtyHarness& terminal, int column, int row, int length) {
  std::string text;
  for (int c = column; c < column + length; ++c) text += terminal.Cell(c, row).text;
  return text;
}

inline int BellsSent(const PtyHarness& terminal) {
  return static_cast<int>(std::count(terminal.output().begin(), terminal.output().end(), '\a'));
}

// The lowest row of the terminal that is not blank.
inline std::string LastLineShown(const PtyHarness& terminal) {
  for (int row = 25; row >= 1; --row)
    if (std::string text = terminal.Row(row); text.find_first_not_of(' ') != std::string::npos) return text;
  return {};
}

// A terminal row with what differs between two runs blanked: the corner clock
// (screen row 1, columns 1-9) and the free memory field (row 25, columns 58-76), whose figure may change width.
inline std::string ComparableRow(const PtyHarness& terminal, int row, int screenRow) {
  std::string text;
  for (int column = 1; column <= 80; ++column) {
    bool varies = (screenRow == 1 && column <= 9) || (screenRow == 25 && column >= 58 && column <= 76);
    text += varies ? " " : terminal.Cell(column, row).text;
  }
  return text;
}

// The screen row a 24-row terminal shows on `row`: row 2 is left out.
inline int ScreenRowOn24(int row) { return row < 2 ? row : row + 1; }

// The whole screen but the corner clock, to see that it came back as it was.
inline std::vector<std::string> ScreenWithoutClock(const PtyHarness& terminal) {
  std::vector<std::string> rows;
  for (int row = 1; row <= 25; ++row) rows.push_back(ComparableRow(terminal, row, row));
  return rows;
}

class WrenfldTerminal : public ::testing::Test {
 protected:
  WrenfldTerminal() {
    scene.Put("WRENFLD.CFG", "DEFAULTTAGFILE TAGS.TAG\r\n");
    scene.Put("REPLY.MSG", kReply);
  }

  std::unique_ptr<PtyHarness> Start(const TextLines& arguments = {"REPLY.MSG"}) {
    PtyRun run;
    run.arguments = arguments;
    run.environment = scene.Environment();
    run.userScreen = kUserLine + "\r\n";
    return std::make_unique<PtyHarness>(testing::BuiltProgram("wrenfld"), run);
  }

  // Starts a plain run and waits for the selector with its first tagline highlighted.
  std::unique_ptr<PtyHarness> StartSelector(int count) {
    auto terminal = Start();
    const std::string lines = "Number of lines: " + std::to_string(count) + " ";
    EXPECT_TRUE(terminal->WaitFor([&] { return terminal->Shows(lines) && HighlightedLine(*terminal) == 1; }))
        << terminal->Screen();
    return terminal;
  }

  // The run has ended and given the terminal back: the user's lines, then "Done.".
  // `firstLine`: what the top of the user's screen shows then (another program's run clears it).
  static void ExpectDone(PtyHarness& terminal, const std::string& name, const std::string& firstLine = kUserLine) {
    ASSERT_TRUE(terminal.WaitForExit()) << name << "\n" << terminal.Screen();
    EXPECT_EQ(terminal.exitCode(), 0) << name;
    EXPECT_FALSE(terminal.altScreen()) << name;
    EXPECT_EQ(terminal.mouseMode(), 0) << name;
    EXPECT_TRUE(terminal.cursorVisible()) << name;
    EXPECT_TRUE(terminal.Row(1).starts_with(firstLine + " ")) << name << "\n" << terminal.Screen();
    EXPECT_TRUE(LastLineShown(terminal).starts_with("Done. ")) << name << "\n" << terminal.Screen();
  }

  WrenfldScene scene;
};

}  // namespace wrf::terminal_tests
