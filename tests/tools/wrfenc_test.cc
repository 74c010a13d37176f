// The built wrfenc run in a temporary directory: console lines and the .WFD file byte for byte.
#include <gtest/gtest.h>

#include <filesystem>

#include "testing/program_runner.h"
#include "testing/temp_dir.h"

namespace wrf {
namespace {

using wrf::testing::ReadFile;
using wrf::testing::RunIn;
using wrf::testing::TempDir;
using wrf::testing::WriteFile;
using Lines = std::vector<std::string>;

const std::string kBanner = "Wrenfold encryptor. Version 1.58, 1994";

TEST(WrfencProgram, UsageWithoutParameter) {
  TempDir dir;
  auto result = RunIn(dir.path(), "wrfenc");
  EXPECT_EQ(result.exitCode, 0);
  EXPECT_EQ(result.Lines(), (Lines{"", kBanner, "", "Usage: WRFENC <filename.ext>"}));
  EXPECT_EQ(wrf::testing::ListNames(dir.path()), "");
}

TEST(WrfencProgram, EncodesIntoTheCurrentDirectoryIgnoringFurtherParameters) {
  TempDir dir;
  std::filesystem::create_directory(dir / "src");
  std::string content;
  for (int i = 0; i < 40; ++i) content.push_back(static_cast<char>('A' + i % 10));
  WriteFile(dir / "src/Letters.txt", content);
  auto result = RunIn(dir.path(), "wrfenc", {"src/Letters.txt", "extra"});
  EXPECT_EQ(result.exitCode, 0);
  EXPECT_EQ(result.Lines(), (Lines{"", kBanner, "", "Output: Letters.WFD"}));
  EXPECT_EQ(ReadFile(dir / "Letters.WFD"),
            "WRENFLDBIN Letters.txt\r\n"
            "414243444546GHIJ414243444546GHIJ414243444546GHIJ4142434445\r\n"
            "46GHIJ\r\n"
            "WRENFLDBIN 40\r\n");
}

TEST(WrfencProgram, ErrorTexts) {
  TempDir dir;
  std::filesystem::create_directory(dir / "folder");
  std::filesystem::create_directory(dir / "taken.WFD");
  WriteFile(dir / "taken.bin", "x");
  WriteFile(dir / "linked.bin", "y");
  WriteFile(dir / "elsewhere", "kept");
  std::filesystem::create_symlink("elsewhere", dir / "linked.WFD");
  struct Case {
    const char* input;
    Lines tail;
    int exitCode;
  };
  const Case cases[] = {
      {"missing.bin", {"Output: missing.WFD", "wrfenc: Error opening file for input."}, 1},
      {"folder", {"Output: folder.WFD", "wrfenc: Error opening file for input."}, 1},
      {"taken.bin", {"wrfenc: Error opening file for output."}, 1},
      {"linked.bin", {"Output: linked.WFD"}, 0},
  };
  for (const Case& c : cases) {
    auto result = RunIn(dir.path(), "wrfenc", {c.input});
    Lines expected{"", kBanner, ""};
    expected.insert(expected.end(), c.tail.begin(), c.tail.end());
    EXPECT_EQ(result.exitCode, c.exitCode) << c.input << ": a failure is not reported as success";
    EXPECT_EQ(result.Lines(), expected) << c.input;
  }
  EXPECT_FALSE(std::filesystem::is_symlink(dir / "linked.WFD")) << "the block replaces the link itself";
  EXPECT_EQ(ReadFile(dir / "elsewhere"), "kept") << "and never writes through it";
}

}  // namespace
}  // namespace wrf
