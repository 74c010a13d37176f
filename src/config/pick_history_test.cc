// The last random picks: kept per kind beside the configuration, and the fair pick of file names.
#include "config/pick_history.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <map>

#include "testing/temp_dir.h"

namespace wrf {
namespace {

using testing::ReadFile;
using testing::TempDir;
using testing::WriteFile;

// Runs the history and PickName against real files in a temporary directory. Each test takes its
// settings from InDirectory, which places the history file and turns fair picking on or off. Other
// settings keep their defaults, and the count of 20 kept picks rests on one of them.
Settings InDirectory(const TempDir& dir, bool fair) {
  Settings settings;
  // The history path is made by plain concatenation, so the directory must end in a slash.
  settings.configDirectory = dir.path() + "/";
  settings.randomFair = fair;
  return settings;
}

TEST(PickHistory, KeepsTheLastPicksOfEachKindAndSurvivesARun) {
  TempDir dir;
  Settings settings = InDirectory(dir, true);
  // "not a pick" starts with a lower-case n, which is no kind letter, so it must be missing from
  // the file written below.
  WriteFile(dir / kPickHistoryFileName, "Tfirst quip\r\nSA.SIG\r\nnot a pick\r\nTsecond quip\r\n");
  PickHistory history = PickHistory::Read(settings);
  EXPECT_EQ(history.Of(PickKind::kTagline), (std::vector<std::string>{"first quip", "second quip"}));
  // This is the third tagline with two kept, so "first quip" goes while the older signature line
  // stays at the front.
  history.Add(PickKind::kTagline, "third quip", 2);
  history.Add(PickKind::kQuote, "Q.TXT", 2);
  history.Write(settings);
  EXPECT_EQ(ReadFile(dir / kPickHistoryFileName), "SA.SIG\r\nTsecond quip\r\nTthird quip\r\nQQ.TXT\r\n");
  EXPECT_EQ(PickHistory::Read(settings).Of(PickKind::kSignature), std::vector<std::string>{"A.SIG"});
}

TEST(PickHistory, AMissingFileIsAnEmptyHistory) {
  TempDir dir;
  EXPECT_TRUE(PickHistory::Read(InDirectory(dir, true)).Of(PickKind::kTagline).empty());
}

TEST(PickName, FairPicksGoRoundTheNamesAndAreRemembered) {
  TempDir dir;
  Settings settings = InDirectory(dir, true);
  const std::vector<std::string> names = {"A.SIG", "B.SIG", "C.SIG"};
  Random random(11);
  std::vector<std::string> picked;
  std::map<std::string, int> times;
  for (int i = 0; i < 30; ++i) {
    picked.push_back(names[PickName(names, PickKind::kSignature, settings, random)]);
    ++times[picked.back()];
  }
  // From the third pick on the window is min(20, 2, past) = 2, so a pick must differ from both
  // before it. With three names that forces a fixed cycle.
  for (std::size_t i = 2; i < picked.size(); ++i) {
    EXPECT_NE(picked[i], picked[i - 1]) << "pick " << i;
    EXPECT_NE(picked[i], picked[i - 2]) << "pick " << i;
  }
  // The cycle of three runs ten times in 30 picks, whatever the seed.
  for (const std::string& name : names) EXPECT_EQ(times[name], 10) << name;
  EXPECT_EQ(PickHistory::Read(settings).Of(PickKind::kSignature).size(), 20u) << "RANDOMRECENT 20 picks are kept";
}

TEST(PickName, UniformPicksRememberNothing) {
  TempDir dir;
  Settings settings = InDirectory(dir, false);
  Random random(3);
  const std::vector<std::string> names = {"A", "B"};
  for (int i = 0; i < 5; ++i) EXPECT_LT(PickName(names, PickKind::kQuote, settings, random), names.size());
  // A uniform pick returns before the history is read or written, so no file may appear.
  EXPECT_FALSE(std::filesystem::exists(dir / kPickHistoryFileName));
}

}  // namespace
}  // namespace wrf
