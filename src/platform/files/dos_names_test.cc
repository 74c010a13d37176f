// DOS names: both separators, case-blind resolution, the NUL device.
#include "platform/files.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "base/path_ops.h"
#include "testing/temp_dir.h"

namespace wrf::files {
namespace {

using wrf::testing::TempDir;
using wrf::testing::WriteFile;

TEST(Names, CaseBlindResolutionBothSeparatorsAndNul) {
  TempDir dir;
  std::filesystem::create_directory(dir / "Tags");
  WriteFile(dir / "Tags/My.tag", "x\r\n");
  EXPECT_EQ(ResolvePath("TAGS\\MY.TAG"), "Tags/My.tag");
  EXPECT_EQ(ResolvePath("tags/my.TAG"), "Tags/My.tag");
  EXPECT_EQ(ResolvePath(dir.path() + "/TAGS/MY.TAG"), dir.path() + "/Tags/My.tag");
  EXPECT_EQ(ResolvePath("nul"), "/dev/null");
  EXPECT_EQ(ResolvePath("NEW\\FILE.TXT"), "NEW/FILE.TXT") << "a missing name stays as written";
  EXPECT_TRUE(IsRegularFile("TAGS\\MY.TAG")) << "opens by its DOS name";
  EXPECT_TRUE(Exists("tags"));
  EXPECT_TRUE(IsDirectory("TAGS"));
  WriteFile(dir / ".hidden", "");
  EXPECT_TRUE(Exists(".hidden"));
  EXPECT_FALSE(Exists(""));
}

// Paths that ExpandPath upper-cased still open through the case-blind lookup.
TEST(Files, ExpandedPathStillOpens) {
  TempDir dir;
  std::filesystem::create_directory(dir / "Sub");
  WriteFile(dir / "Sub/Mixed.Txt", "x");
  std::string expanded = ExpandPath("Sub/Mixed.Txt", files::CurrentDirectory());
  files::TextReader reader;
  EXPECT_EQ(reader.Open(expanded), files::kOk) << expanded;
}

TEST(Names, NulIsTheNullDeviceOnlyWhileNoSuchFileIsThere) {
  TempDir dir;
  struct Case {
    const char* name;
    bool device;
  };
  for (const Case& c : {Case{"NUL", true}, Case{"nul.msg", true}, Case{"NULL", false}, Case{"dir/NUL", false}})
    EXPECT_EQ(IsNullDevice(c.name), c.device) << c.name;
  WriteFile(dir / "Nul.Msg", "mine");
  EXPECT_FALSE(IsNullDevice("NUL.MSG")) << "a file of that name, in any case, is that file";
  EXPECT_EQ(ResolvePath("NUL.MSG"), "Nul.Msg");
  EXPECT_TRUE(IsNullDevice("NUL"));
}

}  // namespace
}  // namespace wrf::files
