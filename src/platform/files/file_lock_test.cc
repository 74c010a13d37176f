// Advisory locks: a file held by this process is not waited for again; stamps tell versions of a file apart.
#include "platform/file_stamp.h"
#include "platform/files.h"

#include <gtest/gtest.h>

#include "testing/temp_dir.h"

namespace wrf::files {
namespace {

using wrf::testing::TempDir;
using wrf::testing::WriteFile;

TEST(FileLock, ASecondLockOfTheSameProcessDoesNotWaitForTheFirst) {
  TempDir dir;
  WriteFile(dir / "m", "x\r\n");
  FileLock first, second;
  ASSERT_EQ(first.Acquire("m", nullptr), kOk);
  EXPECT_EQ(second.Acquire("M", nullptr), kOk) << "the same file, as a taglines file and as the reply";
  EXPECT_FALSE(second.held());
}

TEST(FileLock, StampsTellAChangedFileFromTheSameOne) {
  TempDir dir;
  EXPECT_EQ(StampOf("m"), FileStamp{}) << "no file, no stamp";
  WriteFile(dir / "m", "x\r\n");
  const FileStamp first = StampOf("m");
  EXPECT_EQ(StampOf("M"), first) << "the same file by its DOS name";
  Replacement replacement;
  ASSERT_EQ(replacement.Begin("m"), kOk);
  replacement.out().WriteLine("x");
  ASSERT_EQ(replacement.Commit(), kOk);
  EXPECT_NE(StampOf("m"), first) << "the same bytes, but another file";
}

}  // namespace
}  // namespace wrf::files
