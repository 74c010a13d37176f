// Safe replacement: the target changes only whole, keeps its mode and line ends, and no work file stays.
#include "platform/files.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <functional>

#include "testing/dead_runs.h"
#include "testing/file_faults.h"
#include "testing/program_runner.h"
#include "testing/temp_dir.h"

namespace wrf::files {
namespace {

using wrf::testing::ReadFile;
using wrf::testing::TempDir;
using wrf::testing::WriteFile;

// The file is written as "f" but begun as "F", so the check also needs ResolvePath to find an
// existing file whose name differs in case. Begin without a LineEnd asks ReadLineEnd for the
// target's own, and WriteLine then ends the new line with it.
TEST(Replacement, KeepsTheLineEndOfTheFileItReplaces) {
  TempDir dir;
  struct Case {
    const char* name;
    std::string old;
    std::string expected;
  };
  // The third old text, "a", holds no line end to take over, so the new line gets CR LF, as it
  // would in a new file.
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
  // The mode is set to one a new file would hardly get by itself: under a umask of 022,
  // NewFileMode gives 0644. Finding 0640 after the commit therefore shows that it was copied from
  // the old file.
  std::filesystem::permissions(dir / "msg", std::filesystem::perms(0640));
  Replacement replacement;
  ASSERT_EQ(replacement.Begin("MSG"), kOk);
  replacement.out().WriteLine("new");
  // Until Commit renames it, the new text is in the writer or the temporary file, so reading by
  // name still gives the old content.
  EXPECT_EQ(ReadFile(dir / "msg"), "old\nlines\n") << "untouched until the commit";
  ASSERT_EQ(replacement.Commit(), kOk);
  EXPECT_EQ(ReadFile(dir / "msg"), "new\n");
  EXPECT_EQ(std::filesystem::status(dir / "msg").permissions(), std::filesystem::perms(0640));
  EXPECT_EQ(wrf::testing::ListNames(dir.path()), "msg");
}

// A name that appears while the new file is written keeps its file: the new
// one is linked in only where no entry is, never renamed over one.
TEST(Replacement, CommitNewNeverReplaces) {
  struct Case {
    const char* name;
    // Runs between Begin and CommitNew with the target's full path, to put an entry where Begin
    // found none.
    std::function<void(const std::string&)> meanwhile;
    ErrorCode result;
    std::string left;
  };
  const Case cases[] = {
      {"no entry", [](const std::string&) {}, kOk, "new\r\n"},
      {"a file appears", [](const std::string& path) { WriteFile(path, "theirs"); }, kFileExists, "theirs"},
      {"a link appears", [](const std::string& path) { std::filesystem::create_symlink("elsewhere", path); },
       kFileExists, ""},
  };
  for (const Case& c : cases) {
    TempDir dir;
    Replacement replacement;
    // This Begin is told the line end, so it does not read one from a target. CheckTarget gets
    // ENOENT from lstat and takes that as a target still to be made.
    ASSERT_EQ(replacement.Begin("out.bin", LineEnd::kCrLf, Replacement::Links::kReplace), kOk) << c.name;
    replacement.out().WriteLine("new");
    // Begin's look at the target is over by now, so the link step in CommitNew is what has to
    // notice the new entry. Its EEXIST becomes kFileExists, and Drop then removes the work file.
    c.meanwhile(dir / "out.bin");
    EXPECT_EQ(replacement.CommitNew(), c.result) << c.name;
    EXPECT_EQ(wrf::testing::ListNames(dir.path()), "out.bin") << c.name << ": no work file stays";
    // The link made by the third case points at nothing, so there is no content to read. If the
    // link had been replaced, this test would be true and the content "new" would fail against the
    // expected "".
    if (!std::filesystem::is_symlink(dir / "out.bin")) {
      EXPECT_EQ(ReadFile(dir / "out.bin"), c.left) << c.name;
    }
  }
}

TEST(Replacement, SymbolicLinksFollowedOrReplaced) {
  TempDir dir;
  std::filesystem::create_directory(dir / "real");
  WriteFile(dir / "real/target", "x\r\n");
  // The execute bits are there for the last part of the test, which checks that they do not pass
  // to the file replacing the link.
  std::filesystem::permissions(dir / "real/target", std::filesystem::perms(0755));
  std::filesystem::create_symlink("real/target", dir / "link");
  {
    Replacement replacement;
    // By default links are followed: CheckTarget turns target_ into the real path, so the
    // temporary file is made in "real" and renamed over "real/target", and the link is not
    // touched.
    ASSERT_EQ(replacement.Begin("link"), kOk);
    replacement.out().WriteLine("followed");
    ASSERT_EQ(replacement.Commit(), kOk);
  }
  EXPECT_TRUE(std::filesystem::is_symlink(dir / "link"));
  EXPECT_EQ(ReadFile(dir / "real/target"), "followed\r\n");
  {
    Replacement replacement;
    // With kReplace the path is not resolved, so the rename falls on the link's own name and
    // "real/target" keeps the text of the first part.
    ASSERT_EQ(replacement.Begin("link", Replacement::Links::kReplace), kOk);
    replacement.out().WriteLine("replaced");
    ASSERT_EQ(replacement.Commit(), kOk);
  }
  EXPECT_FALSE(std::filesystem::is_symlink(dir / "link"));
  EXPECT_EQ(ReadFile(dir / "link"), "replaced\r\n");
  // lstat sees a link here and not a regular file, so Commit uses NewFileMode: 0666 less the
  // umask, which has no execute bits whatever the umask is.
  EXPECT_EQ(std::filesystem::status(dir / "link").permissions() & std::filesystem::perms::owner_exec,
            std::filesystem::perms::none)
      << "the replaced link does not take the executable bits of its old target";
  EXPECT_EQ(ReadFile(dir / "real/target"), "followed\r\n");
}

TEST(Replacement, EveryFailingOperationLeavesTheOldFileWhole) {
  TempDir dir;
  for (int failAt = 1; failAt <= 6; ++failAt) {
    // Both kinds of fault are needed. A single one lets the clean-up after it succeed; one that
    // lasts makes the later hooked operations fail too, and the old file must survive that as
    // well.
    for (bool fromThenOn : {false, true}) {
      WriteFile(dir / "msg", "old\r\n");
      int count = 0;
      // The hook counts the operations of one replacement. With failAt 3 the third fails, alone or
      // together with all that follow it.
      SetFaultHook([&](Operation) {
        ++count;
        return fromThenOn ? count >= failAt : count == failAt;
      });
      ErrorCode result;
      {
        // The inner block ends before the hook is taken away, so the destructor's Abandon also
        // runs under the faults.
        Replacement replacement;
        result = replacement.Begin("msg");
        if (result == kOk) {
          replacement.out().WriteLine("new");
          result = replacement.Commit();
        }
      }
      SetFaultHook(nullptr);
      std::string content = ReadFile(dir / "msg");
      // The content must agree with the reported result, not with the fault. A failure in the
      // directory sync after the rename, for one, is ignored by SyncDirectoryOf, and the commit
      // still returns kOk with the new text in place.
      EXPECT_TRUE(content == (result == kOk ? "new\r\n" : "old\r\n"))
          << "fail at " << failAt << (fromThenOn ? " on" : " once") << ": " << content;
      EXPECT_EQ(wrf::testing::ListNames(dir.path()), "msg") << "no work file is left";
    }
  }
}

TEST(Replacement, ATargetWhoseLineEndCannotBeReadIsNotBegun) {
  TempDir dir;
  WriteFile(dir / "msg", "lf\n");
  // With opens failing, the line end cannot be read, and Begin returns that error before it makes
  // a temporary file. The old file uses LF, so falling back to CR LF would have changed it.
  SetFaultHook([](Operation op) { return op == Operation::kOpen; });
  Replacement replacement;
  EXPECT_NE(replacement.Begin("msg"), kOk) << "else the rewrite would silently switch to CR LF";
  SetFaultHook(nullptr);
  EXPECT_EQ(wrf::testing::ListNames(dir.path()), "msg");
}

using wrf::testing::Denial;
using wrf::testing::DeniedAccess;

// Writes "new" over `name` through a replacement; the result of Begin, or of Commit.
ErrorCode ReplaceWith(const std::string& name, std::string_view text) {
  Replacement replacement;
  ErrorCode error = replacement.Begin(name);
  if (error != kOk) return error;
  // The outcome of the write is not looked at here, since Commit flushes the writer first and
  // returns its error.
  replacement.out().WriteLine(text);
  return replacement.Commit();
}

// Appends a line after the first `keep` bytes of `name`.
ErrorCode AppendTo(const std::string& name, std::uint64_t keep, std::string_view text) {
  Replacement replacement;
  ErrorCode error = replacement.BeginAppend(name, keep, LineEnd::kCrLf);
  if (error != kOk) return error;
  replacement.out().WriteLine(text);
  return replacement.Commit();
}

TEST(Replacement, RefusesWhatItMustNotReplace) {
  struct Case {
    const char* name;
    std::function<void(const TempDir&)> make;  // makes "target"
    // Returns a guard that withholds access for as long as it lives, or null where the kind of
    // target is reason enough for the refusal.
    std::function<std::unique_ptr<DeniedAccess>(const TempDir&)> deny;
  };
  auto none = [](const TempDir&) -> std::unique_ptr<DeniedAccess> { return nullptr; };
  const Case cases[] = {
      {"a FIFO", [](const TempDir& dir) { ::mkfifo((dir / "target").c_str(), 0644); }, none},
      {"a directory", [](const TempDir& dir) { std::filesystem::create_directory(dir / "target"); }, none},
      {"a link to a device", [](const TempDir& dir) { std::filesystem::create_symlink("/dev/zero", dir / "target"); },
       none},
      {"a file with a second name",
       [](const TempDir& dir) {
         WriteFile(dir / "target", "old\r\n");
         std::filesystem::create_hard_link(dir / "target", dir / "second");
       },
       none},
      {"a file the user may not write", [](const TempDir& dir) { WriteFile(dir / "target", "old\r\n"); },
       [](const TempDir& dir) { return std::make_unique<DeniedAccess>(dir / "target", Denial::kReadOnly); }},
  };
  for (const Case& c : cases) {
    TempDir dir;
    c.make(dir);
    // Taken before the attempt because the cases start with different names: the hard-linked one
    // has both "target" and "second".
    const std::string before = wrf::testing::ListNames(dir.path());
    auto denied = c.deny(dir);
    // CheckTarget refuses what is not a regular file, after following the link to the device, and
    // a file without write permission. It lets the hard-linked file pass and only reports the
    // second name; Begin then refuses it because links are followed.
    EXPECT_EQ(ReplaceWith("target", "new"), kAccessDenied) << c.name;
    denied.reset();
    EXPECT_EQ(wrf::testing::ListNames(dir.path()), before) << c.name << ": no work file is left";
    // Limits the reading to regular files: opening a FIFO with no writer would block, and
    // "/dev/zero" has no end.
    if (std::filesystem::is_regular_file(dir / "target")) {
      EXPECT_EQ(ReadFile(dir / "target"), "old\r\n") << c.name;
    }
  }
  EXPECT_TRUE(std::filesystem::is_character_file("/dev/zero"));
}

TEST(Replacement, TheNullDeviceDiscardsWithoutARename) {
  TempDir dir;
  EXPECT_EQ(ReplaceWith("NUL", "gone"), kOk);
  // BeginAppend asks for the null device before CheckTarget, which would refuse a character
  // device, and hands over to Begin. Commit then just closes the writer.
  EXPECT_EQ(AppendTo("nul.txt", 0, "gone"), kOk);
  EXPECT_TRUE(std::filesystem::is_character_file("/dev/null"));
  EXPECT_EQ(wrf::testing::ListNames(dir.path()), "");
  WriteFile(dir / "nul.txt", "mine\r\n");
  EXPECT_EQ(ReplaceWith("NUL.TXT", "kept"), kOk);
  EXPECT_EQ(ReadFile(dir / "nul.txt"), "kept\r\n") << "a real file of that name is that file";
}

// Where no work file can be made (a read-only directory), or renaming would
// split a file from its other names, an append goes into the file itself.
TEST(Replacement, AppendsInPlaceWhereNoWorkFileCanBeMade) {
  struct Case {
    const char* name;
    bool readOnlyDirectory;
    bool hardLinked;
  };
  for (const Case& c : {Case{"read-only directory", true, false}, Case{"hard-linked", false, true}}) {
    TempDir dir;
    // The end mark is byte 6 of 7. Keeping 6 bytes sets appendAt_ to 6 and saves one byte in
    // overwritten_; "tail" with CR LF then ends at 12, past the old size, so nothing has to be cut
    // off.
    WriteFile(dir / "m", "head\r\n\x1a");
    if (c.hardLinked) std::filesystem::create_hard_link(dir / "m", dir / "other");
    {
      std::unique_ptr<DeniedAccess> denied;
      if (c.readOnlyDirectory) denied = std::make_unique<DeniedAccess>(dir.path(), Denial::kReadOnlyDirectory);
      // The hard-linked file goes to BeginInPlace at once. In the read-only directory
      // OpenTemporary is tried first, and its errno leads there.
      EXPECT_EQ(AppendTo("m", 6, "tail"), kOk) << c.name;
    }
    EXPECT_EQ(ReadFile(dir / "m"), "head\r\ntail\r\n") << c.name << ": the end mark is written over";
    // Both names must show the new text, which proves that the file itself was written and not
    // renamed away from its other name.
    if (c.hardLinked) {
      EXPECT_EQ(ReadFile(dir / "other"), "head\r\ntail\r\n") << c.name;
    }
  }
}

// An append in place that fails at any point is cut back: the file is as it was, end mark included.
TEST(Replacement, AFailedAppendInPlaceIsCutBack) {
  for (int failAt = 1; failAt <= 8; ++failAt) {
    TempDir dir;
    WriteFile(dir / "m", "head\r\n\x1a");
    // The second name forces the append into the file itself, so that CutBack is what undoes a
    // failure.
    std::filesystem::create_hard_link(dir / "m", dir / "other");
    ErrorCode result;
    {
      wrf::testing::FileFault fault(failAt, false);
      result = AppendTo("m", 6, std::string(20000, 't'));
    }
    const std::string after = ReadFile(dir / "m");
    // Success gives 6 + 20000 + 2 = 20008 bytes. On failure CutBack writes the saved end mark back
    // at offset 6 and truncates to the old 7 bytes.
    EXPECT_TRUE(after == (result == kOk ? "head\r\n" + std::string(20000, 't') + "\r\n" : "head\r\n\x1a"))
        << "fail at " << failAt << ": " << after.size() << " bytes";
  }
}

TEST(Replacement, KeepsTheTargetsOwnerAndGroup) {
  const std::optional<wrf::testing::UserIds> user = wrf::testing::UnprivilegedUser();
  if (::geteuid() != 0 || !user) GTEST_SKIP() << "only root gives a file to another user";
  TempDir dir;
  WriteFile(dir / "m", "old\r\n");
  // The test runs as root, so without KeepOwner the new file would belong to root.
  ASSERT_EQ(::chown((dir / "m").c_str(), user->uid, user->gid), 0);
  ::chmod((dir / "m").c_str(), 0600);
  ASSERT_EQ(ReplaceWith("m", "new"), kOk);
  struct stat st {};
  ASSERT_EQ(::stat((dir / "m").c_str(), &st), 0);
  EXPECT_EQ(st.st_uid, user->uid);
  EXPECT_EQ(st.st_gid, user->gid);
  EXPECT_EQ(st.st_mode & 07777, 0600u);
}

// A lock on the target moves to the file that replaces it, so that others still wait.
TEST(Replacement, ALockOnTheTargetStaysWithTheNewFile) {
  TempDir dir;
  WriteFile(dir / "m", "old\r\n");
  FileLock lock;
  ASSERT_EQ(lock.Acquire("m", nullptr), kOk);
  ASSERT_EQ(ReplaceWith("m", "new"), kOk);
  // A flock belongs to the open file description, so a fresh open in this same process meets the
  // lock as another process would. Opening by name reaches the new file; a lock left on the old
  // one would not be seen. LOCK_NB makes the probe fail instead of wait.
  auto lockedByOthers = [&] {
    int fd = ::open((dir / "m").c_str(), O_RDONLY | O_CLOEXEC);
    bool locked = ::flock(fd, LOCK_EX | LOCK_NB) != 0;
    ::close(fd);
    return locked;
  };
  EXPECT_TRUE(lockedByOthers());
  lock.Release();
  EXPECT_FALSE(lockedByOthers());
}

}  // namespace
}  // namespace wrf::files

namespace wrf::files {
namespace {

// The names in the directory while a replacement is written: none but the
// target where the file system gives unnamed files; where it refuses them, a
// named work file, after the named work files of dead runs there are gone,
// and the directory is read for them once only.
TEST(Replacement, WritesWithoutANameUntilTheRenameWhereTheSystemAllows) {
  struct Case {
    const char* name;
    bool refuseUnnamed;
  };
  for (const Case& c : {Case{"unnamed", false}, Case{"unnamed refused", true}}) {
    TempDir dir;
    WriteFile(dir / "msg", "old\r\n");
    // The shape of a named work file: the target's name between a dot and ".new-", then a process
    // number and a suffix. The number of an ended process marks it as left behind.
    const std::string deadRun = ".msg.new-" + std::to_string(wrf::testing::EndedProcess()) + "-0123456789abcdef";
    WriteFile(dir / deadRun, "a killed run's");
    ::chmod((dir / deadRun).c_str(), 0600);
    int unnamedOpens = 0;
    // Counts the attempts to open an unnamed file; an answer of 0 lets the call through, and an
    // errno value makes it fail.
    SetPathFaultHook([&](const FileCall& call) {
      if (!call.unnamed) return 0;
      ++unnamedOpens;
      return c.refuseUnnamed ? EOPNOTSUPP : 0;
    });
    Replacement replacement;
    ASSERT_EQ(replacement.Begin("msg"), kOk) << c.name;
    replacement.out().WriteLine("new");
    const std::vector<std::string> during = wrf::testing::HiddenNames(dir.path());
    ASSERT_EQ(replacement.Commit(), kOk) << c.name;
    // A second dead run's file after the first read: not looked for again in this run.
    const std::string laterDeadRun = ".msg.new-" + std::to_string(wrf::testing::EndedProcess()) + "-fedcba9876543210";
    WriteFile(dir / laterDeadRun, "another killed run's");
    ::chmod((dir / laterDeadRun).c_str(), 0600);
    Replacement again;
    ASSERT_EQ(again.Begin("msg"), kOk) << c.name;
    again.out().WriteLine("newer");
    ASSERT_EQ(again.Commit(), kOk) << c.name;
    SetPathFaultHook(nullptr);

    // One attempt for each of the two replacements, also where the first was refused: a refusal
    // does not stop the next Begin from trying again.
    EXPECT_EQ(unnamedOpens, 2) << c.name;
    EXPECT_EQ(ReadFile(dir / "msg"), "newer\r\n") << c.name;
    if (c.refuseUnnamed) {
      ASSERT_EQ(during.size(), 1u) << c.name;
      EXPECT_TRUE(during[0].starts_with(".msg.new-" + std::to_string(::getpid()) + "-")) << during[0];
      // The first dead run's file was removed when the directory was read for the first
      // replacement; the later one came after that and stays.
      EXPECT_EQ(wrf::testing::HiddenNames(dir.path()), std::vector<std::string>{laterDeadRun}) << c.name;
    } else {
      EXPECT_EQ(during, std::vector<std::string>{deadRun}) << c.name << ": nothing of this run has a name";
      std::vector<std::string> left = wrf::testing::HiddenNames(dir.path());
      // The order in which a directory gives its names is not fixed, and the process numbers
      // decide how the two compare, so both lists are sorted.
      std::sort(left.begin(), left.end());
      std::vector<std::string> expected = {deadRun, laterDeadRun};
      std::sort(expected.begin(), expected.end());
      EXPECT_EQ(left, expected) << c.name;
    }
  }
}

// A write the system takes in parts is continued, an interrupted call made
// again; a failing one leaves the old file whole.
TEST(Replacement, ShortWritesAndInterruptedCallsGoOn) {
  struct Case {
    const char* name;
    Operation op;
    int answer;
    bool commits;
  };
  const Case cases[] = {
      {"every write short", Operation::kWrite, kShortWrite, true},
      {"every write interrupted once", Operation::kWrite, EINTR, true},
      {"open interrupted", Operation::kOpen, EINTR, true},
      {"fsync interrupted", Operation::kFsync, EINTR, true},
      {"rename interrupted", Operation::kRename, EINTR, true},
      {"link interrupted", Operation::kLink, EINTR, true},
      {"close interrupted", Operation::kClose, EINTR, true},
      {"write would block", Operation::kWrite, EAGAIN, false},
      {"write fails", Operation::kWrite, EIO, false},
  };
  const std::string text(100000, 'x');
  for (const Case& c : cases) {
    TempDir dir;
    WriteFile(dir / "f", "old\n");
    // Flips at every matching call: the first gets EINTR, its repeat goes through, and the next
    // one is interrupted again. Code that did not repeat the call would fail.
    bool again = false;  // an interrupted call is let through the second time
    SetPathFaultHook([&](const FileCall& call) {
      if (call.op != c.op) return 0;
      if (c.answer != EINTR) return c.answer;
      again = !again;
      return again ? EINTR : 0;
    });
    Replacement replacement;
    ErrorCode error = replacement.Begin("f");
    replacement.out().WriteLine(text);
    if (error == kOk) error = replacement.Commit();
    SetPathFaultHook(nullptr);
    EXPECT_EQ(error == kOk, c.commits) << c.name << ": error " << error;
    // The old file uses LF, so the long line ends with a bare "\n" when the commit succeeds.
    EXPECT_EQ(ReadFile(dir / "f"), c.commits ? text + "\n" : "old\n") << c.name;
    EXPECT_EQ(wrf::testing::ListNames(dir.path()), "f") << c.name;
  }
}

}  // namespace
}  // namespace wrf::files
