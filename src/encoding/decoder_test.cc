// The decoder on blocks from strangers: where it writes, what it writes and what it says.
#include "encoding/decoder.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>

#include "platform/crash.h"
#include "platform/files.h"
#include "testing/temp_dir.h"
#include "testing/file_faults.h"

namespace wrf {
namespace {

namespace fs = std::filesystem;
using wrf::testing::ListNames;
using wrf::testing::ReadFile;
using wrf::testing::TempDir;
using wrf::testing::WriteFile;
using namespace std::string_literals;

// A temporary directory whose subdirectory "work" is the current one, so that
// a file written anywhere but in "work" shows.
class DecodeDir : public ::testing::Test {
 protected:
  // Output names are relative, so the current directory decides where a decoded file lands. It
  // belongs to the whole process, so these tests cannot share a process with others running at the
  // same time.
  DecodeDir() {
    fs::create_directory(dir_ / "work");
    fs::current_path(dir_ / "work");
  }
  // The destructor body runs before dir_ is destroyed, so the process has left "work" by the time
  // the temporary directory goes.
  ~DecodeDir() override { fs::current_path(dir_.path()); }

  // The input itself lies in "work", which is why in.txt shows up in the expected listings. The
  // result of DecodeFile is dropped; the console text tells success from refusal.
  std::string Decode(const std::string& input) {
    WriteFile(work("in.txt"), input);
    CapturedConsole console;
    DecodeFile("in.txt", console);
    return console.text();
  }
  std::string work(const std::string& name) const { return dir_ / ("work/" + name); }
  // A decoded file that escaped "work" by one level would be listed here beside it.
  std::string outside() const { return ListNames(dir_.path()); }
  std::string inside() const { return ListNames(dir_ / "work"); }

  TempDir dir_;
};

TEST(SafeOutputName, ReducesOrRefusesWhatAHeaderNames) {
  struct Case {
    std::string header;
    std::string name;
  };
  // Slashes, backslashes and a drive colon all end the path part, and what is left is cut to eight
  // characters and an extension of three. Names that are empty, start with a period or hold a
  // control byte give an empty result, so "a/.." is refused although "a/b" is not.
  const std::vector<Case> cases = {
      {"report.txt", "report.txt"},
      {"../x", "x"},
      {"/etc/x", "x"},
      {"a/b", "b"},
      {"..\\x", "x"},
      {"C:\\DOS\\X.COM", "X.COM"},
      {"c:x.txt", "x.txt"},
      {"LONGFILENAME.TEXT", "LONGFILE.TEX"},
      {std::string(300, 'n'), "nnnnnnnn"},
      {"", ""},
      {".", ""},
      {"..", ""},
      {"dir/", ""},
      {"a/..", ""},
      {".profile", ""},
      {"esc\x1b[2J", ""},
      {"tab\tname", ""},
      {"del\x7f", ""},
  };
  for (const Case& c : cases) EXPECT_EQ(SafeOutputName(c.header), c.name) << "[" << c.header << "]";
}

TEST_F(DecodeDir, InputsAndWhatTheyLeave) {
  struct Case {
    const char* name;
    std::string input;
    std::string console;
    std::string files;     // in the current directory, in.txt included
    std::string produced;  // the content of the first produced file, if any
  };
  const std::string notEncoded = "Not a Wrenfold encoded file.\n";
  // An upper-case hex pair stands for one byte and other characters for themselves: "41a20" is
  // 0x41, a literal a and 0x20, so "Aa " with 3 bytes. "0D0A" gives CR LF, and the single 4 in
  // "G4" adds nothing. A second mark line ends the block whatever follows the mark, and the end of
  // the input ends it too. The junk case needs its s suffix, because a plain literal would stop at
  // the leading zero byte.
  const std::vector<Case> cases = {
      {"block inside a message", "Hi,\r\nsee below.\r\nWRENFLDBIN doc.txt\r\n41a20\r\nWRENFLDBIN 3\r\nBye\r\n",
       "Output: doc.txt\n3 bytes were written.\n", "doc.txt in.txt", "Aa "},
      {"no trailer", "WRENFLDBIN doc.txt\r\nxyz\r\n0D0A\r\n", "Output: doc.txt\n5 bytes were written.\n",
       "doc.txt in.txt", "xyz\r\n"},
      {"two blocks: the first only", "WRENFLDBIN one.txt\nG\nWRENFLDBIN 1\nWRENFLDBIN two.txt\nH\nWRENFLDBIN 1\n",
       "Output: one.txt\n1 bytes were written.\n", "in.txt one.txt", "G"},
      {"lone hex digit ends a line", "WRENFLDBIN d.bin\nG4\nH\n", "Output: d.bin\n2 bytes were written.\n",
       "d.bin in.txt", "GH"},
      {"trailing blanks are data", "WRENFLDBIN d.bin\nG  \n", "Output: d.bin\n3 bytes were written.\n",
       "d.bin in.txt", "G  "},
      {"empty carried file", "WRENFLDBIN e.bin\r\nWRENFLDBIN 0\r\n", "Output: e.bin\n0 bytes were written.\n",
       "e.bin in.txt", ""},
      {"header naming ../x", "WRENFLDBIN ../x\nG\n", "Output: x\n1 bytes were written.\n", "in.txt x", "G"},
      {"header naming /etc/x", "WRENFLDBIN /etc/x\nG\n", "Output: x\n1 bytes were written.\n", "in.txt x", "G"},
      {"header naming a/b", "WRENFLDBIN a/b\nG\n", "Output: b\n1 bytes were written.\n", "b in.txt", "G"},
      {"header naming ..\\x", "WRENFLDBIN ..\\x\nG\n", "Output: x\n1 bytes were written.\n", "in.txt x", "G"},
      {"300-byte name", "WRENFLDBIN " + std::string(300, 'q') + "\nG\n", "Output: qqqqqqqq\n1 bytes were written.\n",
       "in.txt qqqqqqqq", "G"},
      {"empty name", "WRENFLDBIN \nG\n", notEncoded, "in.txt", ""},
      {"name with ESC", "WRENFLDBIN a\x1b]0;x\x07.txt\nG\n", notEncoded, "in.txt", ""},
      {"name ..", "WRENFLDBIN ..\nG\n", notEncoded, "in.txt", ""},
      {"hidden name", "WRENFLDBIN .bashrc\nG\n", notEncoded, "in.txt", ""},
      {"no header", "Hello\r\nWRENFLDBI x\r\n wrenfldbin y\r\n", notEncoded, "in.txt", ""},
      {"empty input", "", notEncoded, "in.txt", ""},
      {"binary junk", "\x00\xff\x1b[31m\r\x80WRENFLDBI\n\x1a WRENFLDBIN z\n"s, notEncoded, "in.txt", ""},
  };
  for (const Case& c : cases) {
    // The cases share one fixture, so a file left by the case before would appear in the next
    // listing.
    for (const fs::directory_entry& entry : fs::directory_iterator(dir_ / "work")) fs::remove(entry.path());
    EXPECT_EQ(Decode(c.input), c.console) << c.name;
    EXPECT_EQ(inside(), c.files) << c.name;
    // This holds for refused names as well as for paths such as ../x, which must be reduced to a
    // name inside "work".
    EXPECT_EQ(outside(), "work") << c.name;
    std::string first = c.files.substr(0, c.files.find(' '));
    if (first != "in.txt") {
      EXPECT_EQ(ReadFile(work(first)), c.produced) << c.name;
    }
  }
}

TEST_F(DecodeDir, ExistingFileIsReplacedWhole) {
  WriteFile(work("Doc.Txt"), "an older and longer content");
  EXPECT_EQ(Decode("WRENFLDBIN DOC.TXT\nG\n"), "Output: Doc.Txt\n1 bytes were written.\n")
      << "the case-blind twin is the file written, and the line names it";
  // The new content is shorter than the old, so a file overwritten in place without truncation
  // would still show the old tail.
  EXPECT_EQ(ReadFile(work("Doc.Txt")), "G");
}

TEST_F(DecodeDir, SymbolicLinkIsReplacedNotFollowed) {
  WriteFile(dir_ / "target.txt", "keep me");
  // A relative link target is resolved from the link's own directory, so ../target.txt in "work"
  // means the file created above.
  fs::create_symlink("../target.txt", work("x"));
  EXPECT_EQ(Decode("WRENFLDBIN x\nG\n"), "Output: x\n1 bytes were written.\n");
  // Writing through the link would have changed this file, which lies outside "work".
  EXPECT_EQ(ReadFile(dir_ / "target.txt"), "keep me");
  // ReadFile alone could not tell a link from a regular file, so the kind of the entry is tested
  // separately.
  EXPECT_FALSE(fs::is_symlink(work("x")));
  EXPECT_EQ(ReadFile(work("x")), "G");
}

TEST_F(DecodeDir, FailedWriteLeavesTheOldFileAndNoTemporary) {
  WriteFile(work("doc.txt"), "old");
  // The 20000 bytes stay below the decoder's 65536-byte batch, so they are handed over in the
  // single write after the loop. DecodeFile does not test that write; the error reaches it through
  // Commit.
  WriteFile(work("in.txt"), "WRENFLDBIN doc.txt\n" + std::string(20000, 'G') + "\n");
  // Only write operations fail, so the input can still be read and the header found.
  files::SetFaultHook([](files::Operation op) { return op == files::Operation::kWrite; });
  CapturedConsole console;
  EXPECT_THROW(DecodeFile("in.txt", console), RuntimeError);
  // The hook outlives the call it was set for, so it is cleared before the checks and before other
  // tests write files.
  files::SetFaultHook(nullptr);
  EXPECT_EQ(ReadFile(work("doc.txt")), "old");
  // A temporary file left behind by the abandoned replacement would appear in this listing.
  EXPECT_EQ(inside(), "doc.txt in.txt");
}

TEST_F(DecodeDir, UnusableInputOrOutputIsARuntimeError) {
  fs::create_directory(work("folder"));
  WriteFile(work("dirblock.txt"), "WRENFLDBIN folder\nG\n");
  struct Case {
    const char* input;
    int error;
  };
  // The first two inputs fail before a header is found. The third has a valid header, but its
  // output name belongs to a directory, so the failure comes from the output side.
  const Case cases[] = {{"missing.txt", files::kFileNotFound}, {"folder", files::kAccessDenied},
                        {"dirblock.txt", files::kAccessDenied}};
  for (const Case& c : cases) {
    CapturedConsole console;
    // EXPECT_THROW would show only the type of the exception; catching it here lets the error
    // number be compared too.
    try {
      DecodeFile(c.input, console);
      ADD_FAILURE() << c.input << ": no error";
    } catch (const RuntimeError& error) {
      EXPECT_EQ(error.number(), c.error) << c.input;
    }
  }
  // There is no in.txt because these cases call DecodeFile directly. The listing also shows that
  // the failed output left no temporary file.
  EXPECT_EQ(inside(), "dirblock.txt folder");
}

TEST_F(DecodeDir, UnreadableInputIsARuntimeError) {
  WriteFile(work("locked.txt"), "WRENFLDBIN x\nG\n");
  // The denial is a named local so that it is still in force while DecodeFile runs.
  testing::DeniedAccess denied(work("locked.txt"), testing::Denial::kUnreadable);
  CapturedConsole console;
  EXPECT_THROW(DecodeFile("locked.txt", console), RuntimeError);
  // The input fails before its header can be read, so neither x nor a temporary file may exist.
  EXPECT_EQ(inside(), "locked.txt");
}

TEST(RunDecoder, BannerAndUsage) {
  CapturedConsole console;
  // Without arguments the program returns before it opens a file, so this test needs no directory
  // of its own.
  RunDecoder({}, console);
  EXPECT_EQ(console.text(), "\nWrenfold decryptor. Version 1.58, 1994\n\nUsage: WRFDEC <filename.ext>\n");
}

}  // namespace
}  // namespace wrf
