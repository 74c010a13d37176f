// The window stack and the line editor on a real terminal: the window probe in a pseudo-terminal, read back through
// libvterm.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "testing/program_runner.h"
#include "testing/pty_harness.h"

namespace wrf {
namespace {

using testing::PtyHarness;
using testing::PtyRun;
using testing::TerminalCell;

constexpr int kColumns = 80;
constexpr int kRows = 25;
// PaintDesk writes this last, on the bottom row, so StartProbe can take its arrival as the sign
// that the desk is up. It has to match the probe's literal.
constexpr char kDeskShown[] = "Each key opens the next window";

// Terminal colour indices.
constexpr int kShadowForeground = 8;  // dark grey
// The shadow has one fixed pair of colours whatever it falls on, so ExpectWindow compares these
// with constants and only the characters with the screen before.
constexpr int kShadowBackground = 0;  // black

// The field of the third window: white on magenta, empty cells in light shade.
constexpr int kFieldColumn = 15;
// The third window starts at 8,13, so its interior starts at 9,14. The label "Text: " fills
// columns 9 to 14, which puts the field at column 15, and interior row 3 is screen row 16.
constexpr int kFieldRow = 16;
// Has to equal the probe's own kFieldLength; the field then covers columns 15 to 44.
constexpr int kFieldLength = 30;
constexpr int kFieldForeground = 15;
constexpr int kFieldBackground = 5;
// One cell on the screen but three bytes in UTF-8, which is why padding here is counted with
// CellCount and built with Repeat.
constexpr char kInputChar[] = "░";
// The probe's starting text, "Ink" ESC "Pad" CR "Pen", as it must show.
constexpr char kStartingText[] = "Ink←Pad♪Pen";

// The glyphs of a UTF-8 text, one a cell.
std::vector<std::string> Glyphs(std::string_view utf8) {
  std::vector<std::string> glyphs;
  for (char byte : utf8) {
    // UTF-8 continuation bytes have the top bits 10, so a byte without them starts a new glyph.
    // The arrow, E2 86 90, opens a string at E2 and gets the other two bytes appended. The text
    // must not begin with a continuation byte, as back() needs a glyph to add to.
    if ((static_cast<unsigned char>(byte) & 0xC0) != 0x80) glyphs.emplace_back();
    glyphs.back().push_back(byte);
  }
  return glyphs;
}

// Cells, not bytes: kStartingText is 15 bytes long but takes 11 cells. This holds for text without
// combining or double-width characters.
int CellCount(std::string_view utf8) { return static_cast<int>(Glyphs(utf8).size()); }

// The count-and-character constructor of std::string cannot repeat a glyph of several bytes. Zero
// or fewer times gives an empty string.
std::string Repeat(std::string_view text, int times) {
  std::string repeated;
  for (int i = 0; i < times; ++i) repeated += text;
  return repeated;
}

// Every cell of the terminal at one moment.
class Snapshot {
 public:
  // Copies the cells row by row, the order Index relies on. The copy stays as it is while the
  // terminal goes on changing, so it can serve as the "before" of a later comparison.
  explicit Snapshot(const PtyHarness& terminal) {
    for (int row = 1; row <= kRows; ++row)
      for (int column = 1; column <= kColumns; ++column) cells_.push_back(terminal.Cell(column, row));
  }
  // The writable form lets a test patch a few cells of a real screen into the screen it expects
  // next. Columns and rows count from 1 and are not checked: column 81 of row 1 would land on
  // column 1 of row 2.
  TerminalCell& at(int column, int row) { return cells_[Index(column, row)]; }
  const TerminalCell& at(int column, int row) const { return cells_[Index(column, row)]; }

  // The glyphs of `count` cells from (column, row) on.
  std::string Text(int column, int row, int count) const {
    std::string text;
    // The caller keeps column + count - 1 within kColumns, or the text runs on into the next row.
    for (int i = 0; i < count; ++i) text += at(column + i, row).text;
    return text;
  }

  // One string a row: its glyphs, then its colours as runs of "foreground/background*cells",
  // so that a difference names its row.
  std::vector<std::string> Rows() const {
    std::vector<std::string> rows;
    for (int row = 1; row <= kRows; ++row) {
      std::string line = Text(1, row, kColumns) + " |";
      for (int column = 1; column <= kColumns;) {
        const TerminalCell& first = at(column, row);
        // Starts at the run's own first cell, which matches itself, so each run is at least one
        // cell long and the outer loop moves on.
        int end = column;
        while (end <= kColumns && at(end, row).foreground == first.foreground &&
               at(end, row).background == first.background)
          ++end;
        // A row with two cells of black on grey and the rest white on blue ends in " 0/7*2
        // 15/4*78".
        line += " " + std::to_string(first.foreground) + "/" + std::to_string(first.background) + "*" +
                std::to_string(end - column);
        column = end;
      }
      rows.push_back(line);
    }
    return rows;
  }

 private:
  // Cell 1,1 is index 0 and cell 80,25 is 24 * 80 + 79 = 1999, the last of the 2000.
  static std::size_t Index(int column, int row) { return static_cast<std::size_t>((row - 1) * kColumns + column - 1); }
  std::vector<TerminalCell> cells_;
};

// A frame look as the terminal shows it; styles 1-4 have the same edge above and below, left and right.
struct FrameLook {
  const char* upperLeft;
  const char* upperRight;
  const char* lowerLeft;
  const char* lowerRight;
  const char* horizontal;
  const char* vertical;
  // The two glyphs that break the top edge around the title, with a space between each and the
  // title's text.
  const char* titleLeft;
  const char* titleRight;
};

constexpr FrameLook kDoubleLines = {"╔", "╗", "╚", "╝", "═", "║", "╡", "╞"};             // style 1
constexpr FrameLook kSingleLines = {"┌", "┐", "└", "┘", "─", "│", "┤", "├"};             // style 2
// The title ends follow the horizontal line, not the vertical one: styles 1 and 3, double across,
// share one pair, and styles 2 and 4, single across, the other.
constexpr FrameLook kDoubleAcrossSingleDown = {"╒", "╕", "╘", "╛", "═", "│", "╡", "╞"};  // style 3
constexpr FrameLook kSingleAcrossDoubleDown = {"╓", "╖", "╙", "╜", "─", "║", "┤", "├"};  // style 4

// A window of the probe as it must appear.
struct ShownWindow {
  // Used in failure messages only.
  const char* name;
  int x1, y1, x2, y2;
  FrameLook look;
  std::string_view title;
  // Where the left title end stands, not the first letter. The double window's title part is 10
  // glyphs long and covers columns 19 to 28, leaving 16 cells of the top edge on either side.
  int titleColumn;
  // The probe asks in DOS order, where blue is 1 and red is 4; the terminal has them the other way
  // round. So the probe's 1 shows as 4, 3 as 6, 4 as 1 and 14 as 11, while 0, 2 and 15 stay the
  // same.
  int foreground, background;  // terminal colour indices
  std::string_view text;       // its first interior line
};

const ShownWindow kDoubleWindow = {
    "double", 3, 3, 44, 11, kDoubleLines, "Double", 19, 15, 4, "Double lines, white on blue."};
const ShownWindow kSingleWindow = {
    "single", 30, 7, 72, 15, kSingleLines, "Single", 47, 0, 6, "Single lines, black on cyan."};
// Yellow on red.
const ShownWindow kFieldWindow = {"field",
                                  8,
                                  13,
                                  60,
                                  21,
                                  kSingleAcrossDoubleDown,
                                  "Field",
                                  31,
                                  11,
                                  1,
                                  "Grown from its centre. Enter keeps, Esc undoes."};
// Asked for at 1,1-50,7 and centred on the screen; white on green.
const ShownWindow kResultWindow = {
    "result", 16, 10, 65, 16, kDoubleAcrossSingleDown, "Result", 36, 15, 2, "A key closes each window."};
// In the order in which the probe opens them, since OpenNext sends one key and then waits for the
// text of the window it was given.
const ShownWindow* const kNestedWindows[] = {&kDoubleWindow, &kSingleWindow, &kFieldWindow};

// Both corners belong to the rectangle.
bool InRect(int column, int row, int x1, int y1, int x2, int y2) {
  return column >= x1 && column <= x2 && row >= y1 && row <= y2;
}

bool InShadow(const ShownWindow& w, int column, int row) {
  // An L of two strips: the row below the window, moved two columns right, and the two columns
  // beside it, from one row down. For the double window these are row 12, columns 5 to 46, and
  // columns 45 to 46, rows 4 to 12. The strips share their corner and neither touches the window
  // itself.
  return InRect(column, row, w.x1 + 2, w.y2 + 1, w.x2 + 2, w.y2 + 1) ||
         InRect(column, row, w.x2 + 1, w.y1 + 1, w.x2 + 2, w.y2 + 1);
}

// The glyph the frame must show at one of its cells.
std::string FrameGlyph(const ShownWindow& w, int column, int row) {
  const FrameLook& look = w.look;
  // The title comes first because it replaces part of the top edge. In the double window column 21
  // gives 21 - 19 = 2, the "D" after the left end and a space; column 18 gives -1 and falls
  // through to the plain edge.
  if (row == w.y1) {
    const std::vector<std::string> title =
        Glyphs(std::string(look.titleLeft) + " " + std::string(w.title) + " " + look.titleRight);
    const int at = column - w.titleColumn;
    if (at >= 0 && at < static_cast<int>(title.size())) return title[static_cast<std::size_t>(at)];
  }
  if (row == w.y1 || row == w.y2) {
    if (column == w.x1) return row == w.y1 ? look.upperLeft : look.lowerLeft;
    if (column == w.x2) return row == w.y1 ? look.upperRight : look.lowerRight;
    return look.horizontal;
  }
  // Right only for a cell on the left or right side: the caller passes frame cells alone, and the
  // top and bottom rows have returned by now.
  return look.vertical;
}

// The window's frame, title, colours and shadow over what was there before, and nothing else changed.
void ExpectWindow(const Snapshot& now, const Snapshot& before, const ShownWindow& w) {
  for (int row = 1; row <= kRows; ++row) {
    for (int column = 1; column <= kColumns; ++column) {
      const TerminalCell& cell = now.at(column, row);
      const TerminalCell& under = before.at(column, row);
      const std::string where = std::string(w.name) + " at " + std::to_string(column) + "," + std::to_string(row);
      // In the window's rectangle but not in the one a cell smaller on each side, which leaves a
      // ring one cell thick.
      const bool frame =
          InRect(column, row, w.x1, w.y1, w.x2, w.y2) && !InRect(column, row, w.x1 + 1, w.y1 + 1, w.x2 - 1, w.y2 - 1);
      if (frame) {
        EXPECT_EQ(cell.text, FrameGlyph(w, column, row)) << where;
        EXPECT_EQ(cell.foreground, w.foreground) << where;
        EXPECT_EQ(cell.background, w.background) << where;
      } else if (InShadow(w, column, row)) {
        EXPECT_EQ(cell.text, under.text) << where << ": the shadow keeps the characters";
        EXPECT_EQ(cell.foreground, kShadowForeground) << where;
        EXPECT_EQ(cell.background, kShadowBackground) << where;
      } else if (!InRect(column, row, w.x1, w.y1, w.x2, w.y2)) {
        // What is left after the frame and the shadow is either interior, which this loop passes
        // over, or the rest of the screen, which must be as it was.
        EXPECT_TRUE(cell.text == under.text && cell.foreground == under.foreground &&
                    cell.background == under.background)
            << where << " changed outside the window and its shadow";
      }
    }
  }
  // The first interior line holds the text and the last is blank, both in the window's colours.
  const int width = w.x2 - w.x1 - 1;
  // The lines between the first and the last may hold a label, a field or results, so they are not
  // checked here. The text must fit the width, or the unsigned count of blanks would wrap. In the
  // double window 28 characters are followed by 40 - 28 = 12 blanks.
  EXPECT_EQ(now.Text(w.x1 + 1, w.y1 + 1, width), std::string(w.text) + std::string(width - w.text.size(), ' '))
      << w.name;
  EXPECT_EQ(now.Text(w.x1 + 1, w.y2 - 1, width), std::string(width, ' ')) << w.name;
  for (int row : {w.y1 + 1, w.y2 - 1}) {
    for (int column = w.x1 + 1; column < w.x2; ++column) {
      EXPECT_EQ(now.at(column, row).foreground, w.foreground) << w.name << " at " << column << "," << row;
      EXPECT_EQ(now.at(column, row).background, w.background) << w.name << " at " << column << "," << row;
    }
  }
}

std::unique_ptr<PtyHarness> StartProbe(std::vector<std::string> arguments = {}, std::string userScreen = {}) {
  PtyRun run;
  run.arguments = std::move(arguments);
  run.userScreen = std::move(userScreen);
  auto terminal = std::make_unique<PtyHarness>(testing::BuiltProgram("wrf_window_probe"), run);
  // EXPECT rather than ASSERT, because a fatal assertion returns without a value and this function
  // has one to return.
  EXPECT_TRUE(terminal->WaitForText(kDeskShown)) << terminal->Screen();
  // The awaited text can arrive ahead of other cells of the same drawing, so without this pause a
  // snapshot might catch half a screen.
  terminal->Settle(50);
  return terminal;
}

// A key, then everything the next window draws.
void OpenNext(PtyHarness& terminal, const ShownWindow& window) {
  terminal.Send(" ");
  // The probe writes this text after PushWindow returns, so for the growing window too it comes
  // behind the frames of the growth.
  EXPECT_TRUE(terminal.WaitForText(window.text)) << window.name << "\n" << terminal.Screen();
  terminal.Settle(50);
}

std::unique_ptr<PtyHarness> StartAtTheField(std::vector<std::string> arguments) {
  auto terminal = StartProbe(std::move(arguments));
  // After the third window the probe goes into the line editor without waiting for a key, so the
  // next bytes sent are already edits.
  for (const ShownWindow* window : kNestedWindows) OpenNext(*terminal, *window);
  return terminal;
}

std::string FieldText(const PtyHarness& terminal) {
  // Takes a new snapshot on each call, so it can be polled inside WaitFor.
  return Snapshot(terminal).Text(kFieldColumn, kFieldRow, kFieldLength);
}

// The field while editing: the text, then light shade.
std::string FieldShowing(std::string_view text) {
  // Counted in cells: "tea" is followed by 27 shade glyphs, kStartingText by 19.
  return std::string(text) + Repeat(kInputChar, kFieldLength - CellCount(text));
}

// The result window's two lines, what was typed and the exit code, each 48 cells.
constexpr int kResultColumn = 17;
// The result window stands at 16,10 to 65,16, so its interior starts at 17,11 and is 48 cells
// wide. The probe writes the typed text on interior row 3, screen row 13, and the exit code on the
// row below.
constexpr int kResultRow = 13;
constexpr int kResultWidth = 48;

std::string ResultShown(const PtyHarness& terminal) {
  // One snapshot for both rows, so that they belong to the same moment.
  Snapshot now(terminal);
  return now.Text(kResultColumn, kResultRow, kResultWidth) + "\n" +
         now.Text(kResultColumn, kResultRow + 1, kResultWidth);
}

std::string ResultLines(std::string_view typed, int exitCode) {
  const std::string exit = "Exit code: " + std::to_string(exitCode);
  // The 9 is "Typed: [" with its 8 characters plus the closing bracket. For "teapot" 48 - 9 - 6 =
  // 33 blanks follow. The typed text may take at most 39 cells, or the count goes below zero.
  return "Typed: [" + std::string(typed) + "]" + std::string(kResultWidth - 9 - CellCount(typed), ' ') + "\n" + exit +
         std::string(kResultWidth - exit.size(), ' ');
}

bool WaitForResult(PtyHarness& terminal) {
  // This text is written before the typed text and the exit code, so the pause after it has to
  // cover those two lines. The result is returned so that the caller can stop the test and print
  // the screen.
  bool shown = terminal.WaitForText(kResultWindow.text);
  terminal.Settle(50);
  return shown;
}

TEST(WindowProbe, NestedWindowsShowTheirFramesTitlesColoursAndShadows) {
  auto terminal = StartProbe();
  for (const ShownWindow* window : kNestedWindows) {
    // Taken anew for each window, since what lies under it includes the windows and shadows opened
    // so far.
    Snapshot before(*terminal);
    OpenNext(*terminal, *window);
    ExpectWindow(Snapshot(*terminal), before, *window);
  }
  Snapshot beforeResult(*terminal);
  // Enter ends the edit, and the probe opens the result window at once, with no key in between.
  terminal->Send("\r");
  ASSERT_TRUE(WaitForResult(*terminal)) << terminal->Screen();
  // The edit has drawn the field once more in the window's colours; of it, only
  // the first cell lies left of the result window.
  beforeResult.at(kFieldColumn, kFieldRow) = {Glyphs(kStartingText)[0], kFieldWindow.foreground,
                                              kFieldWindow.background};
  ExpectWindow(Snapshot(*terminal), beforeResult, kResultWindow);
}

TEST(WindowProbe, AnExplodingWindowGrowsOnTheTerminalAndEndsAsTheFlatOne) {
  std::vector<std::string> screens[2];
  std::size_t bytes[2] = {};
  // Run 0 lets the third window grow, run 1 draws it in one go. The first two windows are flat in
  // both.
  const std::vector<std::string> arguments[2] = {{}, {"--flat"}};
  for (int run = 0; run < 2; ++run) {
    auto terminal = StartProbe(arguments[run]);
    OpenNext(*terminal, kDoubleWindow);
    OpenNext(*terminal, kSingleWindow);
    // Leaves the desk and the first two windows out of the count, which would otherwise blur the
    // difference between the runs.
    terminal->ResetByteCount();
    OpenNext(*terminal, kFieldWindow);
    bytes[run] = terminal->bytesReceived();
    screens[run] = Snapshot(*terminal).Rows();
  }
  for (int row = 0; row < kRows; ++row) EXPECT_EQ(screens[0][row], screens[1][row]) << "row " << row + 1;
  // Equal screens alone would also pass if the growth never reached the terminal; the byte count
  // shows that the steps in between were sent.
  EXPECT_GT(bytes[0], 2 * bytes[1]) << "each step of the growing window reaches the terminal";
}

TEST(WindowProbe, ClosingEachWindowPutsBackTheScreenBelowAndTheEndTheUserScreen) {
  auto terminal = StartProbe({}, "user$ wrf_window_probe\r\n");
  EXPECT_TRUE(terminal->altScreen());
  EXPECT_FALSE(terminal->Shows("user$"));
  // Entry i is the screen just before window i opened, and so the one that must return when window
  // i closes.
  std::vector<Snapshot> below;
  for (const ShownWindow* window : kNestedWindows) {
    below.push_back(Snapshot(*terminal));
    OpenNext(*terminal, *window);
  }
  // Under the result window: the field as the edit leaves it, in the window's
  // colours with blanks behind the text.
  Snapshot edited(*terminal);
  // This state cannot be caught on the terminal, because Enter redraws the field and opens the
  // result window without a pause. It is built from the screen before Enter instead: 11 glyphs,
  // then 19 blanks in place of the shade.
  const std::vector<std::string> glyphs = Glyphs(kStartingText);
  for (int i = 0; i < kFieldLength; ++i) {
    const std::size_t at = static_cast<std::size_t>(i);
    edited.at(kFieldColumn + i, kFieldRow) = {at < glyphs.size() ? glyphs[at] : " ", kFieldWindow.foreground,
                                              kFieldWindow.background};
  }
  below.push_back(edited);
  terminal->Send("\r");
  ASSERT_TRUE(WaitForResult(*terminal)) << terminal->Screen();

  const char* closed[] = {"double", "single", "field", "result"};
  // Windows close in the reverse of their opening order: first the result window, showing entry 3,
  // and last the double one, showing entry 0, the bare desk. The index is signed so that the loop
  // can end at -1.
  for (int i = static_cast<int>(below.size()) - 1; i >= 0; --i) {
    terminal->Send(" ");
    const std::vector<std::string> expected = below[static_cast<std::size_t>(i)].Rows();
    // The outcome is not used: after a timeout the comparison below fails and prints the rows that
    // differ. Comparing again after the pause also catches drawing that comes late.
    terminal->WaitFor([&] { return Snapshot(*terminal).Rows() == expected; }, 3000);
    terminal->Settle(50);
    EXPECT_EQ(Snapshot(*terminal).Rows(), expected) << "after closing the " << closed[i] << " window";
  }

  // With the last window closed the probe waits for one more key before it gives the terminal
  // back.
  terminal->Send(" ");
  ASSERT_TRUE(terminal->WaitForExit());
  EXPECT_EQ(terminal->exitCode(), 0);
  EXPECT_FALSE(terminal->altScreen());
  EXPECT_TRUE(terminal->cursorVisible());
  EXPECT_EQ(terminal->Row(1).substr(0, 22), "user$ wrf_window_probe");
  // The closing line lands right below the user's own text, so the old screen and its cursor
  // position are back. The 11 bytes are the starting text, ESC and CR included, kept by Enter with
  // exit code 1.
  EXPECT_EQ(terminal->Row(2).substr(0, 48), "Window probe ended: 11 bytes typed, exit code 1.");
}

TEST(WindowProbe, TerminalKeysEditTheField) {
  const std::vector<std::string> tea = {"--flat", "--text=tea"};
  const std::vector<std::string> controls = {"--flat"};
  struct Case {
    const char* name;
    std::vector<std::string> arguments;
    std::string keys;  // typed with the cursor behind the starting text, in insert mode
    std::string field;
    // Position 1 is kFieldColumn, and behind a text of n cells it is n + 1: 7 for "teapot", screen
    // column 21.
    int position;     // of the cursor in the field, 1-based
    int cursorShape;  // a bar under the cell in overwrite mode
    std::string endKey;
    std::string typed;
    int exitCode;
  };
  constexpr int kInsert = VTERM_PROP_CURSORSHAPE_BLOCK;
  constexpr int kOverwrite = VTERM_PROP_CURSORSHAPE_UNDERLINE;
  // Each case runs on its own probe. In "Left moves back" the cursor goes from 4 to 2, and x goes
  // in there, giving "txea" with the cursor at 3. In the Esc cases the field shows the edited text
  // until Esc, yet the result is the starting text with exit code 0.
  const Case cases[] = {
      {"letters go in at the cursor", tea, "pot", "teapot", 7, kInsert, "\r", "teapot", 1},
      {"Backspace as DEL deletes before the cursor", tea, "\x7f\x7fo", "to", 3, kInsert, "\r", "to", 1},
      {"Left moves back", tea, "\x1b[D\x1b[Dx", "txea", 3, kInsert, "\r", "txea", 1},
      {"Home, then Right", tea, "\x1b[H\x1b[Cy", "tyea", 3, kInsert, "\r", "tyea", 1},
      {"End goes behind the text", tea, "\x1b[H\x1b[F!", "tea!", 5, kInsert, "\r", "tea!", 1},
      {"Del deletes at the cursor", tea, "\x1b[H\x1b[3~", "ea", 1, kInsert, "\r", "ea", 1},
      {"Ins turns to overwrite", tea, "\x1b[H\x1b[2~b", "bea", 2, kOverwrite, "\r", "bea", 1},
      {"Ins again turns back to insert", tea, "\x1b[H\x1b[2~\x1b[2~b", "btea", 2, kInsert, "\r", "btea", 1},
      {"a lone Esc gives the old text back", tea, "xyz", "teaxyz", 7, kInsert, "\x1b", "tea", 0},
      {"a lone Esc gives back a text holding ESC and CR", controls, "xyz", "Ink←Pad♪Penxyz", 15, kInsert, "\x1b",
       kStartingText, 0},
  };
  for (const Case& c : cases) {
    auto terminal = StartAtTheField(c.arguments);
    terminal->Send(c.keys);
    const int cursorColumn = kFieldColumn + c.position - 1;
    // Waits for text and cursor together, as either may be right before the other. A timeout is
    // not reported here; the separate checks below name what is wrong.
    terminal->WaitFor(
        [&] { return FieldText(*terminal) == FieldShowing(c.field) && terminal->cursorColumn() == cursorColumn; },
        3000);
    terminal->Settle(50);
    EXPECT_EQ(FieldText(*terminal), FieldShowing(c.field)) << c.name;
    EXPECT_EQ(terminal->cursorColumn(), cursorColumn) << c.name;
    EXPECT_EQ(terminal->cursorRow(), kFieldRow) << c.name;
    EXPECT_TRUE(terminal->cursorVisible()) << c.name;
    EXPECT_EQ(terminal->cursorShape(), c.cursorShape) << c.name;
    // The shade cells behind the text have the same colours as the text, so the full length of the
    // field is checked.
    for (int column = kFieldColumn; column < kFieldColumn + kFieldLength; ++column) {
      EXPECT_EQ(terminal->Cell(column, kFieldRow).foreground, kFieldForeground) << c.name << " at " << column;
      EXPECT_EQ(terminal->Cell(column, kFieldRow).background, kFieldBackground) << c.name << " at " << column;
    }

    terminal->Send(c.endKey);
    EXPECT_TRUE(WaitForResult(*terminal)) << c.name << "\n" << terminal->Screen();
    EXPECT_EQ(ResultShown(*terminal), ResultLines(c.typed, c.exitCode)) << c.name;
  }
}

TEST(WindowProbe, EscAndCrInTheFieldShowAsGlyphsAndChangeNothingElse) {
  // The same text with a hyphen for each control byte, so that both fields take 11 cells and the
  // screens can be compared whole.
  auto plain = StartAtTheField({"--flat", "--text=Ink-Pad-Pen"});
  auto controls = StartAtTheField({"--flat"});
  EXPECT_EQ(FieldText(*controls), FieldShowing(kStartingText));
  Snapshot expected(*plain);
  // Offsets 3 and 7 are where ESC and CR stand in the text, columns 18 and 22. Apart from these
  // two glyphs the screens must be equal, which would fail if the terminal obeyed either byte.
  expected.at(kFieldColumn + 3, kFieldRow).text = "←";
  expected.at(kFieldColumn + 7, kFieldRow).text = "♪";
  EXPECT_EQ(Snapshot(*controls).Rows(), expected.Rows());
  EXPECT_EQ(controls->cursorColumn(), kFieldColumn + CellCount(kStartingText)) << "each byte takes one cell";
  EXPECT_EQ(controls->cursorRow(), kFieldRow);
  EXPECT_EQ(controls->title(), "");

  // Home, past the ESC, and a letter in.
  controls->Send("\x1b[H\x1b[C\x1b[C\x1b[C\x1b[Cx");
  // Home and four Rights bring the cursor to column 19, behind the ESC, and x moves it to 20.
  // Column 20 is not on the way there, so reaching it means that the letter is in.
  EXPECT_TRUE(controls->WaitFor([&] { return controls->cursorColumn() == kFieldColumn + 5; }, 3000));
  controls->Settle(50);
  const std::string edited = "Ink←xPad♪Pen";
  EXPECT_EQ(FieldText(*controls), FieldShowing(edited));
  controls->Send("\r");
  ASSERT_TRUE(WaitForResult(*controls)) << controls->Screen();
  EXPECT_EQ(ResultShown(*controls), ResultLines(edited, 1));
  controls->Send("     ");  // closes the four windows and ends
  ASSERT_TRUE(controls->WaitForExit());
  // The 11 starting bytes and the x; the arrow and the note count as the one byte each stands for.
  EXPECT_TRUE(controls->Shows("Window probe ended: 12 bytes typed, exit code 1.")) << controls->Screen();
}

}  // namespace
}  // namespace wrf
