// Where appended text lands, a file written anew, and that a failure leaves the file as it was.
#include "platform/safe_output.h"

#include <gtest/gtest.h>

#include "testing/temp_dir.h"

namespace wrf::files {
namespace {

using wrf::testing::ListNames;
using wrf::testing::ReadFile;
using wrf::testing::TempDir;
using wrf::testing::WriteFile;

// Puts real files into a temporary directory, runs them through a SafeOutput and compares the
// bytes on disk afterwards. The append cases share one table, each with a new directory and a new
// SafeOutput, in the order Append, out(), Commit. The failures are a missing file and a rename
// that is made to fail.
TEST(SafeOutput, WhereTheNewTextBegins) {
  struct Case {
    const char* name;
    std::string old;
    std::string kept;
    bool insideLine;
    const char* lineEnd = "\r\n";  // of the appended line: the file's own
  };
  // 204 bytes with the mark at offset 3: the searched window starts at 204 - 128 = 76, so the mark
  // stays as text and new text goes after the last z.
  const std::string far = "a\r\n\x1a" + std::string(200, 'z');
  const std::vector<Case> cases = {
      {"after the last line", "KEY 1\r\n", "KEY 1\r\n", false},
      {"after a last line without end", "KEY 1", "KEY 1", true},
      {"over a closing Ctrl-Z", "KEY 1\r\n\x1a", "KEY 1\r\n", false},
      {"over a Ctrl-Z and what follows it", "KEY 1\r\n\x1agarbage" + std::string(100, 'g'), "KEY 1\r\n", false},
      {"first of two Ctrl-Z", "K\r\n\x1a\x1a", "K\r\n", false},
      {"Ctrl-Z beyond the last 128 bytes stays", far, far, true},
      {"empty file", "", "", false},
      {"LF file", "A\nB\n", "A\nB\n", false, "\n"},
      {"longer than one copy chunk", std::string(30000, 'x') + "\r\n", std::string(30000, 'x') + "\r\n", false},
  };
  for (const Case& c : cases) {
    TempDir dir;
    WriteFile(dir / "F.TXT", c.old);
    SafeOutput append;
    ASSERT_EQ(append.Append("F.TXT"), kOk) << c.name;
    EXPECT_EQ(append.endsInsideLine(), c.insideLine) << c.name;
    append.out().WriteLine("NEW");
    ASSERT_EQ(append.Commit(), kOk) << c.name;
    // Nothing is put between the kept text and the new: KEY 1 without a line end becomes KEY 1NEW,
    // which is why a caller needs endsInsideLine.
    EXPECT_EQ(ReadFile(dir / "F.TXT"), c.kept + "NEW" + c.lineEnd) << c.name;
  }
}

TEST(SafeOutput, FailuresLeaveTheFileAsItWas) {
  TempDir dir;
  SafeOutput missing;
  EXPECT_EQ(missing.Append("MISSING.TXT"), kFileNotFound);
  EXPECT_EQ(ListNames(dir.path()), "");

  WriteFile(dir / "F.TXT", "KEY 1\r\n");
  SafeOutput append;
  ASSERT_EQ(append.Append("F.TXT"), kOk);
  append.out().WriteLine("NEW");
  SetFaultHook([](Operation op) { return op == Operation::kRename; });
  EXPECT_NE(append.Commit(), kOk);
  SetFaultHook(nullptr);
  EXPECT_EQ(ReadFile(dir / "F.TXT"), "KEY 1\r\n");
  // The SafeOutput is still alive here, so the failed Commit itself has to leave no replacement
  // behind.
  EXPECT_EQ(ListNames(dir.path()), "F.TXT");
}

TEST(SafeOutput, CreateReplacesAnyOldContentWithCrLfLines) {
  TempDir dir;
  WriteFile(dir / "OLD.TXT", "old\nlines\n");
  for (const char* name : {"OLD.TXT", "NEW.TXT"}) {
    SafeOutput output;
    ASSERT_EQ(output.Create(name), kOk) << name;
    output.out().WriteLine("one");
    ASSERT_EQ(output.Commit(), kOk) << name;
    EXPECT_EQ(ReadFile(dir / name), "one\r\n") << name;
  }
}

}  // namespace
}  // namespace wrf::files
