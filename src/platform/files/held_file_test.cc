// Held files: every reader, check and lock reaches them through the one open, and a replacement hands its new file on.
#include "platform/files/held_file.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "platform/file_stamp.h"
#include "platform/files.h"
#include "platform/whole_file.h"
#include "testing/temp_dir.h"

namespace wrf::files {
namespace {

using wrf::testing::ReadFile;
using wrf::testing::TempDir;
using wrf::testing::WriteFile;

// The opens of files the files platform makes while it lives, by path (not
// those of directories, which a case-blind look-up reads).
class OpenRecorder {
 public:
  // The hook captures `this`, so the recorder has to stay where it was built, and the destructor
  // takes the hook away before `opened` is gone.
  OpenRecorder() {
    SetPathFaultHook([this](const FileCall& call) {
      if (call.op == Operation::kOpen && !call.unnamed && !std::filesystem::is_directory(call.path))
        opened.push_back(call.path);
      // 0 injects no fault: the recorder only watches, and the open goes on.
      return 0;
    });
  }
  ~OpenRecorder() { SetPathFaultHook(nullptr); }
  std::vector<std::string> opened;
};

std::string FirstLine(std::string_view name) {
  TextReader reader;
  std::string line;
  // A failed open gives a text that no test file holds, so a comparison fails with a readable
  // value instead of an empty line.
  if (reader.Open(name) != kOk) return "(not opened)";
  reader.ReadLine(line);
  return line;
}

ino_t InodeAt(const std::string& path) {
  // Zeroed first, so that a missing path gives inode 0 and not whatever was on the stack.
  struct stat st {};
  ::stat(path.c_str(), &st);
  return st.st_ino;
}

TEST(HeldFile, EveryReaderAndCheckGoesThroughTheOneOpen) {
  struct Case {
    const char* what;
    std::function<bool()> use;  // true when it got what the file holds
  };
  // Each use has to prove that it got the held file's contents or identity, since an empty record
  // of opens alone would also fit a step that failed early. For the line end, kLf is passed while
  // the file has CR LF, so an answer of kCrLf must come from the file.
  const Case cases[] = {
      {"a text reader", [] { return FirstLine("REPLY.MSG") == "Hello"; }},
      {"a text reader by its DOS name", [] { return FirstLine("reply.msg") == "Hello"; }},
      {"a byte file",
       [] {
         ByteFile file;
         char bytes[5];
         std::size_t got = 0;
         // Seeking to 1 and reading 4 bytes of "Hello" gives "ello", which shows that the seek
         // counts on a held file too.
         return file.Open("REPLY.MSG", ByteFile::Mode::kRead) == kOk && file.Seek(1) == kOk &&
                file.Read(bytes, 4, &got) == kOk && std::string(bytes, got) == "ello";
       }},
      {"the line end", [] { return DetectLineEnd("REPLY.MSG", LineEnd::kLf) == LineEnd::kCrLf; }},
      {"the whole file",
       [] {
         FileBytes bytes;
         return ReadWholeFile("REPLY.MSG", bytes) == kOk && bytes.view() == "Hello\r\nWorld\r\n";
       }},
      {"exists, a regular file", [] { return Exists("REPLY.MSG") && IsRegularFile("REPLY.MSG"); }},
      {"its identity", [] { return NodeOf("REPLY.MSG") && NodeOf("REPLY.MSG")->inode == InodeAt("REPLY.MSG"); }},
      {"its stamp", [] { return StampOf("REPLY.MSG").inode == InodeAt("REPLY.MSG"); }},
      {"its lock",
       [] {
         FileLock lock;
         // HoldsLockOn is asked while `lock` still lives; its destructor releases the lock when
         // the lambda returns.
         return lock.Acquire("REPLY.MSG", nullptr) == kOk && lock.held() && HoldsLockOn("REPLY.MSG");
       }},
  };
  for (const Case& c : cases) {
    TempDir dir;
    WriteFile(dir / "REPLY.MSG", "Hello\r\nWorld\r\n");
    HeldFile held;
    ASSERT_EQ(held.Hold("REPLY.MSG"), kOk);
    ASSERT_TRUE(held.open());
    // Built after Hold, whose own open of the file is the one that is allowed and must not be
    // recorded.
    OpenRecorder recorder;
    EXPECT_TRUE(c.use()) << c.what;
    EXPECT_EQ(recorder.opened, std::vector<std::string>{}) << c.what;
  }
}

// Duplicated descriptors share one file offset, so a reader using plain read would go on where
// another stopped. Here two text readers, a byte file and a late third reader each have to start
// at "one".
TEST(HeldFile, ReadersOfOneHeldFileKeepPositionsOfTheirOwn) {
  TempDir dir;
  WriteFile(dir / "REPLY.MSG", "one\r\ntwo\r\nthree\r\n");
  HeldFile held;
  ASSERT_EQ(held.Hold("REPLY.MSG"), kOk);
  TextReader first, second;
  ASSERT_EQ(first.Open("REPLY.MSG"), kOk);
  ASSERT_EQ(second.Open("REPLY.MSG"), kOk);
  std::string a, b;
  ASSERT_TRUE(first.ReadLine(a));
  ASSERT_TRUE(second.ReadLine(b));
  EXPECT_EQ(a, "one");
  EXPECT_EQ(b, "one");
  ByteFile bytes;
  ASSERT_EQ(bytes.Open("REPLY.MSG", ByteFile::Mode::kRead), kOk);
  char c = 0;
  std::size_t got = 0;
  ASSERT_EQ(bytes.Read(&c, 1, &got), kOk);
  EXPECT_EQ(c, 'o') << "from the start, whatever the text readers took";
  // Opened after the others have read, so an offset moved by any of them would show up here.
  TextReader third;
  ASSERT_EQ(third.Open("REPLY.MSG"), kOk);
  ASSERT_TRUE(third.ReadLine(a));
  EXPECT_EQ(a, "one");
}

TEST(HeldFile, AReplacementHandsItsNewFileOnWithoutOpeningTheName) {
  struct Case {
    const char* what;
    const char* before;  // null: not there yet
  };
  // Both ways a hold can begin: with a file open, and with a name where nothing is yet, which
  // FindHeld knows but whose descriptor is -1 until Commit.
  for (const Case& c : {Case{"replaced", "old\r\n"}, Case{"made by the replacement", nullptr}}) {
    TempDir dir;
    if (c.before) WriteFile(dir / "REPLY.MSG", c.before);
    HeldFile held;
    ASSERT_EQ(held.Hold("REPLY.MSG"), kOk) << c.what;
    EXPECT_EQ(held.open(), c.before != nullptr) << c.what;
    // From here on the old file, the new one and the final read must all do without opening the
    // name.
    OpenRecorder recorder;
    Replacement replacement;
    ASSERT_EQ(replacement.Begin("REPLY.MSG", LineEnd::kCrLf), kOk) << c.what;
    replacement.out().WriteLine("new");
    ASSERT_EQ(replacement.Commit(), kOk) << c.what;
    ASSERT_TRUE(held.open()) << c.what;
    struct stat st {};
    ASSERT_TRUE(held.Status(&st));
    // Equal inodes show that the descriptor moved to the new file; one still on the old file would
    // read "old" and have another inode.
    EXPECT_EQ(st.st_ino, InodeAt("REPLY.MSG")) << c.what << ": the file that stands at the name";
    EXPECT_EQ(FirstLine("REPLY.MSG"), "new") << c.what;
    EXPECT_EQ(ReadFile(dir / "REPLY.MSG"), "new\r\n") << c.what;
    EXPECT_EQ(recorder.opened, std::vector<std::string>{}) << c.what;
  }
}

TEST(HeldFile, AKeptHeadIsCopiedFromTheHeldFile) {
  TempDir dir;
  WriteFile(dir / "REPLY.MSG", "keep me\r\ndrop me\r\n");
  HeldFile held;
  ASSERT_EQ(held.Hold("REPLY.MSG"), kOk);
  OpenRecorder recorder;
  Replacement replacement;
  // 9 is the length of "keep me" with its CR LF, 7 + 2, so the kept head ends exactly at the start
  // of the second line.
  ASSERT_EQ(replacement.BeginKeeping("REPLY.MSG", 9), kOk);
  replacement.out().WriteLine("added");
  ASSERT_EQ(replacement.Commit(), kOk);
  EXPECT_EQ(ReadFile(dir / "REPLY.MSG"), "keep me\r\nadded\r\n");
  EXPECT_EQ(FirstLine("REPLY.MSG"), "keep me");
  EXPECT_EQ(recorder.opened, std::vector<std::string>{});
}

// The checks look at the open file, not up its name: moved away after it was
// opened, it is still the file they tell of.
TEST(HeldFile, ChecksAnswerFromTheOpenFile) {
  struct Case {
    const char* what;
    std::function<bool(ino_t held)> check;
  };
  // After the rename nothing stands at "REPLY.MSG", so a check that went by the path would find no
  // file. In the last case the second link is made from "MOVED", the held file's new name, which
  // raises the link count that fstat reports to 2.
  const Case cases[] = {
      {"exists", [](ino_t) { return Exists("REPLY.MSG") && IsRegularFile("REPLY.MSG") && !IsDirectory("REPLY.MSG"); }},
      {"its identity", [](ino_t held) { return NodeOf("REPLY.MSG") && NodeOf("REPLY.MSG")->inode == held; }},
      {"its stamp", [](ino_t held) { return StampOf("REPLY.MSG").inode == held; }},
      {"its other links", [](ino_t) { return ::link("MOVED", "SECOND") == 0 && HasOtherLinks("REPLY.MSG"); }},
  };
  for (const Case& c : cases) {
    TempDir dir;
    WriteFile(dir / "REPLY.MSG", "x\r\n");
    // Taken before the rename, while the path still leads to the file.
    const ino_t inode = InodeAt(dir / "REPLY.MSG");
    HeldFile held;
    ASSERT_EQ(held.Hold("REPLY.MSG"), kOk);
    ASSERT_EQ(::rename((dir / "REPLY.MSG").c_str(), (dir / "MOVED").c_str()), 0);
    EXPECT_TRUE(c.check(inode)) << c.what;
  }
}

TEST(HeldFile, OnlyRegularFilesAreHeld) {
  struct Case {
    const char* what;
    const char* name;
    std::function<void(const std::string&)> make;
  };
  // Hold judges by what lstat saw, so the link counts as a link although its target is a regular
  // file. The FIFO is turned away before any open, which could otherwise block until a writer
  // came.
  const Case cases[] = {
      {"a directory", "D", [](const std::string& path) { ::mkdir(path.c_str(), 0700); }},
      {"a FIFO", "F", [](const std::string& path) { ::mkfifo(path.c_str(), 0600); }},
      {"a symbolic link", "L",
       [](const std::string& path) {
         WriteFile(path + ".target", "x\r\n");
         (void)!::symlink("L.target", path.c_str());
       }},
      {"the null device", "NUL", [](const std::string&) {}},
  };
  for (const Case& c : cases) {
    TempDir dir;
    c.make(dir / c.name);
    HeldFile held;
    // Not being held is no error: Hold returns kOk, and FindHeld has to be asked to tell the
    // difference.
    EXPECT_EQ(held.Hold(c.name), kOk) << c.what;
    EXPECT_FALSE(held.open()) << c.what;
    EXPECT_EQ(FindHeld(c.name), nullptr) << c.what << ": named as before";
  }
}

TEST(HeldFile, ALockAfterAnotherRunReplacedTheFileTakesTheNewOne) {
  TempDir dir;
  WriteFile(dir / "REPLY.MSG", "old\r\n");
  HeldFile held;
  ASSERT_EQ(held.Hold("REPLY.MSG"), kOk);
  // Another run's replacement, done between this run's open and its lock.
  WriteFile(dir / "other", "theirs\r\n");
  // The rename leaves the held descriptor on the old file, which now has no name.
  ASSERT_EQ(::rename((dir / "other").c_str(), (dir / "REPLY.MSG").c_str()), 0);
  FileLock lock;
  // Acquire first locks the old file through the held descriptor, finds its link count at 0,
  // closes that lock, has the hold reopen the name and goes round again to lock the new file.
  ASSERT_EQ(lock.Acquire("REPLY.MSG", nullptr), kOk);
  EXPECT_TRUE(HoldsLockOn("REPLY.MSG"));
  // The hold itself has moved as well, not just the lock, so readers get the new contents.
  EXPECT_EQ(FirstLine("REPLY.MSG"), "theirs");
}

// The lock shares the held file's open, which outlives it: a released lock
// must let go of the file, not wait for the hold to end.
TEST(HeldFile, AReleasedLockLetsAnotherOpenLockTheHeldFile) {
  TempDir dir;
  WriteFile(dir / "TAGS.TAG", "one\r\n");
  HeldFile held;
  ASSERT_EQ(held.Hold("TAGS.TAG"), kOk);
  FileLock lock;
  ASSERT_EQ(lock.Acquire("TAGS.TAG", nullptr), kOk);
  // An flock belongs to the open and not to the process, so this separate open competes with the
  // lock as another program's would.
  const int other = ::open((dir / "TAGS.TAG").c_str(), O_RDONLY | O_CLOEXEC);
  ASSERT_GE(other, 0);
  EXPECT_NE(::flock(other, LOCK_EX | LOCK_NB), 0) << "locked while the lock lives";
  lock.Release();
  // Closing the lock's duplicate would not be enough, since the hold still has the same open;
  // Release has to unlock it explicitly.
  EXPECT_EQ(::flock(other, LOCK_EX | LOCK_NB), 0) << "free once it is released";
  ::close(other);
}

TEST(HeldFile, ARecheckTakesUpAFileAnotherProgramPutAtTheName) {
  struct Case {
    const char* what;
    bool before;        // a file at the name when it was held
    const char* after;  // what stands there at the recheck; null for nothing
    std::string firstLine;
  };
  // In "unchanged" the null `after` means that nothing is done to the name, so the old file still
  // stands there at the recheck.
  const Case cases[] = {
      {"unchanged", true, nullptr, "old"},
      {"replaced by a rename", true, "edited\r\n", "edited"},
      {"made meanwhile", false, "made\r\n", "made"},
  };
  for (const Case& c : cases) {
    TempDir dir;
    if (c.before) WriteFile(dir / "REPLY.MSG", "old\r\n");
    HeldFile held;
    ASSERT_EQ(held.Hold("REPLY.MSG"), kOk) << c.what;
    if (c.after) {
      WriteFile(dir / "EDITED", c.after);
      // A rename puts a different inode at the name, which is what Recheck compares; writing into
      // the old file would keep its inode.
      ASSERT_EQ(::rename((dir / "EDITED").c_str(), (dir / "REPLY.MSG").c_str()), 0) << c.what;
    }
    struct stat was {
    }, now{};
    // In "made meanwhile" no file is open yet, so this fails and `was` stays zeroed; it is
    // compared only where `after` is null.
    held.Status(&was);
    {
      OpenRecorder recorder;
      EXPECT_EQ(held.Recheck(), kOk) << c.what;
      // An unchanged file costs a stat and no open, while a new one is opened once, by Reopen.
      EXPECT_EQ(recorder.opened.size(), c.after ? 1u : 0u) << c.what;
    }
    EXPECT_EQ(FirstLine("REPLY.MSG"), c.firstLine) << c.what;
    ASSERT_TRUE(held.Status(&now)) << c.what;
    EXPECT_EQ(now.st_ino, InodeAt("REPLY.MSG")) << c.what;
    if (!c.after) {
      EXPECT_EQ(now.st_ino, was.st_ino) << c.what << ": kept";
    }
  }
}

TEST(HeldFile, AReleasedFileIsNamedAgain) {
  TempDir dir;
  WriteFile(dir / "REPLY.MSG", "x\r\n");
  {
    HeldFile held;
    ASSERT_EQ(held.Hold("REPLY.MSG"), kOk);
    // The very object is returned, not a copy, so callers can act on the hold through it.
    EXPECT_EQ(FindHeld("REPLY.MSG"), &held);
  }
  EXPECT_EQ(FindHeld("REPLY.MSG"), nullptr);
  OpenRecorder recorder;
  EXPECT_EQ(FirstLine("REPLY.MSG"), "x");
  // Once the hold has ended the reader opens the name itself, exactly once, which also shows that
  // the recorder does see such opens.
  EXPECT_EQ(recorder.opened, std::vector<std::string>{"REPLY.MSG"});
}

}  // namespace
}  // namespace wrf::files
