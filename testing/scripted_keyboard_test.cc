// A keyboard for tests: hands out the DOS key bytes queued by the test, and fails the test when they run out.
#include "testing/scripted_keyboard.h"

#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include "platform/display_headless.h"

namespace wrf::testing {
namespace {

TEST(ScriptedKeyboard, GivesTheQueuedBytesInOrder) {
  ScriptedKeyboard keyboard;
  keyboard.Type("a\r");
  keyboard.Extended(0x48);
  std::string read;
  while (keyboard.KeyPressed()) read.push_back(static_cast<char>(keyboard.ReadKey()));
  EXPECT_EQ(read, std::string("a\r\0\x48", 4));
  EXPECT_EQ(keyboard.pending(), 0u);
}

TEST(ScriptedKeyboard, FlushesTheDisplayBeforeItWouldWait) {
  Video video;
  HeadlessDisplay display(video);
  display.Resume();
  ScriptedKeyboard keyboard(&display);
  keyboard.Type("x");
  int before = display.flushCount();
  EXPECT_TRUE(keyboard.KeyPressed());
  EXPECT_EQ(display.flushCount(), before) << "a waiting key needs no flush";
  keyboard.ReadKey();
  EXPECT_FALSE(keyboard.KeyPressed());
  EXPECT_EQ(display.flushCount(), before + 1);
}

void ReadOneKeyTooMany() {
  ScriptedKeyboard keyboard;
  EXPECT_THROW(keyboard.ReadKey(), KeyScriptEnded);
}

void PollForever() {
  ScriptedKeyboard keyboard;
  EXPECT_THROW(
      while (!keyboard.KeyPressed()) {}, KeyScriptEnded);
}

TEST(ScriptedKeyboard, WaitingForAKeyThatNeverComesFailsTheTest) {
  EXPECT_NONFATAL_FAILURE(ReadOneKeyTooMany(), "scripted keys are used up");
  EXPECT_NONFATAL_FAILURE(PollForever(), "keeps polling");
}

}  // namespace
}  // namespace wrf::testing
