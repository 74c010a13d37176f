// The help window on the headless screen: its frame, the three pages, paging by keys and by clicks.
#include "selector/help_window.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "selector/help_pages.h"
#include "testing/program_rig.h"
#include "testing/screen_dump.h"
#include "text/key_codes.h"

namespace wrf {
namespace {

using testing::ProgramRig;
using testing::ScreenText;

// Runs ShowHelp against a scripted keyboard and mouse and compares what the screen held at chosen
// moments with text built from kHelpPages. The whole script, snapshots included, is queued first,
// because ShowHelp returns only once the window closes. The expected lines come from PageLines and
// BottomLine, which repeat the window's geometry, so moving the window means changing these
// rectangles and offsets too.
constexpr testing::ScreenRect kInterior{6, 5, 73, 21};
constexpr testing::ScreenRect kBottomFrame{5, 22, 74, 22};

// Records the sounds and screen pages of a run. The hooks capture this, so the rig must stay where
// it was built while the script runs.
struct HelpRig : ProgramRig {
  HelpRig() {
    settings.titleHelp = "Help:";
    dialogs.SetSoundHook([this](SoundEvent event) { sounds.push_back(event); });
  }
  // What the window shows at this point of the script.
  void Snapshot() {
    keyboard.Do([this] { snapshots.push_back(video.page(0)); });
  }
  std::vector<SoundEvent> sounds;
  std::vector<Video::Page> snapshots;
};

// The interior as page `page` fills it: its lines, then blank lines.
std::vector<std::string> PageLines(int page) {
  std::vector<std::string> lines;
  for (std::string_view text : kHelpPages[static_cast<std::size_t>(page) - 1]) {
    std::string line(text);
    // Pads to the interior width, columns 6 to 73. A longer text would be cut here, which the line
    // length test at the end rules out.
    line.resize(68, ' ');
    lines.push_back(line);
  }
  // Rows 5 to 21 make 17 lines; page 2 has 10, so 7 blank ones follow and prove that the longer
  // page before it was cleared.
  lines.resize(17, std::string(68, ' '));
  return lines;
}

// The bottom frame line with the message name and the paging signs.
std::string BottomLine(bool pageUp, bool pageDown) {
  std::string line = "\xC0" + std::string(68, '\xC4') + "\xD9";
  // Offsets count from the frame's left column 5: the name written at column 8 starts at 3, and
  // with its two spaces takes 11 characters.
  line.replace(3, 11, " REPLY.MSG ");
  // Column 61 less 5 is 56, and column 67 less 5 is 62 for the other sign.
  if (pageUp) line.replace(56, 6, "[PgUp]");
  if (pageDown) line.replace(62, 6, "[PgDn]");
  return line;
}

TEST(HelpWindow, PagesByKeys) {
  struct Step {
    const char* name;
    unsigned char extended;  // 0: the plain key
    char key;
    int page;
  };
  const Step steps[] = {
      {"opened", 0, 0, 1},
      {"PgUp on page 1", keys::kPageUp, 0, 1},
      {"PgDn", keys::kPageDown, 0, 2},
      {"a plain Q", 0, 'Q', 2},
      {"a plain I", 0, 'i', 2},
      {"PgDn again", keys::kPageDown, 0, 3},
      {"PgDn on page 3", keys::kPageDown, 0, 3},
      {"PgUp", keys::kPageUp, 0, 2},
      {"a wheel notch down", keys::kWheelDown, 0, 3},
      {"a wheel notch up", keys::kWheelUp, 0, 2},
      {"another notch up", keys::kWheelUp, 0, 1},
  };
  HelpRig rig;
  for (const Step& step : steps) {
    // The first step queues no key, so its snapshot shows the window as it opened.
    if (step.extended != 0) rig.keyboard.Extended(step.extended);
    if (step.key != 0) rig.keyboard.Type(std::string(1, step.key));
    rig.Snapshot();
  }
  // Esc must end the script, since keys alone never page past the last page.
  rig.keyboard.Type("\x1b");
  ShowHelp(rig.dialogs, "REPLY.MSG");

  ASSERT_EQ(rig.snapshots.size(), std::size(steps));
  for (std::size_t i = 0; i < std::size(steps); ++i) {
    const Video::Page& shown = rig.snapshots[i];
    int page = steps[i].page;
    EXPECT_EQ(ScreenText(shown, kInterior), PageLines(page)) << steps[i].name;
    // The signs show once the first key has been handled.
    bool pageUp = i > 0 && page > 1;
    EXPECT_EQ(ScreenText(shown, kBottomFrame)[0], BottomLine(pageUp, page < 3)) << steps[i].name;
  }
  EXPECT_EQ(rig.windows.count(), 0);
  // The sound belongs to opening; turning pages adds none.
  EXPECT_EQ(rig.sounds, (std::vector<SoundEvent>{SoundEvent::kHelp}));
  EXPECT_EQ(rig.video.cursorStyle(), 0);
}

TEST(HelpWindow, FrameAndColours) {
  HelpRig rig;
  rig.Snapshot();
  rig.keyboard.Type("\x1b");
  ShowHelp(rig.dialogs, "REPLY.MSG");
  const Video::Page& shown = rig.snapshots.at(0);
  std::vector<std::string> top = ScreenText(shown, {5, 4, 74, 4});
  EXPECT_NE(top[0].find("Help:"), std::string::npos);
  EXPECT_EQ(top[0].front(), '\xDA');
  const std::string arrows = "      \x18\x19/PgUp/PgDn/Home/End - Move to select tagline";
  // The arrows are the 13th line of page 1, and with the frame's top on row 4 that is row 17.
  EXPECT_EQ(ScreenText(shown, {6, 17, 73, 17})[0].substr(0, arrows.size()), arrows);
  // 0x1F is white (15) on blue (1), expected over the frame as well as the text.
  const testing::AttributeLegend legend = {{0x1F, 'w'}};
  EXPECT_EQ(testing::ScreenAttributes(shown, legend, {5, 4, 74, 22}),
            std::vector<std::string>(19, std::string(70, 'w')));
}

TEST(HelpWindow, ClicksTurnThePagesAndCloseAfterTheLast) {
  HelpRig rig;
  // Each click lands while the window waits: anywhere on the screen.
  rig.keyboard.Wait(2).Do([&] { rig.mouseDevice.Press(1, 1); }).Wait(2);
  rig.Snapshot();
  rig.keyboard.Do([&] { rig.mouseDevice.Press(40, 12); }).Wait(2);
  rig.Snapshot();
  // The third click, on page 3, closes the window; no Esc is queued.
  rig.keyboard.Do([&] { rig.mouseDevice.Press(70, 20); }).Wait(2);
  ShowHelp(rig.dialogs, "REPLY.MSG");
  ASSERT_EQ(rig.snapshots.size(), 2u);
  EXPECT_EQ(ScreenText(rig.snapshots[0], kInterior), PageLines(2));
  EXPECT_EQ(ScreenText(rig.snapshots[1], kInterior), PageLines(3));
  EXPECT_EQ(ScreenText(rig.snapshots[1], kBottomFrame)[0], BottomLine(true, false));
  EXPECT_EQ(rig.windows.count(), 0);
  // Nothing is left of the script, so the window did not close early.
  EXPECT_EQ(rig.keyboard.pending(), 0u);
}

TEST(HelpPages, EveryLineFitsTheWindow) {
  for (std::size_t page = 0; page < kHelpPages.size(); ++page) {
    // An 18th line would land on the bottom frame.
    EXPECT_LE(kHelpPages[page].size(), 17u) << "page " << page + 1;
    for (std::string_view line : kHelpPages[page]) EXPECT_LT(line.size(), 68u) << line;
  }
}

}  // namespace
}  // namespace wrf
