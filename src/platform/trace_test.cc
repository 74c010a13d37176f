// The diagnostic trace: one line per event appended to the file WRFTRACE names; off when it is unset.
#include "platform/trace.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <regex>

#include "testing/temp_dir.h"

namespace wrf {
namespace {

using testing::ReadFile;
using testing::TempDir;
using testing::WriteFile;

// The trace is global, and Start does nothing while one is open, so a test that returns early from
// an ASSERT must still close it. Declared after the TempDir, it closes the file before the
// directory goes.
struct TraceStopper {
  ~TraceStopper() { trace::Stop(); }
};

TEST(Trace, AppendsTimedLinesToWhatTheFileHeld) {
  TempDir dir;
  WriteFile(dir / "trace.log", "an earlier run\n");
  TraceStopper stopper;
  trace::Start(dir / "trace.log");
  ASSERT_TRUE(trace::On());
  trace::Line("key Down");
  trace::Line("");
  trace::Stop();
  EXPECT_FALSE(trace::On());
  trace::Line("not written: the trace is off");
  // The times vary, so only their form is checked. The match covers the whole file, so a line
  // written after Stop would break it.
  std::regex expected("an earlier run\n[0-9]+\\.[0-9]{3} key Down\n[0-9]+\\.[0-9]{3} \n");
  EXPECT_TRUE(std::regex_match(ReadFile(dir / "trace.log"), expected)) << ReadFile(dir / "trace.log");
}

TEST(Trace, StaysOffWhereItCannotOrMustNotWrite) {
  TempDir dir;
  // A pseudo-terminal gives a real terminal to name, even where the tests run without one.
  int master = posix_openpt(O_RDWR | O_NOCTTY);
  ASSERT_GE(master, 0);
  ASSERT_EQ(grantpt(master), 0);
  ASSERT_EQ(unlockpt(master), 0);
  const std::string terminal = ptsname(master);
  ASSERT_EQ(::mkfifo((dir / "unread").c_str(), 0600), 0);
  ASSERT_EQ(::mkfifo((dir / "read").c_str(), 0600), 0);
  // Opened without blocking, since a FIFO's read end would otherwise wait for a writer. With a
  // reader present Start can open the FIFO, and only its check for a regular file turns it away.
  const int reader = ::open((dir / "read").c_str(), O_RDONLY | O_NONBLOCK);
  ASSERT_GE(reader, 0);
  struct Case {
    const char* name;
    std::string path;
  };
  const Case cases[] = {
      {"empty name", ""},
      {"missing directory", dir / "no/such/dir/trace.log"},
      {"a directory", dir.path()},
      {"a terminal", terminal},
      {"a device", "/dev/null"},
      {"a FIFO nobody reads, which would block the open", dir / "unread"},
      {"a FIFO with a reader", dir / "read"},
  };
  TraceStopper stopper;
  for (const Case& c : cases) {
    trace::Start(c.path);
    EXPECT_FALSE(trace::On()) << c.name;
  }
  ::close(reader);
  ::close(master);
}

TEST(Trace, SecondStartKeepsTheFirstFile) {
  TempDir dir;
  TraceStopper stopper;
  // This mask would let group and others read, so the mode 0600 must come from Start itself.
  const mode_t mask = ::umask(022);
  trace::Start(dir / "first.log");
  ::umask(mask);
  struct stat st {};
  ASSERT_EQ(::stat((dir / "first.log").c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0600u) << "the trace holds what was typed: for its owner only";
  // Returns before opening anything, so the second file is not even created.
  trace::Start(dir / "second.log");
  trace::Line("one");
  trace::Stop();
  EXPECT_NE(ReadFile(dir / "first.log").find(" one\n"), std::string::npos);
  EXPECT_FALSE(testing::FileExists(dir / "second.log"));
}

TEST(Trace, KeepsClearOfTheStandardDescriptors) {
  TempDir dir;
  TraceStopper stopper;
  // A copy of standard input, put back before the first check so that a failure cannot leave it
  // closed.
  int savedInput = ::dup(STDIN_FILENO);
  ::close(STDIN_FILENO);  // the next open would otherwise get descriptor 0
  trace::Start(dir / "trace.log");
  ::dup2(savedInput, STDIN_FILENO);
  ::close(savedInput);
  ASSERT_TRUE(trace::On());
  // The open got descriptor 0, the lowest free one, and Start moved it to 3 or above.
  EXPECT_GE(trace::detail::fd, 3);
}

TEST(Trace, HexGivesEveryByteAsTwoDigits) {
  EXPECT_EQ(trace::Hex("\x1b[B"), "1b 5b 42");
  // The length is given because the text holds a null byte.
  EXPECT_EQ(trace::Hex(std::string_view("\0\xff", 2)), "00 ff");
  EXPECT_EQ(trace::Hex(""), "");
}

TEST(Trace, HiddenInputNestsAndEnds) {
  EXPECT_FALSE(trace::InputHidden());
  {
    trace::HiddenInput outer;
    {
      trace::HiddenInput inner;
      EXPECT_TRUE(trace::InputHidden());
    }
    // The inner guard restores the state it found, which was hidden, and does not simply switch
    // hiding off.
    EXPECT_TRUE(trace::InputHidden());
  }
  EXPECT_FALSE(trace::InputHidden());
}

}  // namespace
}  // namespace wrf
