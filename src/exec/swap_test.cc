// The swap decision: when to swap, which directory, which medium.
#include "exec/swap.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>

#include "testing/temp_dir.h"

namespace wrf {
namespace {

using testing::TempDir;

// Checks the swap decision in its three steps: comparing the threshold with free memory, choosing
// a directory, and making the file whose lifetime is tied to the SwapMedium. The directory and
// file tests work on real temporary directories.
TEST(SwapNeeded, Table) {
  struct Case {
    std::uint16_t threshold;
    std::uint64_t freeMemory;
    bool needed;
  };
  // 64 GiB is 2^32 paragraphs, whose low 16 bits are 0, so without the cap the first two rows
  // would see no free memory. 15 bytes make 0 paragraphs, and 0 >= 0 asks for swapping.
  const Case cases[] = {
      {0xFFFF, 64ull << 30, true},   // the default: plenty of memory is still capped at FFFFh paragraphs
      {0, 64ull << 30, false},       // NOSWAP
      {0, 15, true},                 // no free block at all: even NOSWAP swaps
      {0x1000, 0x1000 * 16, true},   // equal
      {0x0FFF, 0x1000 * 16, false},  // below
  };
  for (const Case& c : cases)
    EXPECT_EQ(SwapNeeded(c.threshold, c.freeMemory), c.needed) << c.threshold << " " << c.freeMemory;
}

TEST(SwapDirectory, TheFirstWritableOfTmpTempHereAndRoot) {
  TempDir dir;
  std::filesystem::create_directory(dir / "tmp");
  std::filesystem::create_directory(dir / "temp");
  ExecEnvironment environment;
  environment.currentDirectory = dir.path();
  environment.tmp = dir.path() + "/tmp";
  // A relative TEMP is resolved against currentDirectory, not against the directory of the test
  // process.
  environment.temp = "temp";
  EXPECT_EQ(SwapDirectory(environment), dir.path() + "/tmp");
  environment.tmp = dir.path() + "/missing";
  EXPECT_EQ(SwapDirectory(environment), dir.path() + "/temp");
  environment.tmp = environment.temp = "";
  // Empty variables are skipped; "." joined to the current directory normalizes to a path with a
  // trailing slash.
  EXPECT_EQ(SwapDirectory(environment), dir.path() + "/");
}

TEST(PrepareSwapMedium, TheFileIsReservedAndGoesWithTheMedium) {
  TempDir dir;
  ExecEnvironment environment;
  environment.currentDirectory = dir.path();
  environment.tmp = dir.path();
  std::string path;
  {
    // 0x207 has the file bit but not kSwapNoPreallocate, so the full size is reserved at once.
    SwapMedium medium = PrepareSwapMedium(0x207, environment, 4096);
    ASSERT_EQ(medium.error, 0);
    ASSERT_TRUE(medium.file);
    path = medium.file->path();
    EXPECT_EQ(std::filesystem::file_size(path), 4096u);
    EXPECT_EQ(std::filesystem::path(path).parent_path(), dir.path());
  }
  EXPECT_FALSE(std::filesystem::exists(path));
  {
    SwapMedium medium = PrepareSwapMedium(0x207 | kSwapNoPreallocate, environment, 4096);
    ASSERT_TRUE(medium.file);
    EXPECT_EQ(std::filesystem::file_size(medium.file->path()), 0u);
  }
  EXPECT_EQ(PrepareSwapMedium(kSwapEms | kSwapXms, environment, 4096).error, kNoSwapMedium);  // NOFILESWAP
  // TMP is writable here, so the missing file bit alone causes the error.
  EXPECT_EQ(PrepareSwapMedium(0, environment, 4096).error, kNoSwapMedium);
}

}  // namespace
}  // namespace wrf
