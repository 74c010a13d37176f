// Work files: unique per run and with the line ends of the file they serve.
#include "platform/files.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "testing/temp_dir.h"

namespace wrf::files {
namespace {

using wrf::testing::ReadFile;
using wrf::testing::TempDir;
using wrf::testing::WriteFile;

TEST(WorkFiles, TwoRunsNeverShareOne) {
  TempDir dir;
  WriteFile(dir / "msg", "a\n");
  TextWriter first, second;
  std::string firstName, secondName;
  ASSERT_EQ(CreateWorkFile("msg", "tear", first, &firstName), kOk);
  ASSERT_EQ(CreateWorkFile("msg", "tear", second, &secondName), kOk);
  EXPECT_NE(firstName, secondName);
  first.WriteLine("x");
  EXPECT_EQ(first.Close(), kOk);
  EXPECT_EQ(ReadFile(firstName), "x\n") << "a work file takes the line ends of the file it serves";
  second.Close();
}

}  // namespace
}  // namespace wrf::files
