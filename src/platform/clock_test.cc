// The fake clock's delays move its tick count as the real ticks would.
#include "platform/clock.h"

#include <gtest/gtest.h>

namespace wrf {
namespace {

TEST(FakeClock, DelaysAdvanceTicksAtEighteenPointTwoHertz) {
  FakeClock clock;
  clock.Delay(1000);
  EXPECT_EQ(clock.Ticks(), 18u);
  for (int i = 0; i < 10; ++i) clock.Delay(100);  // the fractions add up
  EXPECT_EQ(clock.Ticks(), 36u);
  EXPECT_EQ(clock.delayedMilliseconds(), 2000u);
}

TEST(SystemClock, TicksRiseAndDateIsPlausible) {
  SystemClock clock;
  std::uint32_t before = clock.Ticks();
  clock.Delay(120);
  EXPECT_GE(clock.Ticks() - before, 2u);
  DateTime now = clock.Now();
  EXPECT_GE(now.year, 2020);
  EXPECT_TRUE(now.month >= 1 && now.month <= 12);
}

}  // namespace
}  // namespace wrf
