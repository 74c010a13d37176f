// Quiet runs of the built program through the pick index in the user's cache: used when it is good, never when the file
// changed.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <set>
#include <thread>

#include "testing/wrenfld_scene.h"

namespace wrf {
namespace {

using testing::ProgramResult;
using testing::WrenfldScene;

ProgramResult QuietRun(WrenfldScene& scene, const std::string& seed) {
  scene.Put("REPLY.MSG", "Hi.\n");
  std::vector<std::string> environment = scene.Environment();
  environment.push_back("WRFSEED=" + seed);
  environment.push_back("WRFTRACE=" + scene.CacheDirectory() + "/trace.log");
  std::filesystem::remove(scene.CacheDirectory() + "/trace.log");
  return testing::Run({"wrenfld", {"REPLY.MSG", "/Q"}, environment, "", scene.Path("")});
}

bool PickedThroughIndex(const WrenfldScene& scene) {
  return testing::ReadFile(scene.CacheDirectory() + "/trace.log").find("step picked through the index") !=
         std::string::npos;
}

// The tagline lines a quiet run wrote after "Hi.", joined by LF.
std::string WrittenBlock(const WrenfldScene& scene) {
  testing::ProgramResult reply;
  reply.output = scene.Get("REPLY.MSG");
  std::string block;
  for (const std::string& line : reply.Lines())
    if (line.starts_with("... ")) block += (block.empty() ? "" : "\n") + line;
  return block;
}

TEST(WrenfldPickIndex, ASecondQuietRunPicksThroughTheIndexAsTheFirstWouldHave) {
  WrenfldScene scene;
  scene.Put("WRENFLD.CFG", "DEFAULTTAGFILE T.TAG\r\nDISABLECOUNTERS\r\n");
  scene.Put("T.TAG", "Alpha\r\n[MERGE]and its tail\r\nBravo\r\n; a comment\r\nAlpha\r\n<COOKIE>Charlie\r\n");
  std::this_thread::sleep_for(std::chrono::milliseconds(40));  // older than the index by more than a tick
  ASSERT_EQ(QuietRun(scene, "1").exitCode, 0);
  EXPECT_FALSE(PickedThroughIndex(scene));
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(scene.CacheDirectory() + "/wrenfold"),
                          std::filesystem::directory_iterator()),
            1);
  // Nothing beside the user's file.
  EXPECT_EQ(scene.Changes(), (testing::TextLines{"~REPLY.MSG"}));
  std::set<std::string> blocks;
  for (int run = 0; run < 30; ++run) {
    ProgramResult result = QuietRun(scene, std::to_string(run));
    ASSERT_EQ(result.exitCode, 0) << run;
    EXPECT_EQ(testing::ConsoleLines(result).back(), "Done.");
    EXPECT_TRUE(PickedThroughIndex(scene)) << run;
    blocks.insert(WrittenBlock(scene));
  }
  EXPECT_EQ(blocks, (std::set<std::string>{"... Alpha\n... and its tail", "... Bravo", "... Charlie"}));
}

// A UTF-8 file with a byte-order mark and letters of two, three and four
// bytes: its inside text is shorter than its bytes, so every range is placed
// by the shifts noted while it was decoded.
TEST(WrenfldPickIndex, AUtf8FileWhoseTextMovesPicksTheSameThroughTheIndex) {
  WrenfldScene scene;
  scene.Put("WRENFLD.CFG", "DEFAULTTAGFILE T.TAG\r\nDISABLECOUNTERS\r\nREPLYCHARSET UTF-8\r\n");
  scene.Put("T.TAG",
            "\xEF\xBB\xBF"
            "Caf\xC3\xA9 cr\xC3\xA8me\r\n"
            "[MERGE]\xE2\x80\x94 and a dash\n"
            "Plain words\r"
            "; \xF0\x9F\x98\x80 a comment\r\n"
            "Stra\xC3\x9F"
            "e \xE6\x9D\xB1\r\n"
            "Plain words\r\n"
            "[MERGE]after a dropped duplicate\r\n"
            "Last na\xC3\xAFve one");
  std::this_thread::sleep_for(std::chrono::milliseconds(40));
  ASSERT_EQ(QuietRun(scene, "1").exitCode, 0);
  EXPECT_FALSE(PickedThroughIndex(scene));
  std::set<std::string> blocks;
  for (int run = 0; run < 40; ++run) {
    ASSERT_EQ(QuietRun(scene, std::to_string(run)).exitCode, 0) << run;
    EXPECT_TRUE(PickedThroughIndex(scene)) << run;
    blocks.insert(WrittenBlock(scene));
  }
  EXPECT_EQ(blocks,
            (std::set<std::string>{"... Caf\xC3\xA9 cr\xC3\xA8me\n... \xE2\x80\x94 and a dash", "... Plain words",
                                   "... Stra\xC3\x9F"
                                   "e \xE6\x9D\xB1\n... after a dropped duplicate",
                                   "... Last na\xC3\xAFve one"}));
}

TEST(WrenfldPickIndex, AFileEditedSinceTheIndexIsLoadedWhole) {
  WrenfldScene scene;
  scene.Put("WRENFLD.CFG", "DEFAULTTAGFILE T.TAG\r\nDISABLECOUNTERS\r\n");
  scene.Put("T.TAG", "Pears stay put.\r\n");
  std::this_thread::sleep_for(std::chrono::milliseconds(40));
  ASSERT_EQ(QuietRun(scene, "1").exitCode, 0);
  // The same size, the same modification time: only the change time tells.
  const auto modified = std::filesystem::last_write_time(scene.Path("T.TAG"));
  scene.Put("T.TAG", "Bears stay put.\r\n");
  std::filesystem::last_write_time(scene.Path("T.TAG"), modified);
  ASSERT_EQ(QuietRun(scene, "2").exitCode, 0);
  EXPECT_FALSE(PickedThroughIndex(scene));
  EXPECT_EQ(WrittenBlock(scene), "... Bears stay put.");
}

}  // namespace
}  // namespace wrf
