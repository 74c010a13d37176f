// The 80 x 25 cells of a page as text, one line a row: glyphs and attribute runs, for comparing screens.
#include "testing/screen_dump.h"

#include <gtest/gtest.h>

namespace wrf::testing {
namespace {

TEST(ScreenDump, RowsShowGlyphsAndAttributeRuns) {
  Video video;
  const char frame[] = "\xC9\xCD\xBB";
  for (int i = 0; i < 3; ++i) video.At(2 + i, 2) = {static_cast<std::uint8_t>(frame[i]), 0x1F};
  video.At(80, 3) = {0x0D, 0x8E};
  const std::string blank(80, ' ');
  std::string expected = "02| \xE2\x95\x94\xE2\x95\x90\xE2\x95\x97" + blank.substr(4) + "| 07:1 1F:3 07:76\n" + "03|" +
                         blank.substr(1) + "\xE2\x99\xAA| 07:79 8E:1\n";
  EXPECT_EQ(DumpScreen(video.page(), 2, 3), expected);
  EXPECT_EQ(DumpScreen(video.page(), 25, 25), "25|" + blank + "| 07:80\n");
}

}  // namespace
}  // namespace wrf::testing
