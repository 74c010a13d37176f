// The appended block to the byte, where it lands in the file, and every turn of the dialogue.
#include "tools/wrfupd/setup_updater.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>

#include "platform/crash.h"
#include "platform/files.h"
#include "testing/file_faults.h"
#include "testing/temp_dir.h"

namespace wrf {
namespace {

using wrf::testing::FileExists;
using wrf::testing::ReadFile;
using wrf::testing::TempDir;
using wrf::testing::WriteFile;

// Feeds scripted keys to the updater, captures its console and compares text and file with
// expectations written out here. The block is spelled out again instead of being taken from
// SetupUpdateLines, so an accidental change to the program's table shows up. The line end is a
// parameter because the appended lines follow those of the file. The updater gets a bare file
// name, so a TempDir must exist before each run.
std::string ExpectedBlock(std::string_view end = "\r\n") {
  const std::string rule = ";" + std::string(72, '\xC4');
  const std::string lines[] = {
      rule,
      "; DisableEncoding" + std::string(47, ' ') + "(v1.58)",
      "; This option is used to disable the WRF-BIN encoding line search.",
      "; It might speed up Wrenfold a bit, but you wouldn't be able to use",
      "; the WRF-BIN option automaticlly, but use the external WRFENC.EXE.",
      ";DISABLEENCODING",
      rule,
      "",
      rule,
      "; InputChar <char>" + std::string(46, ' ') + "(v1.58)",
      "; Here you can change the background input char that Wrenfold uses.",
      "; If you use alot of hebrew, you should use space, so it won't disturb",
      "; the hebrew TSR. Default is \xB0.",
      ";INPUTCHAR",
      rule,
  };
  std::string block;
  for (const std::string& line : lines) block += line + std::string(end);
  return block;
}

// Indexes 1 and 9 are the two headings, each 64 columns plus the 7 characters of "(v1.58)". The
// number of lines is asserted first, since the indexing after it would run past a shorter vector.
TEST(SetupUpdateBlock, FifteenLinesToTheByte) {
  std::string block;
  std::vector<std::size_t> lengths;
  for (const std::string& line : SetupUpdateLines()) {
    block += line + "\r\n";
    lengths.push_back(line.size());
  }
  EXPECT_EQ(block, ExpectedBlock());
  ASSERT_EQ(lengths.size(), 15u);
  EXPECT_EQ(lengths[1], 71u);
  EXPECT_EQ(lengths[9], 71u);
  for (std::size_t length : lengths) EXPECT_LE(length, 80u);
}

// Ends at the prompt without a line end, because the echoed "Yes" or "No" continues the same line.
const std::string kIntro =
    "\nWrenfold setup update from version 1.52 to 1.58.\n\n"
    "This program will update WRENFLD.CFG\n"
    "and add the new setup options that were added since ver 1.52.\n"
    "Don't run this program more than once on the same setup file!\n\n"
    "Continue [Y/N] ? ";

// Each console text is what follows kIntro. Keys other than Y and N are passed over without an
// echo, so "x\n?Y" acts like "Y", and "q" alone runs into the end of the input and leaves just a
// line end.
TEST(RunSetupUpdater, Dialogue) {
  enum class Config { kNone, kFile, kLowerCaseFile, kDirectory };
  struct Case {
    const char* name;
    Config config;
    const char* keys;
    std::string console;
    bool updated;
  };
  // Shared by the rows that get as far as the append. The directory row uses it too: a directory
  // passes the search and fails only when it is opened for appending.
  const std::string found = "Yes\nSearching for WRENFLD.CFG... OK\nUpdating...";
  const std::vector<Case> cases = {
      {"yes", Config::kFile, "y", found + "OK\nWRENFLD.CFG is updated.\n", true},
      {"other keys first", Config::kFile, "x\n?Y", found + "OK\nWRENFLD.CFG is updated.\n", true},
      {"found case-blind", Config::kLowerCaseFile, "Y", found + "OK\nWRENFLD.CFG is updated.\n", true},
      {"no", Config::kFile, "n", "No\nThen why did you run it? :)\n", false},
      {"input ends", Config::kFile, "q", "\n", false},
      {"missing file", Config::kNone, "y", "Yes\nSearching for WRENFLD.CFG... ERROR\nCannot found WRENFLD.CFG!\n",
       false},
      {"directory", Config::kDirectory, "y", found + "ERROR\nCannot append WRENFLD.CFG!\n", false},
  };
  for (const Case& c : cases) {
    TempDir dir;
    // The updater is always given the upper-case name, so the lower-case file is found only if the
    // look-up ignores case.
    std::string name = c.config == Config::kLowerCaseFile ? "wrenfld.cfg" : "WRENFLD.CFG";
    if (c.config == Config::kDirectory) std::filesystem::create_directory(dir / name);
    if (c.config == Config::kFile || c.config == Config::kLowerCaseFile) WriteFile(dir / name, "OLD\r\n");
    CapturedConsole console;
    ScriptedInput input(c.keys);
    RunSetupUpdater(console, input, "WRENFLD.CFG");
    EXPECT_EQ(console.text(), kIntro + c.console) << c.name;
    if (c.config == Config::kFile || c.config == Config::kLowerCaseFile) {
      EXPECT_EQ(ReadFile(dir / name), c.updated ? "OLD\r\n" + ExpectedBlock() : "OLD\r\n") << c.name;
    }
    // Works both ways: a missing file must not have been created by the run, and an existing file
    // or directory must still be there.
    EXPECT_EQ(c.config == Config::kNone, !FileExists(dir / name)) << c.name;
  }
}

// Unreadable and read-only files must give the same message. The denial object lives for one pass
// of the loop, so the second kind starts from a file with its access restored.
TEST(RunSetupUpdater, UnreadableFileCannotBeAppended) {
  TempDir dir;
  WriteFile(dir / "WRENFLD.CFG", "OLD\r\n");
  for (testing::Denial denial : {testing::Denial::kUnreadable, testing::Denial::kReadOnly}) {
    testing::DeniedAccess denied(dir / "WRENFLD.CFG", denial);
    CapturedConsole console;
    ScriptedInput input("y");
    RunSetupUpdater(console, input, "WRENFLD.CFG");
    EXPECT_TRUE(console.text().ends_with("Updating...ERROR\nCannot append WRENFLD.CFG!\n")) << console.text();
  }
  EXPECT_EQ(ReadFile(dir / "WRENFLD.CFG"), "OLD\r\n") << "a file the user may not write stays as it is";
}

// The only line ends in LF, so the whole block must arrive with LF and not with the CR LF used in
// the other tests.
TEST(RunSetupUpdater, KeepsTheLineEndsOfTheFile) {
  TempDir dir;
  WriteFile(dir / "WRENFLD.CFG", "DEFAULTTAGFILE A.TAG\n");
  CapturedConsole console;
  ScriptedInput input("Y");
  RunSetupUpdater(console, input, "WRENFLD.CFG");
  EXPECT_EQ(ReadFile(dir / "WRENFLD.CFG"), "DEFAULTTAGFILE A.TAG\n" + ExpectedBlock("\n"));
}

// Pins that no check for an earlier block is made: two confirmed runs leave two complete copies,
// one after the other.
TEST(RunSetupUpdater, TwiceAppendsTwice) {
  TempDir dir;
  WriteFile(dir / "WRENFLD.CFG", "OLD\r\n");
  for (int run = 0; run < 2; ++run) {
    CapturedConsole console;
    ScriptedInput input("Y");
    RunSetupUpdater(console, input, "WRENFLD.CFG");
  }
  EXPECT_EQ(ReadFile(dir / "WRENFLD.CFG"), "OLD\r\n" + ExpectedBlock() + ExpectedBlock());
}

TEST(RunSetupUpdater, FailedWriteIsARuntimeErrorAndChangesNothing) {
  TempDir dir;
  WriteFile(dir / "WRENFLD.CFG", "OLD\r\n");
  CapturedConsole console;
  ScriptedInput input("Y");
  // Only write operations are made to fail, so the search and the opening succeed and the error
  // comes up while the update is being written.
  files::SetFaultHook([](files::Operation op) { return op == files::Operation::kWrite; });
  EXPECT_THROW(RunSetupUpdater(console, input, "WRENFLD.CFG"), RuntimeError);
  // EXPECT_THROW does not leave the test when it fails, so this line is reached either way and
  // later tests get working writes again.
  files::SetFaultHook(nullptr);
  EXPECT_EQ(ReadFile(dir / "WRENFLD.CFG"), "OLD\r\n");
}

}  // namespace
}  // namespace wrf
