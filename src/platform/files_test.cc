// DOS names, text lines, line ends and safe replacement on the real file system.
#include "platform/files.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "base/path_ops.h"
#include "testing/temp_dir.h"

namespace wrf::files {
namespace {

using wrf::testing::ReadFile;
using wrf::testing::TempDir;
using wrf::testing::WriteFile;

// Exercises the file layer through its public header: text lines, DOS name lookup, replacement of
// a file, work files and byte files. Tests set up and inspect files with the helpers' exact names
// and bytes, while the calls under test often use another case or backslashes, so that lookup is
// covered along the way. The failure tests install a fault hook that is asked about operations and
// makes the chosen ones fail. The hook outlives the statement that sets it, so each test clears it
// with SetFaultHook(nullptr) before going on.
std::vector<std::string> ReadAllLines(const std::string& name) {
  TextReader reader;
  EXPECT_EQ(reader.Open(name), kOk);
  std::vector<std::string> lines;
  std::string line;
  while (reader.ReadLine(line)) lines.push_back(line);
  return lines;
}

TEST(TextReader, LineEndsAndLimits) {
  struct Case {
    const char* name;
    std::string bytes;
    std::vector<std::string> lines;
  };
  // A line end closes a line and doesn't open another, so "a\nb\n" is two lines and an empty file
  // none. A cut line is skipped up to its end: of 300 x's the last 45 are dropped, and reading
  // goes on with "next", not with the rest of the x's.
  const std::vector<Case> cases = {
      {"crlf", "a\r\nb\r\n", {"a", "b"}},
      {"lf", "a\nb\n", {"a", "b"}},
      {"cr only", "a\rb\r", {"a", "b"}},
      {"mixed", "a\r\nb\nc\rd", {"a", "b", "c", "d"}},
      {"no final end", "a\r\nlast", {"a", "last"}},
      {"empty lines", "\r\n\r\nx", {"", "", "x"}},
      {"ctrl-z ends file", "a\r\n\x1a" "b\r\n", {"a"}},
      {"nul bytes kept", std::string("a\0b\n", 4), {std::string("a\0b", 3)}},
      {"long line cut", std::string(300, 'x') + "\nnext\n", {std::string(255, 'x'), "next"}},
      {"huge line cut", std::string(100000, 'y') + "\r\nz", {std::string(255, 'y'), "z"}},
      {"empty file", "", {}},
  };
  TempDir dir;
  for (const Case& c : cases) {
    WriteFile(dir / "in.txt", c.bytes);
    EXPECT_EQ(ReadAllLines("in.txt"), c.lines) << c.name;
  }
}

// The three kinds of line end have different widths, and the offsets must show it: CR LF moves the
// next start by two bytes, LF and a lone CR by one. The 300 q's go past the 255-byte limit, so a
// reader that counted only the bytes it returned would give 260 where 305 is right.
TEST(TextReader, LineStartIsTheByteOffset) {
  TempDir dir;
  WriteFile(dir / "m", "ab\r\n" + std::string(300, 'q') + "\ncd\rz");
  TextReader reader;
  ASSERT_EQ(reader.Open("m"), kOk);
  std::string line;
  std::vector<std::uint64_t> starts;
  while (reader.ReadLine(line)) starts.push_back(reader.lineStart());
  EXPECT_EQ(starts, (std::vector<std::uint64_t>{0, 4, 305, 308}));
}

TEST(TextReader, OpenErrors) {
  TempDir dir;
  TextReader reader;
  EXPECT_EQ(reader.Open("missing.txt"), kFileNotFound);
  std::filesystem::create_directory(dir / "sub");
  // A directory must be refused at Open already, not at the first ReadLine. The same reader is
  // used again after its failed Open.
  EXPECT_EQ(reader.Open("sub"), kAccessDenied);
}

TEST(Names, CaseBlindResolutionBothSeparatorsAndNul) {
  TempDir dir;
  std::filesystem::create_directory(dir / "Tags");
  WriteFile(dir / "Tags/My.tag", "x\r\n");
  // Both steps differ in case from the names on disk, and the result carries the spelling on disk,
  // with the backslash turned into a slash.
  EXPECT_EQ(ResolvePath("TAGS\\MY.TAG"), "Tags/My.tag");
  EXPECT_EQ(ResolvePath("tags/my.TAG"), "Tags/My.tag");
  EXPECT_EQ(ResolvePath(dir.path() + "/TAGS/MY.TAG"), dir.path() + "/Tags/My.tag");
  EXPECT_EQ(ResolvePath("nul"), "/dev/null");
  // The backslash is still turned round; only the letters stay as given.
  EXPECT_EQ(ResolvePath("NEW\\FILE.TXT"), "NEW/FILE.TXT") << "a missing name stays as written";
  EXPECT_EQ(ReadAllLines("TAGS\\MY.TAG"), std::vector<std::string>{"x"});
  EXPECT_TRUE(Exists("tags"));
  EXPECT_TRUE(IsDirectory("TAGS"));
  WriteFile(dir / ".hidden", "");
  EXPECT_TRUE(Exists(".hidden"));
  EXPECT_FALSE(Exists(""));
}

TEST(Names, CommandLineNameTakesAnExistingFileAsGiven) {
  TempDir dir;
  std::filesystem::create_directory(dir / "fortunes");
  WriteFile(dir / "fortunes/computers", "x\n");
  WriteFile(dir / "notes.txt", "x\n");
  struct Case {
    std::string given;
    std::string used;
  };
  const Case cases[] = {
      {dir / "fortunes/computers", dir / "fortunes/computers"},
      {"notes.txt", "notes.txt"},
      {"quotes", "QUOTES.CKE"},
      {"Quotes.Txt", "QUOTES.TXT"},
      {"x.", "X."},
      {"dir.d/file", "DIR.D/FILE.CKE"},
      {"..\\up", "..\\UP.CKE"},
      {"fortunes/missing", "FORTUNES/MISSING.CKE"},
  };
  for (const Case& c : cases) EXPECT_EQ(CommandLineName(c.given, ".CKE"), c.used) << c.given;
}

TEST(Names, MakeDirectoriesCreatesEveryMissingStep) {
  TempDir dir;
  EXPECT_EQ(MakeDirectories(dir / "a/b/c"), kOk);
  EXPECT_TRUE(std::filesystem::is_directory(dir / "a/b/c"));
  EXPECT_EQ(MakeDirectories(dir / "a/b"), kOk) << "an existing directory is fine";
  WriteFile(dir / "plain", "");
  // A plain file in the way is an error both as a middle step and, below, as the last one, unlike
  // an existing directory.
  EXPECT_NE(MakeDirectories(dir / "plain/sub"), kOk);
  EXPECT_NE(MakeDirectories(dir / "plain"), kOk);
}

TEST(TextWriter, NewFilesGetCrLf) {
  TempDir dir;
  TextWriter writer;
  ASSERT_EQ(writer.Create("new.txt"), kOk);
  writer.WriteLine("one");
  // Without text only the line end is written, which gives the second CR LF expected below.
  writer.WriteLine();
  EXPECT_EQ(writer.Close(), kOk);
  EXPECT_EQ(ReadFile(dir / "new.txt"), "one\r\n\r\n");
}

TEST(Replacement, KeepsTheLineEndOfTheFileItReplaces) {
  TempDir dir;
  struct Case {
    const char* name;
    std::string old;
    std::string expected;
  };
  // The last case has no line end to copy and so falls back to CR LF, as a new file would.
  const Case cases[] = {
      {"LF", "a\nb\n", "c\n"},
      {"CR LF", "a\r\n", "c\r\n"},
      {"no line end yet", "a", "c\r\n"},
  };
  for (const Case& c : cases) {
    WriteFile(dir / "f", c.old);
    Replacement replacement;
    // The file on disk is "f": Begin has to find it whatever the case, or the commit would leave
    // it as it was.
    ASSERT_EQ(replacement.Begin("F"), kOk) << c.name;
    replacement.out().WriteLine("c");
    ASSERT_EQ(replacement.Commit(), kOk) << c.name;
    EXPECT_EQ(ReadFile(dir / "f"), c.expected) << c.name;
  }
}

TEST(Replacement, CommitReplacesKeepingModeAndLineEnds) {
  TempDir dir;
  WriteFile(dir / "msg", "old\nlines\n");
  // Set to a mode of its own, so that the check after the commit shows it was carried over to the
  // new content.
  std::filesystem::permissions(dir / "msg", std::filesystem::perms(0640));
  Replacement replacement;
  ASSERT_EQ(replacement.Begin("MSG"), kOk);
  replacement.out().WriteLine("new");
  EXPECT_EQ(ReadFile(dir / "msg"), "old\nlines\n") << "untouched until the commit";
  ASSERT_EQ(replacement.Commit(), kOk);
  EXPECT_EQ(ReadFile(dir / "msg"), "new\n");
  EXPECT_EQ(std::filesystem::status(dir / "msg").permissions(), std::filesystem::perms(0640));
  // A single name proves two things: the temporary file is gone, and "MSG" replaced "msg" instead
  // of appearing beside it.
  EXPECT_EQ(wrf::testing::ListNames(dir.path()), "msg");
}

TEST(Replacement, SymbolicLinksFollowedOrReplaced) {
  TempDir dir;
  std::filesystem::create_directory(dir / "real");
  WriteFile(dir / "real/target", "x\r\n");
  // The executable bits are there for the second half of the test, which checks that they don't
  // pass to the file that takes the link's place.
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
    // With kReplace the link itself becomes a plain file, and the target must keep what the first
    // replacement wrote.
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
  // Each round lets a different operation fail, counted from Begin. With failAt 3, "once" fails
  // the third alone, so the clean-up after it can work, while "on" fails the third and all later
  // ones, as a full disk might.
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
        // The scope ends before the hook is cleared, so the destructor also runs with the fault in
        // force.
        Replacement replacement;
        result = replacement.Begin("msg");
        if (result == kOk) {
          replacement.out().WriteLine("new");
          result = replacement.Commit();
        }
      }
      SetFaultHook(nullptr);
      std::string content = ReadFile(dir / "msg");
      // A round may succeed, for instance when fewer than failAt operations are made. What counts
      // is that result and content agree: new bytes only with kOk, otherwise the old ones in full.
      EXPECT_TRUE(content == (result == kOk ? "new\r\n" : "old\r\n"))
          << "fail at " << failAt << (fromThenOn ? " on" : " once") << ": " << content;
      EXPECT_EQ(wrf::testing::ListNames(dir.path()), "msg") << "no work file is left";
    }
  }
}

TEST(Replacement, ATargetWhoseLineEndCannotBeReadIsNotBegun) {
  TempDir dir;
  // LF on purpose: it differs from the CR LF that is used when no line end is known.
  WriteFile(dir / "msg", "lf\n");
  SetFaultHook([](Operation op) { return op == Operation::kOpen; });
  Replacement replacement;
  EXPECT_NE(replacement.Begin("msg"), kOk) << "else the rewrite would silently switch to CR LF";
  SetFaultHook(nullptr);
  EXPECT_EQ(wrf::testing::ListNames(dir.path()), "msg");
}

TEST(TextWriter, SyncReportsAFailedFsync) {
  TempDir dir;
  TextWriter writer;
  ASSERT_EQ(writer.Create("f"), kOk);
  writer.WriteLine("x");
  SetFaultHook([](Operation op) { return op == Operation::kFsync; });
  EXPECT_EQ(writer.Sync(), kDiskWriteError);
  SetFaultHook(nullptr);
  EXPECT_EQ(writer.Close(), kDiskWriteError);
  // Sync flushes before it calls fsync, so a failed fsync reports doubt about the disk while the
  // file already holds the line.
  EXPECT_EQ(ReadFile(dir / "f"), "x\r\n") << "the bytes were written before the sync";
}

TEST(WorkFiles, TwoRunsNeverShareOne) {
  TempDir dir;
  // LF again, since a work file that ignored "msg" would get the CR LF default and the check on
  // "x\n" would fail.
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
  // The argument is the new length, not a count to remove. The read left the position at 7, beyond
  // the new end, and the cut must still leave exactly "01234".
  ASSERT_EQ(file.Truncate(5), kOk);
  std::uint64_t size = 0;
  ASSERT_EQ(file.Size(&size), kOk);
  EXPECT_EQ(size, 5u);
  EXPECT_EQ(file.Close(), kOk);
  EXPECT_EQ(ReadFile(dir / "b"), "01234");
  // Opening for reading doesn't create the file, and a closed ByteFile can be opened again.
  EXPECT_EQ(file.Open("nothing", ByteFile::Mode::kRead), kFileNotFound);
}

// Paths that ExpandPath upper-cased still open through the case-blind lookup.
TEST(Files, ExpandedPathStillOpens) {
  TempDir dir;
  std::filesystem::create_directory(dir / "Sub");
  WriteFile(dir / "Sub/Mixed.Txt", "x");
  // Directory and file both have mixed case, so a lookup that ignored case only in the last step
  // would fail here.
  std::string expanded = ExpandPath("Sub/Mixed.Txt", files::CurrentDirectory());
  files::TextReader reader;
  EXPECT_EQ(reader.Open(expanded), files::kOk) << expanded;
}

}  // namespace
}  // namespace wrf::files
