// The expand window: its lines (macros, line breaks, Merge entries, wrapping) and its window on the headless screen.
#include "selector/expand_window.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "testing/program_rig.h"
#include "testing/screen_dump.h"

namespace wrf {
namespace {

using testing::ProgramRig;
using testing::ScreenText;

// Checks the lines ExpandedLines yields, then the window ShowExpandWindow draws from them. The
// window call blocks until a key or a click, so a test that opens one queues its input beforehand:
// an action that copies the screen page, then the key that closes the window. The assertions run
// on that copy after the call has returned.
constexpr TaglineKind N = TaglineKind::kNormal;
constexpr TaglineKind M = TaglineKind::kMerge;
constexpr TaglineKind C = TaglineKind::kComment;

struct ExpandRig : ProgramRig {
  // Gives the @Z@ macro a known value; a test that needs another one sets it before calling Lines
  // or Macros.
  ExpandRig() { state.zinger = "ZAP"; }
  MacroSources Macros() { return {settings, options, message, state, clock}; }
  std::vector<std::string> Lines(int index) { return ExpandedLines(list, index, Macros()); }

  TaglineList list;
  MessageInfo message;
  RunState state;
};

TEST(ExpandedLines, BreaksMacrosAndMergeEntries) {
  const std::string kHundredW(100, 'w');
  struct Case {
    const char* name;
    std::vector<Tagline> entries;
    std::vector<std::string> lines;
  };
  // "<>a<>" is cut at both marks into an empty piece, "a" and an empty piece, and an empty piece
  // still yields one line. The Merge run ends at the first entry of another kind, here the Comment
  // "e". The window's interior is 80 - 1 - 1 = 78 columns, so 100 characters wrap into 78 and 22.
  const Case cases[] = {
      {"breaks, then each Merge entry", {{"x<>y", N}, {"z", M}, {"next", N}}, {"x", "y", "z"}},
      {"a macro is expanded", {{"Zinger: @Z@", N}}, {"Zinger: ZAP"}},
      {"empty pieces stay lines", {{"<>a<>", N}}, {"", "a", ""}},
      {"a Merge entry with its own break", {{"a", N}, {"b<>c", M}, {"d", M}, {"e", C}}, {"a", "b", "c", "d"}},
      {"long text wraps at the window's width",
       {{std::string_view(kHundredW), N}},
       {std::string(78, 'w'), std::string(22, 'w')}},
      {"a Comment shows nothing", {{"remark", C}}, {}},
  };
  for (const Case& c : cases) {
    ExpandRig rig;
    rig.list.entries = c.entries;
    EXPECT_EQ(rig.Lines(1), c.lines) << c.name;
  }
}

TEST(ExpandedLines, ABreakAMacroBringsInIsShownAsItIs) {
  ExpandRig rig;
  // The stored text is cut at its own mark first, into "@Z@" and "end", and only then expanded, so
  // the mark inside the macro's value is never searched for.
  rig.state.zinger = "one<>two";
  rig.list.entries = {{"@Z@<>end", N}};
  EXPECT_EQ(rig.Lines(1), (std::vector<std::string>{"one<>two", "end"}));
}

TEST(ExpandWindow, ThreeLinesInRowsSevenToEleven) {
  ExpandRig rig;
  rig.settings.titleExpand = "Expand";
  rig.list.entries = {{"x<>y", N}, {"z", M}};
  std::vector<Video::Page> shown;
  // The page has to be copied while the window is still open, so the copying action is queued
  // ahead of the "q" that closes it.
  rig.keyboard.Do([&] { shown.push_back(rig.video.page(0)); }).Type("q");
  std::vector<std::string> counted;
  ShowExpandWindow(rig.dialogs, rig.list, 1, rig.Macros(), [&](std::string_view text) {
    counted.emplace_back(text);
    return std::uint16_t{3};
  });
  ASSERT_EQ(shown.size(), 1u);
  // rows[i] is screen row 6 + i. Three lines put the bottom frame on row 7 + 3 + 1 = 11, which is
  // rows[5].
  std::vector<std::string> rows = ScreenText(shown[0], {1, 6, 80, 12});
  EXPECT_EQ(rows[0], std::string(80, ' '));  // nothing above row 7
  EXPECT_EQ(rows[1].substr(0, 1), "\xDA");
  EXPECT_NE(rows[1].find("Expand"), std::string::npos);
  EXPECT_EQ(rows[2], "\xB3x" + std::string(77, ' ') + "\xB3");
  EXPECT_EQ(rows[3], "\xB3y" + std::string(77, ' ') + "\xB3");
  EXPECT_EQ(rows[4], "\xB3z" + std::string(77, ' ') + "\xB3");
  // The label starts at column 5, after the corner and three frame cells. Its 17 characters end at
  // column 21, 58 frame cells fill columns 22 to 79, and the corner is column 80.
  EXPECT_EQ(rows[5], "\xC0\xC4\xC4\xC4[ Times used: 3 ]" + std::string(58, '\xC4') + "\xD9");
  EXPECT_EQ(rows[6], std::string(80, ' '));  // nor below row 11
  // The hook runs once, with the stored text of the Normal entry, its "<>" unexpanded; the Merge
  // entry is not counted.
  EXPECT_EQ(counted, (std::vector<std::string>{"x<>y"}));
  EXPECT_EQ(rig.windows.count(), 0);
  // The closing key is read away, so it does not reach whoever reads the keyboard next.
  EXPECT_EQ(rig.keyboard.pending(), 0u);
}

TEST(ExpandWindow, WithoutCountersNoTimesUsed) {
  ExpandRig rig;
  rig.settings.countersEnabled = false;
  rig.list.entries = {{"one", N}};
  std::vector<Video::Page> shown;
  rig.keyboard.Do([&] { shown.push_back(rig.video.page(0)); }).Type("q");
  // The hook is set and would return 9, so the setting alone keeps the label off. One line puts
  // the bottom frame on row 9.
  ShowExpandWindow(rig.dialogs, rig.list, 1, rig.Macros(), [](std::string_view) { return std::uint16_t{9}; });
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_EQ(ScreenText(shown[0], {1, 9, 80, 9})[0], "\xC0" + std::string(78, '\xC4') + "\xD9");
}

TEST(ExpandWindow, ATallTaglineShowsWhatTheScreenHolds) {
  ExpandRig rig;
  std::string text = "1";
  // Twenty lines are more than fit: with the top frame on row 7 and the bottom one on row 25, rows
  // 8 to 24 hold 17.
  for (int i = 2; i <= 20; ++i) text += "<>" + std::to_string(i);
  rig.list.Add(text, N);
  std::vector<Video::Page> shown;
  rig.keyboard.Do([&] { shown.push_back(rig.video.page(0)); }).Type("q");
  ShowExpandWindow(rig.dialogs, rig.list, 1, rig.Macros(), {});
  ASSERT_EQ(shown.size(), 1u);
  std::vector<std::string> rows = ScreenText(shown[0], {1, 8, 80, 25});
  EXPECT_EQ(rows[0].substr(0, 2),
            "\xB3"
            "1");
  EXPECT_EQ(rows[16].substr(0, 3),
            "\xB3"
            "17");
  EXPECT_EQ(rows[17].substr(0, 2), "\xC0\xC4");  // the frame on the last row
}

TEST(ExpandWindow, AClickClosesItAndOtherKindsOpenNothing) {
  ExpandRig rig;
  rig.list.entries = {{"one", N}, {"two", C}};
  // A Comment yields no lines, so the call returns before it opens a window or waits, and needs no
  // queued input.
  ShowExpandWindow(rig.dialogs, rig.list, 2, rig.Macros(), {});
  EXPECT_TRUE(rig.display.frames().empty());

  // The window first waits for the buttons to be up, so the click has to be a press that comes
  // after it has opened.
  rig.keyboard.Wait(3).Do([&] { rig.mouseDevice.Press(50, 3); }).Wait(3);
  ShowExpandWindow(rig.dialogs, rig.list, 1, rig.Macros(), {});
  EXPECT_EQ(rig.windows.count(), 0);
  EXPECT_EQ(rig.mouseDevice.pending(), 0u);
}

}  // namespace
}  // namespace wrf
