// A keyboard for tests: hands out the DOS key bytes queued by the test, and fails the test when they run out.
#include "testing/scripted_keyboard.h"

#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include "platform/display_headless.h"

namespace wrf::testing {
namespace {

// Checks that the scripted keyboard hands out keys, pauses and actions in the order they were
// queued, and what each look at it does to the display and the clock. The last test runs two
// helpers that are meant to fail and checks the failures they record.
TEST(ScriptedKeyboard, GivesTheQueuedBytesInOrder) {
  ScriptedKeyboard keyboard;
  keyboard.Type("a\r");
  keyboard.Extended(0x48);
  std::string read;
  while (keyboard.KeyPressed()) read.push_back(static_cast<char>(keyboard.ReadKey()));
  // The explicit length keeps the zero byte that introduces the extended key.
  EXPECT_EQ(read, std::string("a\r\0\x48", 4));
  EXPECT_EQ(keyboard.pending(), 0u);
}

TEST(ScriptedKeyboard, FlushesAtEveryLookAndRunsActionsAndPausesInOrder) {
  Video video;
  HeadlessDisplay display(video);
  display.Resume();
  FakeClock clock;
  ScriptedKeyboard keyboard(&display, &clock);
  int acted = 0;
  keyboard.Type("x").Wait(3).Do([&] { ++acted; }).Type("y");
  // Taken as baselines, so that only what the keyboard does from here on is counted.
  const int flushes = display.flushCount();
  const std::uint32_t ticks = clock.Ticks();
  EXPECT_TRUE(keyboard.KeyPressed());
  EXPECT_EQ(keyboard.ReadKey(), 'x');
  // One flush for the poll and one for the read.
  EXPECT_EQ(display.flushCount(), flushes + 2);
  // The pause: three polls find no key, each a tick of the clock.
  for (int poll = 0; poll < 3; ++poll) EXPECT_FALSE(keyboard.KeyPressed()) << poll;
  EXPECT_EQ(clock.Ticks(), ticks + 3);
  // The third poll uses up the pause but does not reach the action behind it; the next poll runs
  // it and finds 'y'.
  EXPECT_EQ(acted, 0);
  EXPECT_TRUE(keyboard.KeyPressed());
  EXPECT_EQ(acted, 1);
  EXPECT_EQ(keyboard.ReadKey(), 'y');
}

TEST(ScriptedKeyboard, ReadKeySitsOutAPause) {
  FakeClock clock;
  ScriptedKeyboard keyboard(nullptr, &clock);
  keyboard.Wait(40).Type("z");
  const std::uint32_t ticks = clock.Ticks();
  EXPECT_EQ(keyboard.ReadKey(), 'z');
  // No poll came first: ReadKey itself moved the clock through the 40 ticks.
  EXPECT_EQ(clock.Ticks(), ticks + 40);
}

void ReadOneKeyTooMany() {
  ScriptedKeyboard keyboard;
  EXPECT_THROW(keyboard.ReadKey(), KeyScriptEnded);
}

void PollForever() {
  ScriptedKeyboard keyboard;
  // Nothing but the exception ends this loop. EXPECT_THROW catches it, so the recorded failure is
  // what remains for the caller to check.
  EXPECT_THROW(while (!keyboard.KeyPressed()){}, KeyScriptEnded);
}

TEST(ScriptedKeyboard, WaitingForAKeyThatNeverComesFailsTheTest) {
  EXPECT_NONFATAL_FAILURE(ReadOneKeyTooMany(), "scripted keys are used up");
  EXPECT_NONFATAL_FAILURE(PollForever(), "keeps polling");
}

}  // namespace
}  // namespace wrf::testing
