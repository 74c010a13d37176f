// Safe replacement: the target changes only whole, keeps its mode and line ends, and no work file stays.
#include "platform/files.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "testing/temp_dir.h"

namespace wrf::files {
namespace {

using wrf::testing::ReadFile;
using wrf::testing::TempDir;
using wrf::testing::WriteFile;

TEST(Replacement, KeepsTheLineEndOfTheFileItReplaces) {
  TempDir dir;
  struct Case {
    const char* name;
    std::string old;
    std::string expected;
  };
  const Case cases[] = {
      {"LF", "a\nb\n", "c\n"},
      {"CR LF", "a\r\n", "c\r\n"},
      {"no line end yet", "a", "c\r\n"},
  };
  for (const Case& c : cases) {
    WriteFile(dir / "f", c.old);
    Replacement replacement;
    ASSERT_EQ(replacement.Begin("F"), kOk) << c.name;
    replacement.out().WriteLine("c");
    ASSERT_EQ(replacement.Commit(), kOk) << c.name;
    EXPECT_EQ(ReadFile(dir / "f"), c.expected) << c.name;
  }
}

TEST(Replacement, CommitReplacesKeepingModeAndLineEnds) {
  TempDir dir;
  WriteFile(dir / "msg", "old\nlines\n");
  std::filesystem::permissions(dir / "msg", std::filesystem::perms(0640));
  Replacement replacement;
  ASSERT_EQ(replacement.Begin("MSG"), kOk);
  replacement.out().WriteLine("new");
  EXPECT_EQ(ReadFile(dir / "msg"), "old\nlines\n") << "untouched until the commit";
  ASSERT_EQ(replacement.Commit(), kOk);
  EXPECT_EQ(ReadFile(dir / "msg"), "new\n");
  EXPECT_EQ(std::filesystem::status(dir / "msg").permissions(), std::filesystem::perms(0640));
  EXPECT_EQ(wrf::testing::ListNames(dir.path()), "msg");
}

TEST(Replacement, SymbolicLinksFollowedOrReplaced) {
  TempDir dir;
  std::filesystem::create_directory(dir / "real");
  WriteFile(dir / "real/target", "x\r\n");
  std::filesystem::permissions(dir / "real/target", std::filesystem::perms(0755));
  std::filesystem::create_symlink("real/target", dir / "link");
  {
    Replacement replacement;
    ASSERT_EQ(replacement.Begin("link"), kOk);
    replacement.out().WriteLine("followed");
    ASSERT_EQ(replacement.Commit(), kOk);
  }
  EXPECT_TRUE(std::filesystem::is_symlink(dir / "link"));
  EXPECT_EQ(ReadFile(dir / "real/target"), "followed\r\n");
  {
    Replacement replacement;
    ASSERT_EQ(replacement.Begin("link", Replacement::Links::kReplace), kOk);
    replacement.out().WriteLine("replaced");
    ASSERT_EQ(replacement.Commit(), kOk);
  }
  EXPECT_FALSE(std::filesystem::is_symlink(dir / "link"));
  EXPECT_EQ(ReadFile(dir / "link"), "replaced\r\n");
  EXPECT_EQ(std::filesystem::status(dir / "link").permissions() & std::filesystem::perms::owner_exec,
            std::filesystem::perms::none)
      << "the replaced link does not take the executable bits of its old target";
  EXPECT_EQ(ReadFile(dir / "real/target"), "followed\r\n");
}

TEST(Replacement, EveryFailingOperationLeavesTheOldFileWhole) {
  TempDir dir;
  for (int failAt = 1; failAt <= 6; ++failAt) {
    for (bool fromThenOn : {false, true}) {
      WriteFile(dir / "msg", "old\r\n");
      int count = 0;
      SetFaultHook([&](Operation) {
        ++count;
        return fromThenOn ? count >= failAt : count == failAt;
      });
      ErrorCode result;
      {
        Replacement replacement;
        result = replacement.Begin("msg");
        if (result == kOk) {
          replacement.out().WriteLine("new");
          result = replacement.Commit();
        }
      }
      SetFaultHook(nullptr);
      std::string content = ReadFile(dir / "msg");
      EXPECT_TRUE(content == (result == kOk ? "new\r\n" : "old\r\n"))
          << "fail at " << failAt << (fromThenOn ? " on" : " once") << ": " << content;
      EXPECT_EQ(wrf::testing::ListNames(dir.path()), "msg") << "no work file is left";
    }
  }
}

TEST(Replacement, ATargetWhoseLineEndCannotBeReadIsNotBegun) {
  TempDir dir;
  WriteFile(dir / "msg", "lf\n");
  SetFaultHook([](Operation op) { return op == Operation::kOpen; });
  Replacement replacement;
  EXPECT_NE(replacement.Begin("msg"), kOk) << "else the rewrite would silently switch to CR LF";
  SetFaultHook(nullptr);
  EXPECT_EQ(wrf::testing::ListNames(dir.path()), "msg");
}

}  // namespace
}  // namespace wrf::files
