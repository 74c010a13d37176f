// The kept files: beside the configuration while they are there, else in the XDG state place, made when first written.
#include "config/state_files.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "testing/environment_map.h"
#include "testing/temp_dir.h"

namespace wrf {
namespace {

using testing::LookupOf;
using testing::TempDir;

TEST(UserStateDirectory, XdgStateHomeElseTheHomesLocalState) {
  EXPECT_EQ(UserStateDirectory(LookupOf({{"XDG_STATE_HOME", "/s"}, {"HOME", "/h"}})), "/s/wrenfold/");
  EXPECT_EQ(UserStateDirectory(LookupOf({{"XDG_STATE_HOME", "rel"}, {"HOME", "/h"}})), "/h/.local/state/wrenfold/")
      << "a relative XDG_STATE_HOME is ignored";
  EXPECT_EQ(UserStateDirectory(LookupOf({{"HOME", "/h"}})), "/h/.local/state/wrenfold/");
  // The empty result is what StateFilePath takes to mean that there is no state place.
  EXPECT_EQ(UserStateDirectory(LookupOf({})), "");
}

// The steps share one directory and build on each other: each file made stays for the later ones,
// so their order matters.
TEST(StateFilePath, BesideTheConfigurationWhileItIsThereElseTheStatePlace) {
  TempDir dir;
  Settings settings;
  // Both directories end in a slash because StateFilePath appends the file name to them directly.
  settings.configDirectory = dir / "cfg/";
  settings.stateDirectory = dir / "state/wrenfold/";
  std::filesystem::create_directory(dir / "cfg");
  const std::string beside = dir / "cfg/WRFCOUNT.DAT";
  const std::string state = dir / "state/wrenfold/WRFCOUNT.DAT";

  EXPECT_EQ(StateFilePath("WRFCOUNT.DAT", settings, StateUse::kRead), state);
  EXPECT_FALSE(std::filesystem::exists(dir / "state")) << "a read makes no directory";
  EXPECT_EQ(StateFilePath("WRFCOUNT.DAT", settings, StateUse::kWrite), state);
  EXPECT_TRUE(std::filesystem::is_directory(dir / "state/wrenfold")) << "a write makes it";

  std::filesystem::create_symlink(dir / "cfg/gone", dir / "cfg/WRFPICKS.DAT");
  EXPECT_EQ(StateFilePath("WRFPICKS.DAT", settings, StateUse::kRead), dir / "state/wrenfold/WRFPICKS.DAT")
      << "a link that leads nowhere is no file there";
  // This step needs a file system that tells upper from lower case; elsewhere the mixed spelling
  // would be found under the name asked for.
  testing::WriteFile(dir / "cfg/WrfCount.Dat", "");
  EXPECT_EQ(StateFilePath("WRFCOUNT.DAT", settings, StateUse::kRead), state)
      << "a spelling of neither kind is not looked for";
  testing::WriteFile(dir / "cfg/wrfcount.dat", "");
  EXPECT_EQ(StateFilePath("WRFCOUNT.DAT", settings, StateUse::kRead), dir / "cfg/wrfcount.dat")
      << "in small letters, as a DOS disk shows it";
  // Both spellings exist from here on, and the name as given wins because it is tried first.
  testing::WriteFile(beside, "");
  EXPECT_EQ(StateFilePath("WRFCOUNT.DAT", settings, StateUse::kRead), beside) << "an existing file keeps its place";
  EXPECT_EQ(StateFilePath("WRFCOUNT.DAT", settings, StateUse::kWrite), beside);

  settings.stateDirectory.clear();
  // Without a state directory the path beside the configuration comes back before the disk is
  // looked at, so the dangling link made above plays no part.
  EXPECT_EQ(StateFilePath("WRFPICKS.DAT", settings, StateUse::kWrite), dir / "cfg/WRFPICKS.DAT");
  // /dev/null is a device, not a directory, so nothing can be created below it and the write takes
  // its fallback.
  settings.stateDirectory = "/dev/null/state/";
  EXPECT_EQ(StateFilePath("WRFPICKS.DAT", settings, StateUse::kWrite), dir / "cfg/WRFPICKS.DAT")
      << "a state place that cannot be made leaves the file beside the configuration";
}

}  // namespace
}  // namespace wrf
