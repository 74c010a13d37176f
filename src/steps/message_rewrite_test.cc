// Rewrites from the message's own bytes: the head kept exactly, or all of it ready for more lines.
#include "steps/message_rewrite.h"

#include <gtest/gtest.h>

#include "testing/temp_dir.h"

namespace wrf {
namespace {

using testing::ReadFile;
using testing::TempDir;
using testing::WriteFile;

TEST(BeginRewriteKeeping, KeepsTheHeadByteForByte) {
  struct Case {
    const char* name;
    std::string bytes;
    std::uint64_t keep;
    std::string result;
  };
  // The length is given because the text holds a NUL, at which a plain C string would stop. Of
  // these 7 bytes the case below keeps 6, which drops just the final 'b'.
  const std::string binary("a\0\x1A\xFF\r\nb", 7);
  const std::vector<Case> cases = {
      {"nothing", "abc\r\n", 0, ""},
      {"a head", "one\r\ntwo\r\n", 5, "one\r\n"},
      {"binary bytes, a Ctrl-Z inside", binary, 6, binary.substr(0, 6)},
      {"more than there is", "x\n", 100, "x\n"},
      {"long line", std::string(100000, 'z') + "\n", 100001, std::string(100000, 'z') + "\n"},
  };
  TempDir dir;
  for (const Case& c : cases) {
    WriteFile(dir / "m", c.bytes);
    files::Replacement replacement;
    // The file is written through `dir` but named "m" here, so the test relies on TempDir making
    // its directory the current one.
    ASSERT_EQ(BeginRewriteKeeping("m", c.keep, replacement), files::kOk) << c.name;
    ASSERT_EQ(replacement.Commit(), files::kOk) << c.name;
    EXPECT_EQ(ReadFile(dir / "m"), c.result) << c.name;
  }
}

TEST(BeginAppending, EndsTheLastLineAndDropsAClosingCtrlZ) {
  struct Case {
    const char* name;
    std::string bytes;
    std::string result;  // after one added line "+"
  };
  // The added "+" shows which line end was chosen. In "a\r" the lone CR closes the last line but
  // is not taken as the file's line end, so "+" gets the default CRLF, as it does in an emptied
  // message. In "a\n\nb\x1A" dropping the Ctrl-Z leaves 'b' last, so an LF is written before "+".
  const std::vector<Case> cases = {
      {"crlf", "a\r\n", "a\r\n+\r\n"},
      {"lf", "a\nb\n", "a\nb\n+\n"},
      {"unterminated crlf", "a\r\nb", "a\r\nb\r\n+\r\n"},
      {"unterminated lf", "a\nb", "a\nb\n+\n"},
      {"cr only", "a\r", "a\r+\r\n"},
      {"closing ctrl-z", "a\r\n\x1A", "a\r\n+\r\n"},
      {"ctrl-z after an unterminated line", "a\n\nb\x1A", "a\n\nb\n+\n"},
      {"empty", "", "+\r\n"},
      {"only a ctrl-z", "\x1A", "+\r\n"},
  };
  TempDir dir;
  for (const Case& c : cases) {
    WriteFile(dir / "m", c.bytes);
    files::Replacement replacement;
    ASSERT_EQ(BeginAppending("m", replacement), files::kOk) << c.name;
    replacement.out().WriteLine("+");
    ASSERT_EQ(replacement.Commit(), files::kOk) << c.name;
    EXPECT_EQ(ReadFile(dir / "m"), c.result) << c.name;
  }
}

TEST(BeginAppending, MissingFileIsAnError) {
  TempDir dir;
  files::Replacement replacement;
  EXPECT_EQ(BeginAppending("none", replacement), files::kFileNotFound);
  // The failure comes before the replacement is begun, so no file may appear in the directory.
  EXPECT_EQ(testing::ListNames(dir.path()), "");
}

TEST(CopyBytesFrom, CopiesFromAnOffset) {
  TempDir dir;
  // The 16 bytes are 6 of "head\r\n" and 10 from the dashes on, so offset 6 starts the copy
  // exactly at the second line.
  WriteFile(dir / "src", std::string("head\r\n--- tail\0\xFF", 16));
  files::TextWriter out;
  ASSERT_EQ(out.Create("dst"), files::kOk);
  EXPECT_EQ(CopyBytesFrom("src", 6, out), files::kOk);
  EXPECT_EQ(out.Close(), files::kOk);
  EXPECT_EQ(ReadFile(dir / "dst"), std::string("--- tail\0\xFF", 10));
  // `out` is already closed here, which does no harm: opening the source fails before anything is
  // written to it.
  EXPECT_EQ(CopyBytesFrom("missing", 0, out), files::kFileNotFound);
}

}  // namespace
}  // namespace wrf
