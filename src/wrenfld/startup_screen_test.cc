// Tests of the start-up screen: the console lines of each mode, the background, the title and bottom rows, the pointer.
#include "wrenfld/startup_screen.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "testing/program_rig.h"
#include "testing/screen_dump.h"
#include "wrenfld/command_line.h"

namespace wrf {
namespace {

using testing::AttributeLegend;
using testing::ProgramRig;
using testing::ScreenAttributes;
using testing::ScreenText;

// The rig before the start: the user's terminal still shown, the mouse not looked for.
struct StartRig : ProgramRig {
  StartRig() {
    crt.SetFullScreen(false);
    display.Suspend();
    mouse.SetMousePresent(false);
    DateTime now;
    now.hour = 21;
    now.minute = 5;
    clock.Set(now);
  }
};

const std::string kBannerBlock = std::string("\n") + kBanner + "\n\n";

TEST(StartupScreen, ConsoleLinesOfEachMode) {
  struct Case {
    const char* name;
    bool autoRandom, mouseAnswers;
    std::uint64_t freeHeap;
    std::string expected;
  };
  const Case cases[] = {
      {"mouse found", false, true, 1 << 20,
       kBannerBlock + "Protected mode detected...\nSearching for mouse...Found.\nMemory available: 1048576 bytes.\n"},
      {"no mouse", false, false, 1 << 20,
       kBannerBlock +
           "Protected mode detected...\nSearching for mouse...Not found.\nMemory available: 1048576 bytes.\n"},
      {"little memory", false, true, 655360,
       kBannerBlock + "Searching for mouse...Found.\nMemory available: 655360 bytes.\n"},
      {"auto-random: no mouse search", true, true, 1 << 20,
       kBannerBlock + "Protected mode detected...\nMemory available: 1048576 bytes.\n"},
  };
  for (const Case& c : cases) {
    StartRig rig;
    rig.mouseDevice = testing::FakeMouse(c.mouseAnswers);
    rig.memory.Set(c.freeHeap);
    rig.options.autoRandom = c.autoRandom;
    StartupScreen(rig.dialogs, rig.options);
    EXPECT_EQ(rig.terminal.text(), c.expected) << c.name;
    EXPECT_EQ(rig.mouse.MousePresent(), c.mouseAnswers && !c.autoRandom) << c.name;
    EXPECT_TRUE(rig.display.active()) << c.name;
    EXPECT_TRUE(rig.crt.fullScreen()) << c.name;
  }
}

TEST(StartupScreen, BackgroundTitleAndBottomRow) {
  struct Case {
    bool autoRandom;
    std::string bottom;
    std::string bottomColours;  // r red, k black on light grey
  };
  for (const Case& c : {Case{false, "F1 Help", "rrkkkkk"}, Case{true, "AUTO-RANDOM", "rrrrrrrrrrr"}}) {
    StartRig rig;
    rig.options.autoRandom = c.autoRandom;
    StartupScreen(rig.dialogs, rig.options);
    const AttributeLegend legend = {{0x71, 'b'}, {0x74, 'r'}, {0x70, 'k'}, {0x77, 'g'}};
    const std::vector<std::string> text = ScreenText(rig.video);
    const std::vector<std::string> colours = ScreenAttributes(rig.video, legend);

    std::string title = std::string("21:05") + (kStartupTitle + 5);
    title.resize(80, ' ');
    EXPECT_EQ(text[0], title) << c.bottom;
    // The row was cleared in light grey before the title went on in blue.
    EXPECT_EQ(colours[0], std::string(5, 'r') + std::string(41, 'b') + std::string(34, 'g')) << c.bottom;
    for (int row = 1; row < 24; ++row) {
      EXPECT_EQ(text[row], std::string(80, '\xB0')) << "row " << row + 1;
      EXPECT_EQ(colours[row], std::string(80, 'b')) << "row " << row + 1;
    }
    EXPECT_EQ(text[24], c.bottom + std::string(80 - c.bottom.size(), ' ')) << c.bottom;
    // The rest of the row takes the colour it was cleared in.
    EXPECT_EQ(colours[24].substr(0, c.bottom.size()), c.bottomColours) << c.bottom;
    EXPECT_EQ(colours[24].substr(c.bottom.size()), std::string(80 - c.bottom.size(), 'b')) << c.bottom;
    // The screen is on the display.
    ASSERT_FALSE(rig.display.frames().empty());
    EXPECT_TRUE(rig.display.frames().back().page == rig.video.page(0));
  }
}

TEST(StartupScreen, ThePointerGoesToTheCorner) {
  StartRig rig;
  rig.mouseDevice.SetPosition(320, 96);
  StartupScreen(rig.dialogs, rig.options);
  EXPECT_TRUE(rig.mouseDevice.visible());
  EXPECT_EQ(rig.mouseDevice.X(), 0);
  EXPECT_EQ(rig.mouseDevice.Y(), 0);
}

}  // namespace
}  // namespace wrf
