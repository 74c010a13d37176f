// Byte files: seek, read, truncate.
#include "platform/files.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "testing/temp_dir.h"

namespace wrf::files {
namespace {

using wrf::testing::ReadFile;
using wrf::testing::TempDir;
using wrf::testing::WriteFile;

// Takes one file through seek, read, truncate, size and close on the same descriptor, then checks
// the bytes left on disk. Opening a missing name for reading must fail.
TEST(ByteFile, SeekReadTruncate) {
  TempDir dir;
  WriteFile(dir / "b", "0123456789");
  ByteFile file;
  ASSERT_EQ(file.Open("b", ByteFile::Mode::kReadWrite), kOk);
  ASSERT_EQ(file.Seek(4), kOk);
  char buffer[3];
  std::size_t got = 0;
  ASSERT_EQ(file.Read(buffer, 3, &got), kOk);
  EXPECT_EQ(std::string(buffer, got), "456");
  // Cuts below position 7, where the read stopped: the size follows the cut, not the position.
  ASSERT_EQ(file.Truncate(5), kOk);
  std::uint64_t size = 0;
  ASSERT_EQ(file.Size(&size), kOk);
  EXPECT_EQ(size, 5u);
  EXPECT_EQ(file.Close(), kOk);
  EXPECT_EQ(ReadFile(dir / "b"), "01234");
  EXPECT_EQ(file.Open("nothing", ByteFile::Mode::kRead), kFileNotFound);
}

}  // namespace
}  // namespace wrf::files
