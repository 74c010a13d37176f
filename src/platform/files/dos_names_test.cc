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

std::vector<std::string> ReadAllLines(const std::string& name) {
  TextReader reader;
  EXPECT_EQ(reader.Open(name), kOk);
  std::vector<std::string> lines;
  std::string line;
  while (reader.ReadLine(line)) lines.push_back(line);
  return lines;
}

TEST(Names, CaseBlindResolutionBothSeparatorsAndNul) {
  TempDir dir;
  std::filesystem::create_directory(dir / "Tags");
  WriteFile(dir / "Tags/My.tag", "x\r\n");
  EXPECT_EQ(ResolvePath("TAGS\\MY.TAG"), "Tags/My.tag");
  EXPECT_EQ(ResolvePath("tags/my.TAG"), "Tags/My.tag");
  EXPECT_EQ(ResolvePath(dir.path() + "/TAGS/MY.TAG"), dir.path() + "/Tags/My.tag");
  EXPECT_EQ(ResolvePath("nul"), "/dev/null");
  EXPECT_EQ(ResolvePath("NEW\\FILE.TXT"), "NEW/FILE.TXT") << "a missing name stays as written";
  EXPECT_EQ(ReadAllLines("TAGS\\MY.TAG"), std::vector<std::string>{"x"});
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

}  // namespace
}  // namespace wrf::files
