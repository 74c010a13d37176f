// The encoder's output file, its console lines and each of its error texts.
#include "encoding/encoder.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>

#include "platform/files.h"
#include "testing/file_faults.h"
#include "testing/temp_dir.h"

namespace wrf {
namespace {

using wrf::testing::FileExists;
using wrf::testing::ReadFile;
using wrf::testing::TempDir;
using wrf::testing::WriteFile;

// The result of EncodeFile is dropped; the tests judge a run by its console text and the files it
// leaves.
std::string Encode(std::string_view name) {
  CapturedConsole console;
  EncodeFile(name, console);
  return console.text();
}

// The backslash counts as a directory separator. The header keeps the extension and the case of
// the name, while the output name swaps the extension for .WFD.
TEST(EncodeFile, InputInAnotherDirectoryGivesBareNameAndOutputHere) {
  TempDir dir;
  std::filesystem::create_directory(dir / "sub");
  WriteFile(dir / "sub/Data.Bin", "Hi");
  EXPECT_EQ(Encode("sub\\Data.Bin"), "Output: Data.WFD\n");
  EXPECT_EQ(ReadFile(dir / "Data.WFD"), "WRENFLDBIN Data.Bin\r\nHi\r\nWRENFLDBIN 2\r\n");
}

// Both inputs map to note.WFD. The second block is the shorter one, so any rest of the first would
// show.
TEST(EncodeFile, SameNamePartReplacesTheEarlierOutput) {
  TempDir dir;
  WriteFile(dir / "note.txt", "first, a longer text");
  WriteFile(dir / "note.doc", "x");
  Encode("note.txt");
  Encode("note.doc");
  EXPECT_EQ(ReadFile(dir / "note.WFD"), "WRENFLDBIN note.doc\r\nx\r\nWRENFLDBIN 1\r\n");
}

TEST(EncodeFile, ErrorTexts) {
  TempDir dir;
  std::filesystem::create_directory(dir / "folder");
  std::filesystem::create_directory(dir / "busy.WFD");
  WriteFile(dir / "busy.txt", "x");
  struct Case {
    const char* input;
    std::string console;
  };
  // The output is begun before the input is opened, so a bad input still prints the "Output:"
  // line. For busy.txt the directory busy.WFD stands in the way of the output, and that line
  // doesn't appear.
  const Case cases[] = {
      {"missing.txt", "Output: missing.WFD\nError opening file for input.\n"},
      {"folder", "Output: folder.WFD\nError opening file for input.\n"},
      {"busy.txt", "Error opening file for output.\n"},
      {"/proc/self/mem", "Output: mem.WFD\nError reading input file.\n"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Encode(c.input), c.console) << c.input;
    // The check is for a regular file, not for mere existence, because the directory busy.WFD is
    // there throughout.
    EXPECT_FALSE(std::filesystem::is_regular_file(dir / (std::filesystem::path(c.input).stem().string() + ".WFD")))
        << c.input << ": a failed encoding leaves no half block";
  }
  EXPECT_EQ(wrf::testing::ListNames(dir.path()), "busy.WFD busy.txt folder") << "and no work file";
}

TEST(EncodeFile, FailedWriteIsReported) {
  TempDir dir;
  WriteFile(dir / "big.bin", std::string(30000, '\x01'));
  // The hook stays set for the whole encoding and is cleared before the check, so it can't reach
  // later tests.
  files::SetFaultHook([](files::Operation op) { return op == files::Operation::kWrite; });
  std::string console = Encode("big.bin");
  files::SetFaultHook(nullptr);
  EXPECT_EQ(console, "Output: big.WFD\nError writing output file.\n");
}

TEST(EncodeFile, UnreadableInputAndUnwritableDirectory) {
  TempDir dir;
  WriteFile(dir / "secret.txt", "x");
  {
    // The braces end this denial before the directory is made read-only; the second case needs
    // only the directory to refuse.
    testing::DeniedAccess denied(dir / "secret.txt", testing::Denial::kUnreadable);
    EXPECT_EQ(Encode("secret.txt"), "Output: secret.WFD\nError opening file for input.\n");
  }
  testing::DeniedAccess denied(dir.path(), testing::Denial::kReadOnlyDirectory);
  EXPECT_EQ(Encode("secret.txt"), "Error opening file for output.\n");
  EXPECT_EQ(wrf::testing::ListNames(dir.path()), "secret.txt");
}

// Without arguments the run must end at the usage text. An empty name passed on to EncodeFile
// would ask for an output called ".WFD".
TEST(RunEncoder, BannerAndUsage) {
  TempDir dir;
  CapturedConsole console;
  RunEncoder({}, console);
  EXPECT_EQ(console.text(), "\nWrenfold encryptor. Version 1.58, 1994\n\nUsage: WRFENC <filename.ext>\n");
  EXPECT_FALSE(FileExists(dir / ".WFD"));
}

}  // namespace
}  // namespace wrf
