// The selector on the headless screen: its layout, the keys, the mouse and every way it hands back.
#include "selector/selector.h"
#include "selector/selector_screen.h"

#include <gtest/gtest.h>

#include "platform/exit.h"

#include <functional>
#include <string>
#include <vector>

#include "base/path_ops.h"
#include "testing/program_rig.h"
#include "testing/screen_dump.h"
#include "testing/temp_dir.h"
#include "text/key_codes.h"

namespace wrf {
namespace {

using testing::AttributeLegend;
using testing::ScreenAttributes;
using testing::ScreenText;

constexpr TaglineKind N = TaglineKind::kNormal;
constexpr TaglineKind A = TaglineKind::kAltList;
constexpr TaglineKind C = TaglineKind::kComment;
constexpr TaglineKind M = TaglineKind::kMerge;

using keys::kAlt1, keys::kAltF, keys::kAltF1, keys::kAltF2, keys::kAltL, keys::kAltQ, keys::kAltR, keys::kAltT;
using keys::kAltU, keys::kAltX, keys::kCtrlF1, keys::kF1, keys::kF2, keys::kF3, keys::kF4, keys::kF8, keys::kF10;

// Cells: k black, a magenta, w white, b light blue, m light red, g light green on cyan;
// h white on green, n light red on green; r black, B light blue, W white, A magenta on red;
// s black and R red on light grey.
const AttributeLegend kLegend = {{0x30, 'k'}, {0x35, 'a'}, {0x3F, 'w'}, {0x39, 'b'}, {0x3C, 'm'},
                                 {0x3A, 'g'}, {0x2F, 'h'}, {0x2C, 'n'}, {0x40, 'r'}, {0x49, 'B'},
                                 {0x4F, 'W'}, {0x45, 'A'}, {0x70, 's'}, {0x74, 'R'}, {0x07, '.'}};

// A script is queued first with the chaining methods, then Run plays it against the selector and
// returns when the selector ends. Snapshots pile up in the order the script reaches them, so
// Shot(0) is the first Snapshot queued. A rig can be run more than once; the program and its
// memory stay the same.
struct SelectorRig : testing::ProgramRig {
  SelectorRig() {
    settings.taglinesFile = "TAGLINES.TAG";
    crt.TextBackground(kLightGrey);
  }

  // Adds to what the list already holds, so entry i is "Tagline i" only when the list was empty
  // before.
  void Numbered(int count) {
    for (int i = 1; i <= count; ++i) list.Add("Tagline " + std::to_string(i), N);
  }
  // The screen as it stands at this point of the key script.
  SelectorRig& Snapshot() {
    // The page is copied when the script gets here, not when the call is made; later drawing
    // leaves the copy alone.
    keyboard.Do([this] { snapshots.push_back(video.page(0)); });
    return *this;
  }
  SelectorRig& Key(unsigned char scanCode) {
    keyboard.Extended(scanCode);
    return *this;
  }
  SelectorRig& Keys(unsigned char scanCode, int times) {
    for (int i = 0; i < times; ++i) keyboard.Extended(scanCode);
    return *this;
  }
  SelectorRig& Type(std::string_view keys) {
    keyboard.Type(keys);
    return *this;
  }
  SelectorRig& Wait(std::uint32_t ticks) {
    keyboard.Wait(ticks);
    return *this;
  }
  SelectorRig& Do(std::function<void()> action) {
    keyboard.Do(std::move(action));
    return *this;
  }
  // A click of the left button at a cell while the selector waits.
  SelectorRig& Click(int column, int row, int buttons = 1) {
    // The ticks on both sides keep the press in its place among the keys: what was queued before
    // it is handled first, and the selector has time to act before the script goes on. A `buttons`
    // of 2 is the right button.
    keyboard.Wait(1).Do([this, column, row, buttons] { mouseDevice.Press(column, row, 1, buttons); }).Wait(2);
    return *this;
  }
  // A key that closes an error box or a window, which throw away every key
  // waiting behind it: the script waits a moment after it.
  SelectorRig& Dismiss() {
    keyboard.Type(" ").Wait(1);
    return *this;
  }
  // The whole script, with the key that ends the selector, must be queued by now. Each run
  // replaces the outcome of the one before.
  void Run() { outcome = program.RunSelector(run); }
  // A snapshot the script never reached makes at() throw, so the test fails instead of reading
  // past the end.
  const Video::Page& Shot(std::size_t i) const { return snapshots.at(i); }
  // List line `line` (1 to 18) as shown.
  std::string Line(std::size_t shot, int line) const { return ScreenText(Shot(shot), {3, 3 + line, 76, 3 + line})[0]; }
  std::string LineColours(std::size_t shot, int line) const {
    return ScreenAttributes(Shot(shot), kLegend, {3, 3 + line, 76, 3 + line})[0];
  }
  // The row (5 to 20) of the scroll bar's thumb.
  int ThumbRow(std::size_t shot) const {
    // The page is stored row by row, 80 cells to a row, so column 77 is at offset 76.
    for (int row = 5; row <= 20; ++row)
      if (Shot(shot)[static_cast<std::size_t>(row - 1) * 80 + 76].character == 0xB2) return row;
    // Row 0 is on no screen, so a missing thumb fails whatever row a test expects.
    return 0;
  }

  bool runAgain() const { return outcome.kind == SelectorOutcome::Kind::kLoadAgain; }
  int chosen() const { return outcome.chosenIndex; }

  // These references reach into the base rig and its program, which are built before them. Tests
  // use them to set up a run and to read what it changed.
  TaglineList& list = run.list;
  RunState& state = run.state;
  SelectorHooks& hooks = program.hooks();
  SelectorMemory& memory = program.selectorMemory();
  SelectorOutcome outcome;
  std::vector<Video::Page> snapshots;
};

// A list line: the text, blanks to the line's end.
std::string Shown(std::string_view text) {
  // Blanks fill a short text to the 74 cells of a list line; a longer text would be cut to them.
  std::string line(text);
  line.resize(74, ' ');
  return line;
}
// `length` must not be above 74, or the count for the rest would wrap.
std::string Colours(char text, std::size_t length, char rest) {
  return std::string(length, text) + std::string(74 - length, rest);
}

// One entry of each kind and one over-long tagline put all the list's colours on one screen. The
// snapshot comes before Esc because the window is gone once the selector returns.
TEST(Selector, Layout) {
  SelectorRig rig;
  rig.options.messageFile = "REPLY.MSG";
  rig.list.entries = {{"A plain tagline", N}, {"OTHER.TAG", A}, {"A remark", C}, {"and so on", M}};
  // One character past the limit of 70, the shortest text that gets the more message: 70 + 3 + 1
  // blank fill the 74 cells.
  rig.list.Add(std::string(71, 'L'), N);
  rig.settings.checkTearline = true;
  rig.Snapshot().Type("\x1b");
  rig.Run();

  const Video::Page& shown = rig.Shot(0);
  std::string top = ScreenText(shown, {2, 3, 77, 3})[0];
  EXPECT_EQ(top.front(), '\xC9');  // the double frame
  // The strip starts at column 2, so offset 3 is column 5, the left bracket; the box itself is at
  // column 6.
  EXPECT_EQ(top.substr(3, 3), "[\xFE]");
  EXPECT_NE(top.find("Choose:"), std::string::npos);
  EXPECT_EQ(ScreenAttributes(shown, kLegend, {5, 3, 7, 3})[0], "wgw");

  EXPECT_EQ(rig.Line(0, 1), Shown("A plain tagline"));
  EXPECT_EQ(rig.LineColours(0, 1), Colours('h', 74, 'h'));
  EXPECT_EQ(rig.LineColours(0, 2), Colours('a', 74, 'a'));
  EXPECT_EQ(rig.LineColours(0, 3), Colours('w', 74, 'w'));
  EXPECT_EQ(rig.LineColours(0, 4), Colours('b', 74, 'b'));
  // Longer than 70: the first 70 and the more message in light red.
  EXPECT_EQ(rig.Line(0, 5), Shown(std::string(70, 'L') + "<m>"));
  EXPECT_EQ(rig.LineColours(0, 5), std::string(70, 'k') + "mmm" + "k");
  for (int line = 6; line <= 18; ++line) EXPECT_EQ(rig.Line(0, line), Shown("")) << "line " << line;

  // The strip starts at the up arrow in row 4, so a row's index is row - 4.
  std::vector<std::string> bar = ScreenText(shown, {77, 4, 77, 21});
  EXPECT_EQ(bar.front(), "\x18");
  EXPECT_EQ(bar.back(), "\x19");
  EXPECT_EQ(bar[1], "\xB2");  // the thumb on tagline 1
  for (int row = 6; row <= 20; ++row) EXPECT_EQ(bar[static_cast<std::size_t>(row - 4)], "\xB1") << "row " << row;
  EXPECT_EQ(ScreenAttributes(shown, kLegend, {77, 4, 77, 6}), (std::vector<std::string>{"w", "k", "w"}));

  std::string bottom = ScreenText(shown, {2, 22, 77, 22})[0];
  EXPECT_EQ(bottom.substr(3, 20), " Number of lines: 5 ");
  EXPECT_EQ(bottom.front(), '\xC8');

  std::string status = ScreenText(shown, {12, 25, 80, 25})[0];
  EXPECT_EQ(status.substr(0, 12), "TAGLINES.TAG");
  // The strip starts at column 12: offset 46 is column 58, the memory figure, and offset 65 is
  // column 77, the tearline sign.
  EXPECT_EQ(status.substr(46, 19), "1024M is free (mem)");  // 1 GB free in the rig
  // Three cells belong to the tearline sign; the fourth is column 80, the block sign, blank with
  // nothing marked.
  EXPECT_EQ(status.substr(65, 4), "ON  ");
  // The file name's place, a cell of the background, the memory's place, the signs.
  EXPECT_EQ(ScreenAttributes(shown, kLegend, {12, 25, 80, 25})[0],
            std::string(45, 's') + "." + std::string(19, 's') + "RRRs");
  EXPECT_EQ(ScreenText(shown, {72, 1, 80, 1})[0], "NORMAL   ");
  EXPECT_EQ(ScreenAttributes(shown, kLegend, {72, 1, 80, 1})[0], "RRRRRRRRR");

  EXPECT_EQ(rig.chosen(), 0);
  EXPECT_FALSE(rig.runAgain());
  // The selector has to close its own window before it returns.
  EXPECT_EQ(rig.windows.count(), 0);
}

TEST(Selector, WorkForWhenTheListIsShownRunsOnceItIsOnTheScreenBeforeAnyKey) {
  SelectorRig rig;
  rig.Numbered(30);
  int calls = 0;
  std::string firstLine, firstLineColours;
  rig.program.WhenListShown([&] {
    ++calls;
    // The assertion leaves this lambda when it fails, so back() is not called on an empty vector.
    ASSERT_FALSE(rig.display.frames().empty()) << "nothing was on the screen yet";
    const Video::Page& shown = rig.display.frames().back().page;
    firstLine = ScreenText(shown, {3, 4, 76, 4})[0];
    firstLineColours = ScreenAttributes(shown, kLegend, {3, 4, 76, 4})[0];
  });
  // These keys are already waiting when the list is first drawn. Work done too late would find the
  // highlight on tagline 3.
  rig.Keys(keys::kDown, 2).Type("\x1b");
  rig.Run();
  EXPECT_EQ(calls, 1);
  EXPECT_EQ(firstLine, Shown("Tagline 1"));
  EXPECT_EQ(firstLineColours, Colours('h', 74, 'h')) << "the highlight where it starts: no key was handled yet";
  // The second run is given no new work, so the count must stay at 1.
  rig.Type("\x1b");
  rig.Run();
  EXPECT_EQ(calls, 1) << "the work was for one selector only";
}

TEST(Selector, TheHighlightShowsTheMoreMessageToo) {
  SelectorRig rig;
  rig.list.entries = {{"Short", N}};
  rig.list.Add(std::string(75, 'L'), N);
  rig.Key(keys::kDown).Snapshot().Type("\x1b");
  rig.Run();
  EXPECT_EQ(rig.Line(0, 2), Shown(std::string(70, 'L') + "<m>"));
  EXPECT_EQ(rig.LineColours(0, 2), std::string(70, 'h') + "nnn" + "h");
  EXPECT_EQ(rig.LineColours(0, 1), Colours('k', 74, 'k'));
}

TEST(Selector, PageDownWithThirtyFromTwenty) {
  SelectorRig rig;
  rig.Numbered(30);
  rig.Keys(keys::kDown, 19).Snapshot().Key(keys::kPageDown).Snapshot().Type("\x1b");
  rig.Run();
  EXPECT_EQ(rig.Line(0, 1), Shown("Tagline 3"));  // current 20 on line 18, top 3
  EXPECT_EQ(rig.LineColours(0, 18), Colours('h', 74, 'h'));
  for (int line = 1; line <= 11; ++line) EXPECT_EQ(rig.Line(1, line), Shown("Tagline " + std::to_string(19 + line)));
  EXPECT_EQ(rig.LineColours(1, 11), Colours('h', 74, 'h'));
  EXPECT_EQ(rig.LineColours(1, 10), Colours('k', 74, 'k'));
  for (int line = 12; line <= 18; ++line) EXPECT_EQ(rig.Line(1, line), Shown("")) << "line " << line;
}

TEST(Selector, EndWithThirtyFromFifteen) {
  SelectorRig rig;
  rig.Numbered(30);
  rig.Keys(keys::kDown, 14).Key(keys::kEnd).Snapshot().Type("\x1b");
  rig.Run();
  for (int line = 1; line <= 17; ++line) EXPECT_EQ(rig.Line(0, line), Shown("Tagline " + std::to_string(13 + line)));
  EXPECT_EQ(rig.LineColours(0, 17), Colours('h', 74, 'h'));
  EXPECT_EQ(rig.Line(0, 18), Shown(""));
}

// With 10 taglines each has a bar cell of its own, so tagline 4 is on row 8. With 100, six share a
// cell: tagline 6 is still on row 5 and 7 moves to row 6. Tagline 97 would fall into cell 96 / 6 =
// 16, one past the end, and must stay on row 20.
TEST(Selector, ThumbRows) {
  struct Case {
    int count;
    std::vector<unsigned char> keys;
    int row;
  } cases[] = {
      {10, {}, 5},
      {10, {keys::kDown, keys::kDown, keys::kDown}, 8},
      {10, {keys::kEnd}, 14},
      {100, {keys::kDown, keys::kDown, keys::kDown, keys::kDown, keys::kDown}, 5},               // tagline 6
      {100, {keys::kDown, keys::kDown, keys::kDown, keys::kDown, keys::kDown, keys::kDown}, 6},  // tagline 7
      {100, {keys::kEnd, keys::kUp, keys::kUp, keys::kUp}, 20},                                  // tagline 97
      {100, {keys::kEnd}, 20},
      {100000, {}, 5},
      {100000, {keys::kEnd, keys::kUp}, 20},
  };
  for (const Case& c : cases) {
    SelectorRig rig;
    rig.Numbered(c.count);
    for (unsigned char key : c.keys) rig.Key(key);
    rig.Snapshot().Type("\x1b");
    rig.Run();
    EXPECT_EQ(rig.ThumbRow(0), c.row) << c.count << " taglines after " << c.keys.size() << " keys";
  }
}

// A click on row r means cell r - 5. In a list that fits the screen the highlight moves and the
// top stays; in a longer one the tagline found becomes the first line.
TEST(Selector, ScrollBarClicks) {
  struct Case {
    int count;
    int row;  // of the click on the bar
    int firstShown, highlightLine;
  } cases[] = {
      {10, 5, 1, 1},
      {10, 9, 1, 5},
      {100, 8, 19, 1},        // 3 * 6 + 1, on the first line
      {100000, 8, 19999, 1},  // 3 * 6666 + 1
  };
  for (const Case& c : cases) {
    SelectorRig rig;
    rig.Numbered(c.count);
    // Down first, so that the click on row 5 has to bring the highlight back to tagline 1 and not
    // just leave it there.
    rig.Key(keys::kDown).Click(77, c.row).Snapshot().Type("\x1b");
    rig.Run();
    EXPECT_EQ(rig.Line(0, 1), Shown("Tagline " + std::to_string(c.firstShown))) << c.count << " at row " << c.row;
    EXPECT_EQ(rig.LineColours(0, c.highlightLine), Colours('h', 74, 'h')) << c.count << " at row " << c.row;
  }
}

// A name of exactly 45 characters still fits. The long path has 61, of which the last 42 follow
// the three dots.
TEST(ShownFileName, KeepsTheEndOfALongPath) {
  const std::string dir = "/home/somebody-with-a-long-name/.config/wrenfold/";
  EXPECT_EQ(ShownFileName("TAGLINES.TAG"), "TAGLINES.TAG");
  EXPECT_EQ(ShownFileName(std::string(45, 'x')), std::string(45, 'x'));
  EXPECT_EQ(ShownFileName(dir + "TAGLINES.TAG"), "...-a-long-name/.config/wrenfold/TAGLINES.TAG");
  EXPECT_EQ(ShownFileName(dir + "TAGLINES.TAG").size(), 45u);
}

// The first F4 leads from status 0 to 1 and seven more lead round to 0, so there are eight states
// in all.
TEST(Selector, StatusKeyCyclesBackAfterEight) {
  SelectorRig rig;
  rig.Numbered(3);
  rig.Key(kF4).Snapshot().Keys(kF4, 7).Snapshot().Type("\x1b");
  rig.Run();
  EXPECT_EQ(ScreenText(rig.Shot(0), {72, 1, 80, 1})[0], "UPCASE   ");
  EXPECT_EQ(ScreenText(rig.Shot(1), {72, 1, 80, 1})[0], "NORMAL   ");
  EXPECT_EQ(rig.state.messageStatus, 0);
}

// The first row turns both modes on, to pin down that maintenance wins over import.
TEST(Selector, StatusLabelOfTheRunModes) {
  struct Case {
    bool maintenance, import;
    const char* label;
  } cases[] = {{true, true, "MAINT    "}, {false, true, "EXPORT   "}};
  for (const Case& c : cases) {
    SelectorRig rig;
    rig.Numbered(2);
    rig.options.maintenanceMode = c.maintenance;
    rig.options.importMode = c.import;
    rig.Snapshot().Type("\x1b");
    rig.Run();
    EXPECT_EQ(ScreenText(rig.Shot(0), {72, 1, 80, 1})[0], c.label);
  }
}

// A transform is provisional: moving off the tagline or Alt-= restores the text, and F3 makes the
// change stay. The rows without a closing move also show that Esc leaves a kept change in the
// list.
TEST(Selector, TransformIsDroppedByAMoveUnlessKept) {
  struct Case {
    const char* name;
    std::vector<unsigned char> keys;
    const char* after;
  } cases[] = {
      {"Alt-F1 lower-cases, Down puts the text back", {kAltF1, keys::kDown}, "Mixed Case Words"},
      {"F3 keeps it", {kAltF1, kF3, keys::kDown}, "mixed case words"},
      {"Alt-F2 upper-cases", {kAltF2, kF3}, "MIXED CASE WORDS"},
      {"Alt-= drops it", {kAltF2, 0x83}, "Mixed Case Words"},
      {"a wheel notch moves as Down does", {kAltF1, keys::kWheelDown}, "Mixed Case Words"},
  };
  for (const Case& c : cases) {
    SelectorRig rig;
    rig.list.entries = {{"Mixed Case Words", N}, {"A Remark", C}};
    for (unsigned char key : c.keys) rig.Key(key);
    rig.Type("\x1b");
    rig.Run();
    EXPECT_EQ(rig.list.entries[0].text, c.after) << c.name;
  }
  // A Comment is not transformed at all, so F3 has nothing to keep.
  SelectorRig rig;
  rig.list.entries = {{"Mixed Case Words", N}, {"A Remark", C}};
  rig.Key(keys::kDown).Key(kAltF1).Key(kF3).Type("\x1b");
  rig.Run();
  EXPECT_EQ(rig.list.entries[1].text, "A Remark");
}

// The list line shows the changed text at once, before F3 or a move settles it.
TEST(Selector, ShownTransformBeforeTheMove) {
  SelectorRig rig;
  rig.list.entries = {{"Mixed Case Words", N}, {"Two", N}};
  rig.Key(kAltF1).Snapshot().Type("\x1b");
  rig.Run();
  EXPECT_EQ(rig.Line(0, 1), Shown("mixed case words"));
}

TEST(Selector, MarkedBlockWithRot13) {
  SelectorRig rig;
  const TaglineKind kinds[] = {N, N, N, N, N, M, C, A, N, N, N, N};
  for (int i = 0; i < 12; ++i) rig.list.Add("Line " + std::to_string(i + 1), kinds[i]);
  rig.Keys(keys::kDown, 4).Key(kAltU).Snapshot().Keys(keys::kDown, 4).Key(kAltU).Key(kCtrlF1).Snapshot();
  rig.Keys(keys::kDown, 3).Key(kAltU).Key(kCtrlF1).Snapshot().Type("\x1b");
  rig.Run();

  EXPECT_EQ(ScreenText(rig.Shot(0), {80, 25, 80, 25})[0], "U");
  EXPECT_EQ(ScreenText(rig.Shot(1), {80, 25, 80, 25})[0], "*");
  const char* texts[] = {"Line 1", "Line 2", "Line 3", "Line 4",  "Yvar 5",  "Yvar 6",
                         "Line 7", "Line 8", "Yvar 9", "Line 10", "Line 11", "Line 12"};
  for (int i = 1; i <= 12; ++i) EXPECT_EQ(rig.Line(1, i), Shown(texts[i - 1])) << "line " << i;
  // The block on red; its current line (9) in the highlight.
  const char blockColours[] = {'r', 'B', 'W', 'A'};  // Normal, Merge, Comment, AltList on red
  for (int i = 5; i <= 8; ++i)
    EXPECT_EQ(rig.LineColours(1, i), Colours(blockColours[i - 5], 74, blockColours[i - 5])) << "line " << i;
  EXPECT_EQ(rig.LineColours(1, 4), Colours('k', 74, 'k'));
  EXPECT_EQ(rig.LineColours(1, 9), Colours('h', 74, 'h'));
  EXPECT_EQ(rig.LineColours(1, 10), Colours('k', 74, 'k'));
  // A new begin alone: no block, and the transform does nothing.
  EXPECT_EQ(ScreenText(rig.Shot(2), {80, 25, 80, 25})[0], "U");
  EXPECT_EQ(rig.Line(2, 12), Shown("Line 12"));
  EXPECT_EQ(rig.LineColours(2, 5), Colours('k', 74, 'k'));
  EXPECT_EQ(rig.list.entries[11].text, "Line 12");
  EXPECT_EQ(rig.memory.marks.markBegin, 12);
  EXPECT_TRUE(rig.memory.marks.markOpen);
}

TEST(Selector, EnterOnAMissingAltListStays) {
  SelectorRig rig;
  testing::TempDir dir;
  rig.list.entries = {{"NOWHERE.TAG", A}, {"Second", N}};
  std::vector<std::string> errorRows;
  // The wait lets the error box be drawn before its row is read.
  rig.Type("\r").Wait(2).Do([&] { errorRows = ScreenText(rig.video, {1, 11, 80, 11}); });
  rig.Dismiss().Snapshot().Type("\x1b");
  rig.Run();
  // Stops here if the script never got to the reading, as the next line needs the first element.
  ASSERT_EQ(errorRows.size(), 1u);
  EXPECT_NE(errorRows[0].find("  Cannot open NOWHERE.TAG"), std::string::npos);
  EXPECT_EQ(rig.Line(0, 1), Shown("NOWHERE.TAG"));  // the selector is back as it was
  EXPECT_FALSE(rig.runAgain());
  EXPECT_EQ(rig.settings.taglinesFile, "TAGLINES.TAG");
}

// Each row plays one script on a fresh rig and compares the whole hand-back: the index, the load
// request and the file name. An index goes with a choice, a changed file name with a load, and
// never both.
TEST(Selector, WaysOfHandingBack) {
  testing::TempDir dir;
  // The file has to exist, since Enter on an AltList that cannot be opened stays in the selector.
  testing::WriteFile(dir / "OTHER.TAG", "x\r\n");
  struct Case {
    const char* name;
    std::function<void(SelectorRig&)> script;
    std::uint16_t chosen;
    bool runAgain;
    const char* file;
  };
  const Case cases[] = {
      {"Enter on a Normal tagline", [](SelectorRig& r) { r.Key(keys::kDown).Type("\r"); }, 2, false, "TAGLINES.TAG"},
      {"Enter on an AltList that exists", [](SelectorRig& r) { r.Key(keys::kEnd).Type("\r"); }, 0, true, "OTHER.TAG"},
      {"Enter on a Comment only sounds", [](SelectorRig& r) { r.Keys(keys::kDown, 2).Type("\r\x1b"); }, 0, false,
       "TAGLINES.TAG"},
      {"Esc", [](SelectorRig& r) { r.Key(keys::kDown).Type("\x1b"); }, 0, false, "TAGLINES.TAG"},
      {"F8 picks a Normal tagline", [](SelectorRig& r) { r.Key(kF8); }, 0, false, "TAGLINES.TAG"},
      {"an alternate list slot", [](SelectorRig& r) { r.Key(kAlt1 + 2); }, 0, true, "OTHER.TAG"},
      {"a tagline added with F9 is not chosen by a switch",
       [](SelectorRig& r) { r.Key(kF10).Type("Fresh").Key(keys::kF9).Key(kAlt1 + 2); }, 0, true, "OTHER.TAG"},
      {"an empty slot does nothing", [](SelectorRig& r) { r.Key(kAlt1).Type("\x1b"); }, 0, false, "TAGLINES.TAG"},
      {"a click on the close box", [](SelectorRig& r) { r.Click(6, 3); }, 0, false, "TAGLINES.TAG"},
      {"a click on another line, then on it", [](SelectorRig& r) { r.Click(20, 5).Click(20, 5); }, 2, false,
       "TAGLINES.TAG"},
  };
  for (const Case& c : cases) {
    SelectorRig rig;
    // Slots count from 0 here, so kAlt1 + 2 in the scripts is the key for altLists[2].
    rig.settings.altLists[2] = "OTHER.TAG";
    rig.list.entries = {{"First", N}, {"Second", N}, {"Remark", C}, {"OTHER.TAG", A}};
    std::vector<SoundEvent> sounds;
    rig.dialogs.SetSoundHook([&](SoundEvent e) { sounds.push_back(e); });
    c.script(rig);
    rig.Run();
    // F8 picks at random between the two Normal entries, so either index is right and the row's
    // own `chosen` is not used.
    if (std::string_view(c.name).starts_with("F8")) {
      EXPECT_TRUE(rig.chosen() == 1 || rig.chosen() == 2) << c.name;
    } else {
      EXPECT_EQ(rig.chosen(), c.chosen) << c.name;
    }
    EXPECT_EQ(rig.runAgain(), c.runAgain) << c.name;
    EXPECT_EQ(rig.settings.taglinesFile, c.file) << c.name;
    EXPECT_EQ(rig.windows.count(), 0) << c.name;
    // Keys left over would mean that the selector ended before the script did.
    EXPECT_EQ(rig.keyboard.pending(), 0u) << c.name;
    if (std::string_view(c.name).starts_with("Enter on a Comment")) {
      EXPECT_EQ(sounds, (std::vector<SoundEvent>{SoundEvent::kComment})) << c.name;
    }
  }
}

// What the error box says at this point of the script, after the key that opened it.
struct ErrorRow {
  std::string text;
  // Queue this straight after the key that opens the box. The action keeps `this` and the rig by
  // reference, so both must live until Run is over. The reading comes before Dismiss, which takes
  // the box away.
  void After(SelectorRig& rig) {
    rig.Wait(2).Do([this, &rig] { text = ScreenText(rig.video, {1, 11, 80, 11})[0]; }).Dismiss();
  }
};

// Import mode and missing rules must stop a command before its hook is called. Once called, an
// answer of true ends the selector with a load request; false keeps it open, and of these three
// commands F6 alone reports it.
TEST(Selector, CommandsOfOtherParts) {
  struct Case {
    const char* name;
    unsigned char key;
    bool importMode, rules, hookAnswer;
    const char* error;  // "" for none
    bool returns;
  };
  const Case cases[] = {
      {"F6 in import mode does nothing", keys::kF6, true, true, true, "", false},
      {"F6 without keyword rules", keys::kF6, false, false, true, "No keywords are defined!", false},
      {"F6 finding nothing", keys::kF6, false, true, false, "No keywords were found in text!", false},
      {"F6 finding a file", keys::kF6, false, true, true, "", true},
      {"F7 without EchoID rules", keys::kF7, false, false, true, "No EchoIDs are defined!", false},
      {"F7 finding nothing says nothing", keys::kF7, false, true, false, "", false},
      {"F7 finding a file", keys::kF7, false, true, true, "", true},
      {"F9 with the file unchanged", keys::kF9, false, true, false, "", false},
      {"F9 with the file changed", keys::kF9, false, true, true, "", true},
  };
  for (const Case& c : cases) {
    SelectorRig rig;
    rig.Numbered(2);
    rig.options.importMode = c.importMode;
    if (c.rules) {
      rig.settings.keywordRules.push_back({"MOON", "MOON.TAG"});
      rig.settings.echoIdRules.push_back({"ASTRO", "MOON.TAG"});
    }
    int calls = 0;
    auto hook = [&] {
      ++calls;
      return c.hookAnswer;
    };
    // One counting hook stands in the first three places, for F6, F7 and F9; the shell, the game
    // and the usage count stay unset.
    rig.hooks = {hook, hook, hook, {}, {}, {}};
    rig.Key(c.key);
    ErrorRow error;
    if (*c.error != '\0') error.After(rig);
    // Esc is queued only where the selector stays open. Behind a command that returns, it would be
    // left over and fail the pending check.
    if (!c.returns) rig.Type("\x1b");
    rig.Run();
    // Rows without an error look for an empty text, which is found in any string.
    EXPECT_NE(error.text.find(c.error), std::string::npos) << c.name << ": " << error.text;
    EXPECT_EQ(calls, c.importMode || !c.rules ? 0 : 1) << c.name;
    EXPECT_EQ(rig.runAgain(), c.returns) << c.name;
    EXPECT_EQ(rig.keyboard.pending(), 0u) << c.name;
  }
}

// The assembly's F9 until programs can be run: the message of no editor, or
// of an editor run that failed; the selector stays and reloads nothing.
TEST(Selector, ExternalEditorBeforeProgramsCanRun) {
  struct Case {
    const char* editor;
    const char* error;
  };
  for (const Case& c : {Case{"", "No error is defined!"}, Case{"EDIT.EXE", "Error in DosShell."}}) {
    SelectorRig rig;
    // The hooks are left as the program set them, since its own F9 is under test here.
    rig.Numbered(2);
    rig.settings.externalEditor = c.editor;
    rig.Key(keys::kF9);
    ErrorRow error;
    error.After(rig);
    rig.Type("\x1b");
    rig.Run();
    EXPECT_NE(error.text.find(c.error), std::string::npos) << c.editor << ": " << error.text;
    // Compares the kind and the index together: no load request and no choice.
    EXPECT_EQ(rig.outcome, SelectorOutcome::Left()) << c.editor;
    EXPECT_EQ(rig.keyboard.pending(), 0u) << c.editor;
  }
}

TEST(Selector, ShellAndGameHooks) {
  SelectorRig rig;
  rig.Numbered(2);
  std::vector<std::string> called;
  rig.hooks.dosShell = [&] { called.push_back("shell"); };
  rig.hooks.hangman = [&] { called.push_back("game"); };
  rig.Key(keys::kAltD).Key(keys::kAltG).Type("\x1b");
  rig.Run();
  EXPECT_EQ(called, (std::vector<std::string>{"shell", "game"}));

  // Alt-D must be taken and ignored when its hook is empty. That no key is pending shows that Esc,
  // queued behind it, was reached.
  SelectorRig unwired;  // the shell does nothing until the assembly wires it
  unwired.Numbered(2);
  unwired.Key(keys::kAltD).Type("\x1b");
  unwired.Run();
  EXPECT_EQ(unwired.keyboard.pending(), 0u);
}

TEST(Selector, NewFileIsCreatedAndLoaded) {
  testing::TempDir dir;
  SelectorRig rig;
  rig.Numbered(2);
  // The prompt opens with the current name in it; twelve backspaces remove the twelve characters
  // of "TAGLINES.TAG".
  rig.Key(keys::kAltN).Type(std::string(12, '\b') + "FRESH.TAG\r");
  rig.Run();
  EXPECT_EQ(rig.settings.taglinesFile, "FRESH.TAG");
  EXPECT_TRUE(rig.runAgain());
  // A new file is not left empty: it starts with a remark line and one Comment entry, both ended
  // by CR LF.
  EXPECT_EQ(testing::ReadFile(dir / "FRESH.TAG"),
            "; Wrenfold v1.58 taglines file.\r\n[COMMENT]Created with Wrenfold\r\n");
}

TEST(Selector, LoadAFilePickedWithF3) {
  testing::TempDir dir;
  testing::WriteFile(dir / "puns.tag", "A pun\r\n");
  SelectorRig rig;
  rig.Numbered(2);
  // The name is rubbed out first, then F3 inside the prompt opens the file list, unlike F3 in the
  // selector itself, which keeps a transform.
  rig.Key(kAltL).Type(std::string(12, '\b')).Key(kF3).Key(keys::kDown).Type("\r\r");  // past ".."
  rig.Run();
  // A picked file is named by its full path, and its own name is put in capitals although the file
  // on disk is in small letters.
  EXPECT_EQ(rig.settings.taglinesFile, ExpandPath(dir.path() + "/", "/") + "PUNS.TAG");
  EXPECT_TRUE(rig.runAgain());
}

// The two prompts treat their answers differently: the signature's file name is put in capitals,
// while the zinger keeps its case and loses the blank.
TEST(Selector, SignatureAndZingerPrompts) {
  SelectorRig rig;
  rig.Numbered(2);
  rig.Key(keys::kAltS).Type("my.sig\r").Key(keys::kAltZ).Type("zing it\r").Type("\x1b");
  rig.Run();
  EXPECT_EQ(rig.settings.signatureFile, "MY.SIG");
  EXPECT_EQ(rig.state.zinger, "zingit");  // a blank cannot be typed there
}

// No key is queued, because the selector must return by itself without drawing a frame.
TEST(Selector, QuitNameOpensNothing) {
  SelectorRig rig;
  rig.settings.taglinesFile = "@QUIT@";
  rig.Run();
  EXPECT_EQ(rig.chosen(), 0);
  EXPECT_FALSE(rig.runAgain());
  EXPECT_TRUE(rig.display.frames().empty());
}

// One Normal tagline among the entries makes the random choice certain: index 2, counted from 1.
// No key is queued, so the selector must not wait for one.
TEST(Selector, AutoRandomChoosesAtOnce) {
  SelectorRig rig;
  rig.options.autoRandom = true;
  rig.list.entries = {{"Remark", C}, {"Only one", N}};
  rig.Run();
  EXPECT_EQ(rig.chosen(), 2);
  ASSERT_FALSE(rig.display.frames().empty());  // the window showed
  EXPECT_EQ(rig.windows.count(), 0);
}

// A Comment cannot be chosen, so there is nothing to pick from. After the error is closed the
// program ends instead of returning an outcome, which is why the run goes through ExitCodeOf.
TEST(Selector, AutoRandomWithoutTaglinesEndsTheRun) {
  SelectorRig rig;
  rig.options.autoRandom = true;
  rig.list.entries = {{"Remark", C}};
  rig.Dismiss();  // the error
  EXPECT_EQ(testing::ExitCodeOf([&] { rig.Run(); }), kExitAborted);
  EXPECT_EQ(rig.terminal.text(), "Aborted.\n");
}

// Unlike Esc, which returns kLeft to the caller, Alt-X ends the whole program with the aborted
// code.
TEST(Selector, AltXEndsTheRun) {
  SelectorRig rig;
  rig.Numbered(2);
  rig.Key(kAltX);
  EXPECT_EQ(testing::ExitCodeOf([&] { rig.Run(); }), kExitAborted);
  EXPECT_EQ(rig.terminal.text(), "Aborted.\n");
}

TEST(Selector, AnEmptyListShowsAnEmptyWindow) {
  SelectorRig rig;
  rig.Snapshot();
  // Alt-R has to be last: it opens an error box, and closing that box throws away the keys waiting
  // behind it. The keys before it must do nothing on an empty list.
  for (unsigned char key :
       {keys::kDown, keys::kEnd, keys::kPageDown, keys::kPageUp, keys::kUp, kAltF1, kCtrlF1, kAltT, kAltQ, kF3, kAltR})
    rig.Key(key);
  rig.Dismiss();  // "No taglines were found!"
  // Enter, Tab and Alt-E find no entry and pass silently; F8 opens an error box, so a Dismiss has
  // to follow it at once.
  rig.Type("\r\t").Key(keys::kAltE).Key(kF8).Dismiss();
  rig.Key(keys::kDelete).Dismiss();  // Del: one tagline at least must stay
  rig.Snapshot().Type("\x1b");
  rig.Run();
  // The screen must be the same before and after all those keys.
  for (std::size_t shot = 0; shot < 2; ++shot) {
    for (int line = 1; line <= 18; ++line) EXPECT_EQ(rig.Line(shot, line), Shown("")) << "line " << line;
    EXPECT_EQ(ScreenText(rig.Shot(shot), {5, 22, 24, 22})[0], " Number of lines: 0 ");
    EXPECT_EQ(rig.ThumbRow(shot), 5);
  }
  EXPECT_EQ(rig.chosen(), 0);
  EXPECT_EQ(rig.keyboard.pending(), 0u);
}

TEST(Selector, AnEmptyListTakesANewTagline) {
  SelectorRig rig;
  // Enter in the F10 prompt adds the tagline and chooses it at once, so no second Enter is needed.
  rig.Key(kF10).Type("First words\r");
  rig.Run();
  EXPECT_EQ(rig.chosen(), 1);
  ASSERT_EQ(rig.list.count(), 1u);
  EXPECT_EQ(rig.list.entries[0].text, "First words");
}

// F9 in the F10 prompt adds the tagline and writes the file but returns to the list, with the
// highlight still on tagline 2. The old content "x" is replaced by the list in memory.
TEST(Selector, AddWithF9StaysWithTheOldHighlight) {
  testing::TempDir dir;
  SelectorRig rig;
  rig.Numbered(3);
  testing::WriteFile(rig.settings.taglinesFile, "x\r\n");
  rig.Key(keys::kDown).Key(kF10).Type("Fresh").Key(keys::kF9).Snapshot().Type("\x1b");
  rig.Run();
  EXPECT_EQ(rig.Line(0, 4), Shown("Fresh"));
  EXPECT_EQ(rig.LineColours(0, 2), Colours('h', 74, 'h'));
  EXPECT_EQ(testing::ReadFile(rig.settings.taglinesFile), "Tagline 1\r\nTagline 2\r\nTagline 3\r\nFresh\r\n");
  EXPECT_EQ(rig.chosen(), 0);  // Esc chose nothing
}

// F2 keeps the open transform as F3 does and then writes the file, so the capitals reach the disk
// without F3 being pressed.
TEST(Selector, F2WritesTheListWithTheKeptChange) {
  testing::TempDir dir;
  SelectorRig rig;
  rig.list.entries = {{"Loud words", N}};
  testing::WriteFile(rig.settings.taglinesFile, "x\r\n");
  rig.Key(kAltF2).Key(kF2).Type("\x1b");
  rig.Run();
  EXPECT_EQ(testing::ReadFile(rig.settings.taglinesFile), "LOUD WORDS\r\n");
}

TEST(Selector, DeleteWithTwoMergeEntries) {
  SelectorRig rig;
  rig.list.entries = {{"one", N}, {"two", N}, {"two a", M}, {"two b", M}, {"three", N}};
  rig.Key(keys::kDown).Key(keys::kDelete).Type("m").Snapshot().Type("\x1b");
  rig.Run();
  EXPECT_EQ(rig.Line(0, 1), Shown("one"));
  EXPECT_EQ(rig.Line(0, 2), Shown("three"));
  EXPECT_EQ(rig.LineColours(0, 2), Colours('h', 74, 'h'));
  EXPECT_EQ(rig.Line(0, 3), Shown(""));
  EXPECT_EQ(ScreenText(rig.Shot(0), {5, 22, 24, 22})[0], " Number of lines: 2 ");
}

TEST(Selector, DeleteTheLastTaglineOnTheFirstLine) {
  SelectorRig rig;
  rig.Numbered(30);
  rig.Click(77, 20);  // cell 15: 15 * 2 + 1 is past the end, so tagline 30 on the first line
  rig.Snapshot().Key(keys::kDelete).Type("M").Snapshot().Type("\x1b");
  rig.Run();
  EXPECT_EQ(rig.Line(0, 1), Shown("Tagline 30"));
  for (int line = 1; line <= 17; ++line) EXPECT_EQ(rig.Line(1, line), Shown("Tagline " + std::to_string(12 + line)));
  EXPECT_EQ(rig.LineColours(1, 17), Colours('h', 74, 'h'));
}

// Far past what 16 bits hold: the count, the last lines, the thumb, a find and the chosen index.
TEST(Selector, AHundredThousandTaglines) {
  SelectorRig rig;
  rig.Numbered(100000);
  // Home comes before the search because a search looks forward from the highlight. The last Enter
  // chooses the tagline found.
  rig.Key(keys::kEnd).Snapshot().Key(keys::kHome).Key(kAltF).Type("Tagline 99999\r").Snapshot().Type("\r");
  rig.Run();
  EXPECT_EQ(ScreenText(rig.Shot(0), {5, 22, 29, 22})[0], " Number of lines: 100000 ");
  EXPECT_EQ(rig.Line(0, 1), Shown("Tagline 99984"));
  EXPECT_EQ(rig.Line(0, 17), Shown("Tagline 100000"));
  EXPECT_EQ(rig.LineColours(0, 17), Colours('h', 74, 'h'));
  EXPECT_EQ(rig.ThumbRow(0), 20);
  // A match that was not on the screen becomes its first line.
  EXPECT_EQ(rig.Line(1, 1), Shown("Tagline 99999"));
  EXPECT_EQ(rig.ThumbRow(1), 20);
  EXPECT_EQ(rig.chosen(), 99999);
}

// No match shows the error unless the last typed answer was left with Esc:
// the search prompt's, or an earlier one's when the search asks nothing.
TEST(Selector, FindWithoutAMatch) {
  struct Case {
    const char* name;
    std::function<void(SelectorRig&)> script;  // ends with the search that finds nothing
    bool error;
  };
  const Case cases[] = {
      {"a typed text found nowhere", [](SelectorRig& r) { r.Key(kAltF).Type("zzz\r"); }, true},
      {"the prompt left with Esc", [](SelectorRig& r) { r.Key(kAltF).Type("\x1b"); }, false},
      {"the last entry, no answer typed yet", [](SelectorRig& r) { r.Key(keys::kEnd).Key(kAltF); }, false},
      {"the last entry after an answer taken with Enter",
       [](SelectorRig& r) { r.Key(kAltF).Type("moon\r").Key(keys::kEnd).Key(kAltF); }, true},
      {"the last entry after a prompt left with Esc",
       [](SelectorRig& r) { r.Key(kAltF).Type("\x1b").Key(keys::kEnd).Key(kAltF); }, false},
      {"Alt-Q after an answer taken with Enter", [](SelectorRig& r) { r.Key(kAltF).Type("moon\r").Key(kAltQ); }, true},
  };
  for (const Case& c : cases) {
    SelectorRig rig;
    // The text "moon" stands in one entry only, so any search after it has been found comes up
    // empty.
    rig.list.entries = {{"sun", N}, {"Blue MOON rising", N}, {"rain", N}};
    c.script(rig);
    ErrorRow error;
    // The reading and its Dismiss are queued only where a box is expected; elsewhere the Esc below
    // goes straight to the selector.
    if (c.error) error.After(rig);
    rig.Type("\x1b");
    rig.Run();
    EXPECT_EQ(error.text.find("Cannot found matching tagline!") != std::string::npos, c.error) << c.name;
    EXPECT_EQ(rig.keyboard.pending(), 0u) << c.name;
  }
}

TEST(Selector, FindAndFindAgain) {
  SelectorRig rig;
  rig.list.entries = {{"sun", N}, {"Blue MOON rising", N}, {"rain", N}, {"half moon", N}};
  // The search ignores case and starts behind the highlight: "moon" finds entry 2, then Alt-Q
  // finds entry 4 without asking for a text. The third search finds nothing, and its box has to be
  // dismissed before the snapshot.
  rig.Key(kAltF).Type("moon\r").Snapshot().Key(kAltQ).Snapshot().Key(kAltQ).Dismiss().Snapshot().Type("\x1b");
  rig.Run();
  EXPECT_EQ(rig.LineColours(0, 2), Colours('h', 74, 'h'));
  EXPECT_EQ(rig.LineColours(1, 4), Colours('h', 74, 'h'));
  EXPECT_EQ(rig.LineColours(2, 4), Colours('h', 74, 'h'));  // nothing after it: the error, then as before
  // The text stays as it was typed and outlives the run, ready for the next call of the selector.
  EXPECT_EQ(rig.memory.searchText, "moon");
}

// The order ignores case, so "A" comes before "b". The Comment goes behind the Normal taglines,
// although its text would sort near the front.
TEST(Selector, SortExample) {
  SelectorRig rig;
  rig.list.entries = {{"b", N}, {"A", N}, {"c", N}, {"a", C}};
  rig.Key(kAltT).Snapshot().Type("\x1b");
  rig.Run();
  const char* sorted[] = {"A", "b", "c", "a"};
  for (int line = 1; line <= 4; ++line) EXPECT_EQ(rig.Line(0, line), Shown(sorted[line - 1])) << "line " << line;
  EXPECT_EQ(rig.LineColours(0, 4), Colours('w', 74, 'w'));
}

TEST(Selector, RandomWithConfirmationJumps) {
  SelectorRig rig;
  rig.list.entries = {{"Remark", C}, {"Remark", C}, {"Pick me", N}};
  rig.Key(kAltR).Snapshot().Type("\r");
  rig.Run();
  EXPECT_EQ(rig.LineColours(0, 3), Colours('h', 74, 'h'));
  EXPECT_EQ(rig.chosen(), 3);
}

// Tab and a click on the left frame, column 2, must open the same window. The "<>" breaks the
// line, so x stands alone in its row, and the Merge entry z follows in the same window.
TEST(Selector, ExpandByTabAndByTheLeftFrame) {
  SelectorRig rig;
  rig.list.entries = {{"x<>y", N}, {"z", M}};
  std::vector<std::vector<std::string>> windows;
  auto grab = [&] { windows.push_back(ScreenText(rig.video, {1, 7, 80, 11})); };
  rig.Type("\t").Wait(2).Do(grab);
  rig.Dismiss().Click(2, 10).Do(grab);
  rig.Dismiss().Type("\x1b");
  rig.Run();
  ASSERT_EQ(windows.size(), 2u);
  for (const auto& rows : windows) {
    // The grab starts at row 7, so rows[1] is row 8 and rows[3] is row 10; both are 80 cells wide
    // with their frames.
    EXPECT_EQ(rows[1], "\xB3x" + std::string(77, ' ') + "\xB3");
    EXPECT_EQ(rows[3], "\xB3z" + std::string(77, ' ') + "\xB3");
  }
}

TEST(Selector, HelpByKeyAndByTheRightButton) {
  SelectorRig rig;
  rig.Numbered(2);
  std::vector<std::string> helpRows;
  rig.Key(kF1).Wait(2).Do([&] { helpRows.push_back(ScreenText(rig.video, {6, 6, 73, 6})[0]); });
  // The tick after Esc lets the help window close before the next press. Click brings its own
  // wait, so the second window is drawn when its row is read.
  rig.Type("\x1b").Wait(1).Click(40, 12, 2).Do([&] { helpRows.push_back(ScreenText(rig.video, {6, 6, 73, 6})[0]); });
  rig.Type("\x1b\x1b");
  rig.Run();
  ASSERT_EQ(helpRows.size(), 2u);
  for (const std::string& row : helpRows) EXPECT_EQ(row.substr(0, 38), "                F1  - This help screen");
}

TEST(Selector, ClicksOnTheStatusRow) {
  SelectorRig rig;
  rig.Numbered(2);
  // Column 78 of row 25 lies in the tearline sign, columns 77 to 79; column 75 of row 1 lies in
  // the status label. A click does there what the keys for them do.
  rig.Click(78, 25).Click(75, 1).Snapshot().Type("\x1b");
  rig.Run();
  EXPECT_TRUE(rig.settings.checkTearline);
  EXPECT_EQ(rig.state.messageStatus, 1);
  EXPECT_EQ(ScreenText(rig.Shot(0), {77, 25, 79, 25})[0], "ON ");
}

TEST(Selector, ArrowClicksAndTheFileNameClick) {
  testing::TempDir dir;
  testing::WriteFile(dir / "NEXT.TAG", "x\r\n");
  SelectorRig rig;
  rig.Numbered(3);
  // Two clicks on the down arrow lead to tagline 3 and one on the up arrow back to 2.
  rig.Click(77, 21).Click(77, 21).Click(77, 4).Snapshot();
  // Column 15 lies in the file name's place, where a click opens the same kind of prompt as Alt-L,
  // with the current name already in it.
  rig.Click(15, 25).Type(std::string(12, '\b') + "NEXT.TAG\r");  // over "TAGLINES.TAG"
  rig.Run();
  EXPECT_EQ(rig.LineColours(0, 2), Colours('h', 74, 'h'));
  EXPECT_EQ(rig.settings.taglinesFile, "NEXT.TAG");
  EXPECT_TRUE(rig.runAgain());
}

}  // namespace
}  // namespace wrf
