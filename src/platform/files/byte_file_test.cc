// Byte files: seek, read, truncate, lock.
#include "platform/files.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <thread>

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

// A file changed in place is locked through the open that changes it, and
// the lock waits for another run's open (another open of this process counts
// as another run: locks belong to opens).
TEST(ByteFile, ALockIsTheOpensAndWaitsForAnothersToEnd) {
  TempDir dir;
  WriteFile(dir / "COUNTS.DAT", "");
  ByteFile first;
  ASSERT_EQ(first.Open("COUNTS.DAT", ByteFile::Mode::kOpenOrCreate), kOk);
  ASSERT_EQ(first.Lock(), kOk);
  const int other = ::open((dir / "COUNTS.DAT").c_str(), O_RDONLY | O_CLOEXEC);
  ASSERT_GE(other, 0);
  EXPECT_NE(::flock(other, LOCK_EX | LOCK_NB), 0) << "taken while the first open lives";

  std::atomic<bool> secondLocked = false;
  std::thread second([&] {
    ByteFile file;
    if (file.Open("COUNTS.DAT", ByteFile::Mode::kOpenOrCreate) == kOk && file.Lock() == kOk) secondLocked = true;
  });
  std::this_thread::sleep_for(std::chrono::milliseconds(100));
  EXPECT_FALSE(secondLocked) << "the second waits";
  EXPECT_EQ(first.Close(), kOk);
  second.join();
  EXPECT_TRUE(secondLocked) << "and gets it once the first is closed";
  EXPECT_EQ(::flock(other, LOCK_EX | LOCK_NB), 0) << "free once both are closed";
  ::close(other);

  ByteFile closed;
  EXPECT_EQ(closed.Lock(), kFileNotOpen);
}

}  // namespace
}  // namespace wrf::files
