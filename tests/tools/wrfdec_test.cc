// The built wrfdec run in a temporary directory, alone and after wrfenc: every byte value comes back.
#include <gtest/gtest.h>

#include <filesystem>

#include "testing/program_runner.h"
#include "testing/temp_dir.h"

namespace wrf {
namespace {

using wrf::testing::ListNames;
using wrf::testing::ReadFile;
using wrf::testing::RunIn;
using wrf::testing::TempDir;
using wrf::testing::WriteFile;
using Lines = std::vector<std::string>;

const std::string kBanner = "Wrenfold decryptor. Version 1.58, 1994";

std::string EveryByteTwice() {
  std::string bytes;
  for (int round = 0; round < 2; ++round)
    for (int b = 0; b < 256; ++b) bytes.push_back(static_cast<char>(b));
  return bytes;
}

TEST(WrfdecProgram, UsageWithoutParameter) {
  TempDir dir;
  auto result = RunIn(dir.path(), "wrfdec");
  EXPECT_EQ(result.exitCode, 0);
  EXPECT_EQ(result.Lines(), (Lines{"", kBanner, "", "Usage: WRFDEC <filename.ext>"}));
}

TEST(WrfdecProgram, EveryByteValueRoundTripsThroughWrfenc) {
  TempDir source;
  WriteFile(source / "All.Bin", EveryByteTwice());
  auto encoded = RunIn(source.path(), "wrfenc", {source / "All.Bin"});
  ASSERT_EQ(encoded.exitCode, 0);
  TempDir target;
  WriteFile(target / "mail.txt", "From a friend\r\n\r\n" + ReadFile(source / "All.WFD") + "-- \r\nsig\r\n");
  auto decoded = RunIn(target.path(), "wrfdec", {"mail.txt", "ignored"});
  EXPECT_EQ(decoded.exitCode, 0);
  EXPECT_EQ(decoded.Lines(), (Lines{"", kBanner, "", "Output: All.Bin", "512 bytes were written."}));
  EXPECT_EQ(ReadFile(target / "All.Bin"), EveryByteTwice());
  EXPECT_EQ(ListNames(target.path()), "All.Bin mail.txt");
}

TEST(WrfdecProgram, StrangersHeaderStaysInTheCurrentDirectory) {
  TempDir dir;
  WriteFile(dir / "mail.txt", "WRENFLDBIN ../../etc/Evil.Txt\r\nG\r\n");
  auto result = RunIn(dir.path(), "wrfdec", {"mail.txt"});
  EXPECT_EQ(result.Lines(), (Lines{"", kBanner, "", "Output: Evil.Txt", "1 bytes were written."}));
  EXPECT_EQ(ListNames(dir.path()), "Evil.Txt mail.txt");
}

TEST(WrfdecProgram, EightBitControlsInAHeaderNameAreShownAsStandIns) {
  TempDir dir;
  WriteFile(dir / "mail.txt", "WRENFLDBIN a\x9b" "2Jb\x9c.txt\r\nG\r\n");
  auto result = RunIn(dir.path(), "wrfdec", {"mail.txt"});
  EXPECT_EQ(result.Lines(), (Lines{"", kBanner, "", "Output: aM-^[2JbM-^\\.txt", "1 bytes were written."}));
  EXPECT_EQ(result.output.find('\x9b'), std::string::npos) << "no 8-bit CSI reaches the terminal";
}

// NUL is the null device only while no file of that name is there; either
// way nothing outside the current directory changes.
TEST(WrfdecProgram, NulHeaderWritesNothingOutsideTheDirectory) {
  TempDir dir;
  WriteFile(dir / "mail.txt", "WRENFLDBIN NUL.bin\r\nG\r\n");
  auto discarded = RunIn(dir.path(), "wrfdec", {"mail.txt"});
  EXPECT_EQ(discarded.exitCode, 0) << discarded.output;
  EXPECT_EQ(ListNames(dir.path()), "mail.txt") << "the block went to the null device";
  EXPECT_TRUE(std::filesystem::is_character_file("/dev/null")) << "and the device is still a device";
  WriteFile(dir / "nul.bin", "old");
  auto real = RunIn(dir.path(), "wrfdec", {"mail.txt"});
  EXPECT_EQ(real.exitCode, 0) << real.output;
  EXPECT_EQ(ReadFile(dir / "nul.bin").size(), 1u) << "a real file of that name is that file";
  EXPECT_EQ(ListNames(dir.path()), "mail.txt nul.bin");
}

TEST(WrfdecProgram, NotEncodedAndRuntimeErrors) {
  TempDir dir;
  WriteFile(dir / "plain.txt", "just text\r\n");
  struct Case {
    const char* input;
    std::string last;
    int exitCode;
  };
  const Case cases[] = {
      {"plain.txt", "wrfdec: Not a Wrenfold encoded file.", 1},
      {"missing.txt", "Runtime error 2 at ", 2},
      {".", "Runtime error 5 at ", 5},
  };
  for (const Case& c : cases) {
    auto result = RunIn(dir.path(), "wrfdec", {c.input});
    Lines lines = result.Lines();
    ASSERT_EQ(lines.size(), 4u) << c.input << "\n" << result.output;
    EXPECT_EQ(Lines(lines.begin(), lines.begin() + 3), (Lines{"", kBanner, ""})) << c.input;
    EXPECT_TRUE(lines[3].starts_with(c.last)) << c.input << ": " << lines[3];
    EXPECT_EQ(result.exitCode, c.exitCode) << c.input;
  }
  EXPECT_EQ(ListNames(dir.path()), "plain.txt");
}

}  // namespace
}  // namespace wrf
