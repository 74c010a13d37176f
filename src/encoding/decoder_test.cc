// The decoder on blocks from strangers: where it writes, what it writes and what it says.
#include "encoding/decoder.h"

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
  // dir_ is declared further down but is a member, so it exists before this body runs. The current
  // directory belongs to the whole process, and DecodeFile is given bare names that resolve
  // against it, so work must be current before a test decodes.
  DecodeDir() {
    fs::create_directory(dir_ / "work");
    fs::current_path(dir_ / "work");
  }
  // The body of a destructor runs before the members are destroyed, so the process has already
  // stepped out of work when dir_ goes away.
  ~DecodeDir() override { fs::current_path(dir_.path()); }

  // Holds the texts by value because the two consoles they come from are locals of Decode.
  struct Decoded {
    DecodeResult result;
    std::string console, errors;
  };
  // Writes the input afresh as in.txt in work, so that name is part of the listings the tests
  // expect after a call. A test that must set a fault hook or use another input name calls
  // DecodeFile itself.
  Decoded Decode(const std::string& input, Existing existing = Existing::kKeep) {
    WriteFile(work("in.txt"), input);
    CapturedConsole console, errors;
    DecodeResult result = DecodeFile("in.txt", existing, console, errors);
    return {result, console.text(), errors.text()};
  }
  std::string work(const std::string& name) const { return dir_ / ("work/" + name); }
  // Lists the parent of work. A decode that stays in its directory leaves "work" as the one name
  // here, while a followed "../x" would add an x.
  std::string outside() const { return ListNames(dir_.path()); }
  // Gives the names as one string parted by blanks. The expected strings must follow its order, in
  // which "Doc.Txt" and "b" come before "in.txt" and "x" after it.
  std::string inside() const { return ListNames(dir_ / "work"); }

  TempDir dir_;
};

// An empty expected name stands for a refusal. Reduction comes first and refusal judges what is
// left: "a/.." is cut to ".." and refused, while "../x" is cut to x and accepted.
TEST(SafeOutputName, ReducesOrRefusesWhatAHeaderNames) {
  struct Case {
    std::string header;
    std::string name;
  };
  // Everything up to the last slash, backslash or drive colon goes, then the rest is cut to eight
  // characters and an extension of three. LONGFILENAME.TEXT thus becomes LONGFILE.TEX, and 300
  // times n becomes eight.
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
  // The brackets make an empty header or one ending in a control byte visible in a failure
  // message.
  for (const Case& c : cases) EXPECT_EQ(SafeOutputName(c.header), c.name) << "[" << c.header << "]";
}

TEST_F(DecodeDir, InputsAndWhatTheyLeave) {
  // An empty errors field also stands for the expected result kWritten; a row with any error text
  // expects one of the other results.
  struct Case {
    const char* name;
    std::string input;
    std::string console;
    std::string errors;
    std::string files;     // in the current directory, in.txt included
    std::string produced;  // the content of the first produced file, if any
  };
  // The same text is expected for an empty input, for one without a header line and for one whose
  // mark is misspelt, in lower case or behind a Ctrl-Z.
  const std::string notEncoded = "Not a Wrenfold encoded file.\n";
  // Builds the two lines expected for a block that is not whole: the reason, then the file that
  // was given up. These rows still expect "Output: d.bin" on the console, but no line with a byte
  // count.
  auto damaged = [](const std::string& output, const std::string& why) {
    return why + "\n" + output + " was not written.\n";
  };
  // Builds the one line expected for a refused name. The console text of these rows is empty,
  // because a refused name is not announced as output.
  auto refused = [](const std::string& name, const std::string& why) {
    return "the block's name \"" + name + "\" is refused: " + why + ".\n";
  };
  // G is byte 47h, which is its own encoded form, so one character is one byte and 35 of them fill
  // a data line exactly. A letter from A to F would be read as half of a hexadecimal pair.
  const std::string g35(35, 'G');
  const std::vector<Case> cases = {
      {"block inside a message", "Hi,\r\nsee below.\r\nWRENFLDBIN doc.txt\r\n41a20\r\nWRENFLDBIN 3\r\nBye\r\n",
       "Output: doc.txt\n3 bytes were written.\n", "", "doc.txt in.txt", "Aa "},
      {"two blocks: the first only", "WRENFLDBIN one.txt\nG\nWRENFLDBIN 1\nWRENFLDBIN two.txt\nH\nWRENFLDBIN 1\n",
       "Output: one.txt\n1 bytes were written.\n", "", "in.txt one.txt", "G"},
      {"full line then one byte", "WRENFLDBIN d.bin\n" + g35 + "\nG\nWRENFLDBIN 36\n",
       "Output: d.bin\n36 bytes were written.\n", "", "d.bin in.txt", std::string(36, 'G')},
      {"empty carried file", "WRENFLDBIN e.bin\r\nWRENFLDBIN 0\r\n", "Output: e.bin\n0 bytes were written.\n", "",
       "e.bin in.txt", ""},
      {"header naming ../x", "WRENFLDBIN ../x\nG\nWRENFLDBIN 1\n", "Output: x\n1 bytes were written.\n", "", "in.txt x",
       "G"},
      {"header naming /etc/x", "WRENFLDBIN /etc/x\nG\nWRENFLDBIN 1\n", "Output: x\n1 bytes were written.\n", "",
       "in.txt x", "G"},
      {"header naming a/b", "WRENFLDBIN a/b\nG\nWRENFLDBIN 1\n", "Output: b\n1 bytes were written.\n", "", "b in.txt",
       "G"},
      {"header naming ..\\x", "WRENFLDBIN ..\\x\nG\nWRENFLDBIN 1\n", "Output: x\n1 bytes were written.\n", "",
       "in.txt x", "G"},
      {"300-byte name", "WRENFLDBIN " + std::string(300, 'q') + "\nG\nWRENFLDBIN 1\n",
       "Output: qqqqqqqq\n1 bytes were written.\n", "", "in.txt qqqqqqqq", "G"},
      // The block is not whole: nothing is kept.
      {"no trailer", "WRENFLDBIN doc.txt\r\n" + g35 + "\r\n0D0A\r\n", "Output: doc.txt\n",
       damaged("doc.txt", "the block is cut short: it has no trailer line."), "in.txt", ""},
      {"trailer size too large", "WRENFLDBIN d.bin\nG\nWRENFLDBIN 2\n", "Output: d.bin\n",
       damaged("d.bin", "the trailer says 2 bytes, the block holds 1."), "in.txt", ""},
      {"trailer size 10^20", "WRENFLDBIN d.bin\nG\nWRENFLDBIN 100000000000000000000\n", "Output: d.bin\n",
       damaged("d.bin", "the block is damaged at line 3: its trailer gives no size."), "in.txt", ""},
      {"trailer size -5", "WRENFLDBIN d.bin\nG\nWRENFLDBIN -5\n", "Output: d.bin\n",
       damaged("d.bin", "the block is damaged at line 3: its trailer gives no size."), "in.txt", ""},
      {"lone hex digit ends a line", "WRENFLDBIN d.bin\nG4\nWRENFLDBIN 1\n", "Output: d.bin\n",
       damaged("d.bin", "the block is damaged at line 2: no encoded data."), "in.txt", ""},
      {"trailing blanks", "WRENFLDBIN d.bin\nG  \nWRENFLDBIN 3\n", "Output: d.bin\n",
       damaged("d.bin", "the block is damaged at line 2: no encoded data."), "in.txt", ""},
      {"CR inside a data line", "WRENFLDBIN d.bin\nG\rH\nWRENFLDBIN 2\n", "Output: d.bin\n",
       damaged("d.bin", "the block is damaged at line 2: no encoded data."), "in.txt", ""},
      {"short line before the last", "x\nWRENFLDBIN d.bin\nGG\nG\nWRENFLDBIN 3\n", "Output: d.bin\n",
       damaged("d.bin", "the block is damaged at line 3: 2 bytes where a data line holds 35."), "in.txt", ""},
      {"36 bytes on a line", "WRENFLDBIN d.bin\n" + g35 + "G\nWRENFLDBIN 36\n", "Output: d.bin\n",
       damaged("d.bin", "the block is damaged at line 2: 36 bytes where a data line holds 35."), "in.txt", ""},
      {"empty data line", "WRENFLDBIN d.bin\n\nWRENFLDBIN 0\n", "Output: d.bin\n",
       damaged("d.bin", "the block is damaged at line 2: no encoded data."), "in.txt", ""},
      {"a data line past 255 characters, counted as cut",
       "WRENFLDBIN d.bin\n" + std::string(300, 'G') + "\nWRENFLDBIN 300\n", "Output: d.bin\n",
       damaged("d.bin", "the block is damaged at line 2: 255 bytes where a data line holds 35."), "in.txt", ""},
      {"Ctrl-Z before the trailer ends the text", "WRENFLDBIN d.bin\nG\n\x1aWRENFLDBIN 1\n", "Output: d.bin\n",
       damaged("d.bin", "the block is cut short: it has no trailer line."), "in.txt", ""},
      {"CR CR LF line ends", "WRENFLDBIN d.bin\r\r\n" + g35 + "\r\r\nG\r\r\nWRENFLDBIN 36\r\r\n",
       "Output: d.bin\n36 bytes were written.\n", "", "d.bin in.txt", std::string(36, 'G')},
      // A valid block whose name is refused says so.
      {"empty name", "WRENFLDBIN \nG\nWRENFLDBIN 1\n", "", refused("", "it names no file"), "in.txt", ""},
      {"name ..", "WRENFLDBIN ..\nG\nWRENFLDBIN 1\n", "", refused("..", "it names no file"), "in.txt", ""},
      {"hidden name", "WRENFLDBIN .bashrc\nG\nWRENFLDBIN 1\n", "", refused(".bashrc", "it is a hidden name"), "in.txt",
       ""},
      {"name with ESC", "WRENFLDBIN a\x1b]0;x\x07.txt\nG\nWRENFLDBIN 1\n", "",
       refused("a\x1b]0;x\x07.txt", "it holds a control character"), "in.txt", ""},
      {"CR inside the name", "WRENFLDBIN a\rb.txt\r\nG\r\nWRENFLDBIN 1\r\n", "",
       refused("a\rb.txt", "it holds a control character"), "in.txt", ""},
      {"no header", "Hello\r\nWRENFLDBI x\r\n wrenfldbin y\r\n", "", notEncoded, "in.txt", ""},
      {"empty input", "", "", notEncoded, "in.txt", ""},
      {"binary junk", "\x00\xff\x1b[31m\r\x80WRENFLDBI\n\x1a WRENFLDBIN z\n"s, "", notEncoded, "in.txt", ""},
  };
  for (const Case& c : cases) {
    // Each row starts from an empty directory. Many rows produce the same name, such as x, and
    // under kKeep a file left by an earlier row would turn the next one into an "already exists"
    // error.
    for (const fs::directory_entry& entry : fs::directory_iterator(dir_ / "work")) fs::remove(entry.path());
    const Decoded decoded = Decode(c.input);
    EXPECT_EQ(decoded.console, c.console) << c.name;
    EXPECT_EQ(decoded.errors, c.errors) << c.name;
    // Compares two yes-or-no values, so it tells written from not written; which of the other
    // results came back shows in the error text checked above.
    EXPECT_EQ(decoded.result == DecodeResult::kWritten, c.errors.empty()) << c.name;
    EXPECT_EQ(inside(), c.files) << c.name;
    // Catches a file created beside work, as a header naming ../x would do if its path were
    // followed.
    EXPECT_EQ(outside(), "work") << c.name;
    // For "doc.txt in.txt" this gives doc.txt. A lone "in.txt" has no blank, so find gives npos
    // and substr takes the whole string.
    std::string first = c.files.substr(0, c.files.find(' '));
    if (first != "in.txt") {
      EXPECT_EQ(ReadFile(work(first)), c.produced) << c.name;
    }
  }
}

// What is there already stays, unless asked; the input and a file of several
// names stay even then. A case-blind twin is the file the name means.
TEST_F(DecodeDir, ExistingFilesAreReplacedOnlyWhenAsked) {
  struct Case {
    const char* name;
    std::string block;
    Existing existing;
    std::string errors;
    std::string docTxt;  // what Doc.Txt holds after it
  };
  // The block says DOC.TXT while the file on disk is Doc.Txt. On a file system that tells case
  // apart, the decoder has to find the twin itself for either row to pass.
  const std::string block = "WRENFLDBIN DOC.TXT\nG\nWRENFLDBIN 1\n";
  const Case cases[] = {
      {"kept", block, Existing::kKeep, "Doc.Txt already exists; -f (--force) replaces it.\n", "older"},
      {"replaced when asked", block, Existing::kReplace, "", "G"},
  };
  for (const Case& c : cases) {
    // Restores the old content for each row, so the result of one row does not decide the next.
    WriteFile(work("Doc.Txt"), "older");
    const Decoded decoded = Decode(c.block, c.existing);
    EXPECT_EQ(decoded.errors, c.errors) << c.name;
    EXPECT_EQ(ReadFile(work("Doc.Txt")), c.docTxt) << c.name;
    // One listed name shows that the replacement took over the spelling already on disk; a second
    // file DOC.TXT would be listed too.
    EXPECT_EQ(inside(), "Doc.Txt in.txt") << c.name;
  }
}

TEST_F(DecodeDir, TheInputAndHardLinkedFilesAreNeverReplaced) {
  // Both modes must give the same errors: asking for replacement does not lift these two refusals.
  for (Existing existing : {Existing::kKeep, Existing::kReplace}) {
    // The block names in.txt, the very file Decode stores it in, so input and output are the same
    // file.
    const std::string own = "WRENFLDBIN in.txt\nG\nWRENFLDBIN 1\n";
    EXPECT_EQ(Decode(own, existing).errors, "in.txt is the input file; it is never replaced.\n");
    EXPECT_EQ(ReadFile(work("in.txt")), own);

    // The second name lies outside work, so the decoder can learn of it from the link count but
    // not from a listing of the current directory.
    WriteFile(dir_ / "shared.bin", "two names");
    fs::create_hard_link(dir_ / "shared.bin", work("linked.bin"));
    EXPECT_EQ(Decode("WRENFLDBIN linked.bin\nG\nWRENFLDBIN 1\n", existing).errors,
              "linked.bin has other hard links; it is never replaced.\n");
    EXPECT_EQ(ReadFile(work("linked.bin")), "two names");
    // The count would fall to 1 if linked.bin had been exchanged for a new file, even if
    // shared.bin kept its content.
    EXPECT_EQ(fs::hard_link_count(dir_ / "shared.bin"), 2u);
    // Both names must go before the second pass, since create_hard_link throws when the new name
    // exists.
    fs::remove(work("linked.bin"));
    fs::remove(dir_ / "shared.bin");
  }
}

TEST_F(DecodeDir, SymbolicLinkIsReplacedNotFollowed) {
  WriteFile(dir_ / "target.txt", "keep me");
  // A relative target is resolved from the directory that holds the link, so from work/x it
  // reaches target.txt beside work.
  fs::create_symlink("../target.txt", work("x"));
  // Without replacement the link itself counts as an existing file, and it has to be still a link
  // afterwards.
  EXPECT_EQ(Decode("WRENFLDBIN x\nG\nWRENFLDBIN 1\n").errors, "x already exists; -f (--force) replaces it.\n");
  EXPECT_TRUE(fs::is_symlink(work("x")));
  EXPECT_EQ(Decode("WRENFLDBIN x\nG\nWRENFLDBIN 1\n", Existing::kReplace).console,
            "Output: x\n1 bytes were written.\n");
  // The three checks belong together: the target keeps its text, x is no longer a link, and the
  // decoded byte is in x. Writing through the link would fail the first two.
  EXPECT_EQ(ReadFile(dir_ / "target.txt"), "keep me");
  EXPECT_FALSE(fs::is_symlink(work("x")));
  EXPECT_EQ(ReadFile(work("x")), "G");
}

TEST_F(DecodeDir, FailedWriteLeavesTheOldFileAndNoTemporary) {
  WriteFile(work("doc.txt"), "old");
  std::string block = "WRENFLDBIN doc.txt\n";
  // 2000 lines of 35 bytes make the 70000 the trailer gives. The block is whole, so the failure
  // can come from nothing but the hook.
  for (int i = 0; i < 2000; ++i) block += std::string(35, 'G') + "\n";
  WriteFile(work("in.txt"), block + "WRENFLDBIN 70000\n");
  // The hook answers true for writes alone, so opening and reading the input still work. It is set
  // after both files are prepared.
  files::SetFaultHook([](files::Operation op) { return op == files::Operation::kWrite; });
  CapturedConsole console, errors;
  EXPECT_THROW(DecodeFile("in.txt", Existing::kReplace, console, errors), RuntimeError);
  // The hook stays set until it is cleared here. EXPECT_THROW catches whatever is thrown and lets
  // the test go on, so this line is reached even when the expectation fails.
  files::SetFaultHook(nullptr);
  EXPECT_EQ(ReadFile(work("doc.txt")), "old");
  // A temporary file left by the broken-off write would appear as a third name.
  EXPECT_EQ(inside(), "doc.txt in.txt");
}

TEST_F(DecodeDir, UnusableInputOrOutputIsARuntimeError) {
  fs::create_directory(work("folder"));
  // The block itself is valid, but its name belongs to a directory, so the trouble lies with the
  // output and not with the input.
  WriteFile(work("dirblock.txt"), "WRENFLDBIN folder\nG\nWRENFLDBIN 1\n");
  struct Case {
    const char* input;
    int error;
  };
  // The rows cover an input that does not exist, an input that is a directory, and an output name
  // taken by a directory. The last one fails although kReplace is passed.
  const Case cases[] = {
      {"missing.txt", files::kFileNotFound}, {"folder", files::kAccessDenied}, {"dirblock.txt", files::kAccessDenied}};
  for (const Case& c : cases) {
    CapturedConsole console, errors;
    // A try block stands here instead of EXPECT_THROW because the number inside the error is
    // checked too.
    try {
      DecodeFile(c.input, Existing::kReplace, console, errors);
      // Reached when DecodeFile returns normally; without it a missing error would let the row
      // pass unnoticed.
      ADD_FAILURE() << c.input << ": no error";
    } catch (const RuntimeError& error) {
      EXPECT_EQ(error.number(), c.error) << c.input;
    }
  }
  // There is no in.txt because this test does not go through Decode. The folder is still there and
  // nothing was added.
  EXPECT_EQ(inside(), "dirblock.txt folder");
}

TEST_F(DecodeDir, UnreadableInputIsARuntimeError) {
  WriteFile(work("locked.txt"), "WRENFLDBIN x\nG\nWRENFLDBIN 1\n");
  // A named local, so that it lives through the DecodeFile call below; an unnamed temporary would
  // be destroyed at the end of this statement.
  testing::DeniedAccess denied(work("locked.txt"), testing::Denial::kUnreadable);
  CapturedConsole console, errors;
  EXPECT_THROW(DecodeFile("locked.txt", Existing::kKeep, console, errors), RuntimeError);
  // The block is valid and names x, so the absence of x shows that the failure came before any
  // output was made.
  EXPECT_EQ(inside(), "locked.txt");
}

// Needs no directory: with no arguments there is no name to decode, and the run ends after the
// usage line.
TEST(RunDecoder, BannerAndUsage) {
  CapturedConsole console, errors;
  RunDecoder({}, console, errors);
  EXPECT_EQ(console.text(), "\nWrenfold decryptor. Version 1.58, 1994\n\nUsage: WRFDEC <filename.ext>\n");
}

}  // namespace
}  // namespace wrf
