// The real wrenfld on a terminal playing an event's tune through its sound helper into ALSA's tee device.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "testing/program_runner.h"
#include "testing/pty_harness.h"
#include "testing/wrenfld_scene.h"

namespace wrf {
namespace {

using testing::PtyHarness;
using testing::PtyRun;

// The tune of the read event, heard (as raw samples in a file) while the selector opens; then Esc.
TEST(WrenfldSound, TheReadTunePlaysThroughTheHelper) {
  testing::WrenfldScene scene;
  scene.Put("WRENFLD.CFG", "DEFAULTTAGFILE TAGS.TAG\r\nTUNE_READ T240L16CEG\r\n");
  scene.Put("TAGS.TAG", "Sound travels.\r\n");
  scene.Put("REPLY.MSG", "Hi.\r\n");
  const std::string played = scene.CacheDirectory() + "/played.raw";
  PtyRun run;
  run.arguments = {"REPLY.MSG"};
  run.environment = scene.Environment();
  run.environment.push_back("WRFSOUND=tee:SLAVE=null,FILE=" + played + ",FORMAT=raw");
  auto terminal = std::make_unique<PtyHarness>(testing::BuiltProgram("wrenfld"), run);
  ASSERT_TRUE(terminal->WaitForText("Number of lines: 1 ")) << terminal->Screen();
  terminal->Send("\x1b");
  ASSERT_TRUE(terminal->WaitForExit()) << terminal->Screen();
  EXPECT_EQ(terminal->exitCode(), 0);
  // Three sixteenths at 240 beats a minute, 16-bit at 44.1 kHz, after the lead-in: well over 20,000 bytes.
  EXPECT_GT(testing::ReadFile(played).size(), 20000u);
}

}  // namespace
}  // namespace wrf
