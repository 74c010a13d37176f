// Random picks of the built program: the fair mode across runs, a fixed seed, and the dry run that changes nothing.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>

#include "testing/wrenfld_scene.h"

namespace wrf {
namespace {

using testing::ProgramResult;
using testing::WrenfldScene;

// The counts in the fair test follow from these five entries: 20 runs must use each of them 4
// times.
const std::string kTaglines = "Alpha\r\nBravo\r\nCharlie\r\nDelta\r\nEcho\r\n";

ProgramResult RunWith(WrenfldScene& scene, const std::vector<std::string>& arguments, const std::string& seed) {
  std::vector<std::string> environment = scene.Environment();
  environment.push_back("WRFSEED=" + seed);
  return testing::Run({"wrenfld", arguments, environment, "", scene.Path("")});
}

// The tagline a quiet run wrote into REPLY.MSG, which held "Hi.\n".
std::string WrittenTagline(const WrenfldScene& scene) {
  const std::string reply = scene.Get("REPLY.MSG");
  // "Hi." holds a single dot, so the first "... " is the tagline's. In "Hi.\n\n... Alpha\n" it is
  // found at 5 and the line end at 14, which leaves 14 - 5 - 4 = 5 characters from position 9:
  // Alpha.
  const std::size_t at = reply.find("... ");
  return at == std::string::npos ? std::string() : reply.substr(at + 4, reply.find('\n', at) - at - 4);
}

TEST(WrenfldRandomRun, FairPicksDoNotRepeatAcrossRuns) {
  WrenfldScene scene;
  scene.Put("WRENFLD.CFG", "DEFAULTTAGFILE T.TAG\r\nRANDOMMODE FAIR\r\nRANDOMRECENT 3\r\n");
  scene.Put("T.TAG", kTaglines);
  std::vector<std::string> picks;
  std::map<std::string, int> times;
  // The scene outlives the 20 runs, so each run finds the files the one before it left. The seed
  // changes with the run number, so a repeat cannot be put down to a fixed seed.
  for (int run = 0; run < 20; ++run) {
    // A reply that still held a tagline would be skipped, so each run starts from a new one.
    scene.Put("REPLY.MSG", "Hi.\n");
    ASSERT_EQ(RunWith(scene, {"REPLY.MSG", "/Q"}, std::to_string(run)).exitCode, 0) << run;
    picks.push_back(WrittenTagline(scene));
    ++times[picks.back()];
    // A back of 1 would be the pick itself. With 5 picks, index 4 is compared with 3, 2 and 1, the
    // three that RANDOMRECENT covers; the first run compares nothing.
    for (std::size_t back = 2; back <= 4 && back <= picks.size(); ++back)
      EXPECT_NE(picks.back(), picks[picks.size() - back]) << "run " << run;
  }
  for (const char* tagline : {"Alpha", "Bravo", "Charlie", "Delta", "Echo"}) EXPECT_EQ(times[tagline], 4) << tagline;
}

TEST(WrenfldRandomRun, ASeedReplaysThePick) {
  WrenfldScene scene;
  scene.Put("WRENFLD.CFG", "DEFAULTTAGFILE T.TAG\r\n");
  scene.Put("T.TAG", kTaglines);
  std::map<std::string, std::string> bySeed;
  for (const char* seed : {"1", "2", "3", "1", "2", "3"}) {
    scene.Put("REPLY.MSG", "Hi.\n");
    ASSERT_EQ(RunWith(scene, {"REPLY.MSG", "/Q"}, seed).exitCode, 0);
    // emplace stores the first pick of a seed. On the second round it inserts nothing, and the
    // iterator leads to that earlier pick.
    auto [it, first] = bySeed.emplace(seed, WrittenTagline(scene));
    if (!first) {
      EXPECT_EQ(WrittenTagline(scene), it->second) << "seed " << seed;
    }
  }
}

// A dry run prints what the quiet run with the same seed writes, and leaves every file as it was.
TEST(WrenfldRandomRun, ADryRunShowsTheReplyAndChangesNoFile) {
  namespace fs = std::filesystem;
  WrenfldScene scene;
  scene.Put("WRENFLD.CFG",
            "DEFAULTTAGFILE T.TAG\r\nSIGNFILE S.SIG\r\nRANDOMMODE FAIR\r\nTEXTMACRO brb be_right_back\r\n");
  scene.Put("T.TAG", kTaglines);
  scene.Put("S.SIG", "-- \r\nAnn\r\n");
  scene.Put("REPLY.MSG", "Hi, brb.\n");
  testing::WriteFile(scene.Path(WrenfldScene::kCountersFile), "");
  std::map<std::string, fs::file_time_type> times;
  // Times are kept as well as contents, since a file rewritten with the same bytes would otherwise
  // look unchanged.
  for (const auto& entry : fs::directory_iterator(scene.Path("")))
    times[entry.path().string()] = entry.last_write_time();

  ProgramResult dry = RunWith(scene, {"REPLY.MSG", "/P"}, "9");
  ASSERT_EQ(dry.exitCode, 0) << dry.output;
  EXPECT_EQ(scene.Changes(), testing::TextLines{});
  EXPECT_EQ(scene.Get("WRFCOUNT.DAT"), "");
  for (const auto& [path, time] : times) EXPECT_EQ(fs::last_write_time(path), time) << path;

  // The dry run must have left the records of the fair mode alone, so the same seed has to lead to
  // the same pick here.
  ASSERT_EQ(RunWith(scene, {"REPLY.MSG", "/Q"}, "9").exitCode, 0);
  const std::string written = scene.Get("REPLY.MSG");
  // The underscores in the TEXTMACRO value come out as blanks.
  EXPECT_NE(written.find("be right back"), std::string::npos) << written;
  EXPECT_NE(written.find("Ann"), std::string::npos) << written;
  // Keeps the unsigned subtraction in the next check from wrapping round.
  ASSERT_GE(dry.output.size(), written.size());
  EXPECT_EQ(dry.output.substr(dry.output.size() - written.size()), written);
  EXPECT_NE(dry.output.find("Done.\n" + written), std::string::npos) << dry.output;
}

}  // namespace
}  // namespace wrf
