// The built wrfdec run in a temporary directory, alone and after wrfenc: every byte value comes back.
#include <gtest/gtest.h>

#include <filesystem>

#include "testing/program_runner.h"
#include "testing/temp_dir.h"

namespace wrf {
namespace {

using wrf::testing::BuiltProgram;
using wrf::testing::ListNames;
using wrf::testing::ProgramResult;
using wrf::testing::ReadFile;
using wrf::testing::RunIn;
using wrf::testing::TempDir;
using wrf::testing::WriteFile;
using Lines = std::vector<std::string>;

// Feeds the built decoder mail files, encoded by wrfenc or written by hand, and checks the file it
// makes, what it prints and its exit status. A handwritten block has a header line with a file
// name, data lines, and a trailer line with the byte count. Tests that only need the program's
// joined output call RunIn, while those that check the reason for a refusal go through RunSplit,
// which keeps standard error apart. Most tests also list the directory, so an unexpected file
// fails them.
const std::string kBanner = "Wrenfold decryptor. Version 1.58, 1994";

// The second round meets the line breaks elsewhere: a full data line holds 35 bytes and 256 = 7 *
// 35 + 11, so each value moves 11 places along its line. The counter is an int because a char
// could not reach 256.
std::string EveryByteTwice() {
  std::string bytes;
  for (int round = 0; round < 2; ++round)
    for (int b = 0; b < 256; ++b) bytes.push_back(static_cast<char>(b));
  return bytes;
}

TEST(WrfdecProgram, UsageWithoutParameter) {
  TempDir dir;
  auto result = RunIn(dir.path(), "wrfdec");
  EXPECT_EQ(result.exitCode, 0);
  EXPECT_EQ(result.Lines(), (Lines{"", kBanner, "", "Usage: WRFDEC <filename.ext>"}));
}

TEST(WrfdecProgram, EveryByteValueRoundTripsThroughWrfenc) {
  TempDir source;
  WriteFile(source / "All.Bin", EveryByteTwice());
  auto encoded = RunIn(source.path(), "wrfenc", {source / "All.Bin"});
  ASSERT_EQ(encoded.exitCode, 0);
  // The decoder gets a directory of its own, so an All.Bin found there can only have come from
  // decoding.
  TempDir target;
  // Mail text before the block and a signature after it must both be passed over.
  WriteFile(target / "mail.txt", "From a friend\r\n\r\n" + ReadFile(source / "All.WFD") + "-- \r\nsig\r\n");
  auto decoded = RunIn(target.path(), "wrfdec", {"mail.txt", "ignored"});
  EXPECT_EQ(decoded.exitCode, 0);
  EXPECT_EQ(decoded.Lines(), (Lines{"", kBanner, "", "Output: All.Bin", "512 bytes were written."}));
  EXPECT_EQ(ReadFile(target / "All.Bin"), EveryByteTwice());
  EXPECT_EQ(ListNames(target.path()), "All.Bin mail.txt");
}

TEST(WrfdecProgram, StrangersHeaderStaysInTheCurrentDirectory) {
  TempDir dir;
  // Only the last part of the header's path is used, so "../../etc/Evil.Txt" becomes Evil.Txt
  // here. The lone "G" decodes to one byte, as the trailer says.
  WriteFile(dir / "mail.txt", "WRENFLDBIN ../../etc/Evil.Txt\r\nG\r\nWRENFLDBIN 1\r\n");
  auto result = RunIn(dir.path(), "wrfdec", {"mail.txt"});
  EXPECT_EQ(result.Lines(), (Lines{"", kBanner, "", "Output: Evil.Txt", "1 bytes were written."}));
  EXPECT_EQ(ListNames(dir.path()), "Evil.Txt mail.txt");
}

TEST(WrfdecProgram, EightBitControlsInAHeaderNameAreShownAsStandIns) {
  TempDir dir;
  // The literal is split because "2" is a hex digit and would otherwise be read as part of the
  // \x9b escape.
  WriteFile(dir / "mail.txt",
            "WRENFLDBIN a\x9b"
            "2Jb\x9c.txt\r\nG\r\nWRENFLDBIN 1\r\n");
  auto result = RunIn(dir.path(), "wrfdec", {"mail.txt"});
  // "M-" stands for the high bit and "^" for a control code: 0x9b is 0x80 + 0x1b, shown as "M-^[",
  // and 0x9c becomes "M-^\" in the same way.
  EXPECT_EQ(result.Lines(), (Lines{"", kBanner, "", "Output: aM-^[2JbM-^\\.txt", "1 bytes were written."}));
  EXPECT_EQ(result.output.find('\x9b'), std::string::npos) << "no 8-bit CSI reaches the terminal";
}

// NUL is the null device only while no file of that name is there; either
// way nothing outside the current directory changes.
TEST(WrfdecProgram, NulHeaderWritesNothingOutsideTheDirectory) {
  TempDir dir;
  WriteFile(dir / "mail.txt", "WRENFLDBIN NUL.bin\r\nG\r\nWRENFLDBIN 1\r\n");
  auto discarded = RunIn(dir.path(), "wrfdec", {"mail.txt"});
  EXPECT_EQ(discarded.exitCode, 0) << discarded.output;
  EXPECT_EQ(ListNames(dir.path()), "mail.txt") << "the block went to the null device";
  EXPECT_TRUE(std::filesystem::is_character_file("/dev/null")) << "and the device is still a device";
  // The lower-case file matches the header's NUL.bin, so the name now means this file and not the
  // device. As it exists, the run needs -f, and its size going from three bytes to one shows that
  // it was replaced.
  WriteFile(dir / "nul.bin", "old");
  auto real = RunIn(dir.path(), "wrfdec", {"-f", "mail.txt"});
  EXPECT_EQ(real.exitCode, 0) << real.output;
  EXPECT_EQ(ReadFile(dir / "nul.bin").size(), 1u) << "a real file of that name is that file";
  EXPECT_EQ(ListNames(dir.path()), "mail.txt nul.bin");
}

TEST(WrfdecProgram, NotEncodedAndRuntimeErrors) {
  TempDir dir;
  WriteFile(dir / "plain.txt", "just text\r\n");
  // `last` is only the start of the final line, because a runtime error goes on after "at " with
  // text that is not compared.
  struct Case {
    const char* input;
    std::string last;
    int exitCode;
  };
  const Case cases[] = {
      {"plain.txt", "wrfdec: Not a Wrenfold encoded file.", 1},
      {"missing.txt", "Runtime error 2 at ", 2},
      {".", "Runtime error 5 at ", 5},
  };
  for (const Case& c : cases) {
    auto result = RunIn(dir.path(), "wrfdec", {c.input});
    Lines lines = result.Lines();
    // Both the slice of three lines and lines[3] below rely on there being exactly four.
    ASSERT_EQ(lines.size(), 4u) << c.input << "\n" << result.output;
    EXPECT_EQ(Lines(lines.begin(), lines.begin() + 3), (Lines{"", kBanner, ""})) << c.input;
    EXPECT_TRUE(lines[3].starts_with(c.last)) << c.input << ": " << lines[3];
    EXPECT_EQ(result.exitCode, c.exitCode) << c.input;
  }
  EXPECT_EQ(ListNames(dir.path()), "plain.txt");
}

// What a run printed on standard output and on standard error, apart.
struct SplitRun {
  int exitCode;
  Lines output;
  std::string errors;
};

// The shell gets the program as $0 and its arguments as "$@", so they need no quoting of their
// own. With exec the program takes the shell's place and its exit status comes back directly.
// Standard error goes to a file in a second temporary directory, where it cannot show up in a
// listing of `directory`.
SplitRun RunSplit(const std::string& directory, const std::vector<std::string>& arguments) {
  TempDir aside;
  std::string command = "exec \"$0\" \"$@\" 2>" + (aside / "stderr");
  std::vector<std::string> shell = {"-c", command, BuiltProgram("wrfdec")};
  shell.insert(shell.end(), arguments.begin(), arguments.end());
  ProgramResult result = RunIn(directory, "/bin/sh", shell);
  return {result.exitCode, result.Lines(), ReadFile(aside / "stderr")};
}

// A block from a stranger is written only whole, only under a new name
// (unless -f), and never over the input or a file of several names.
TEST(WrfdecProgram, WhatIsRefusedSaysWhyAndWritesNothing) {
  // "41a20" decodes to the three bytes "Aa ": 41 and 20 are hex pairs for "A" and a space, while
  // the lower-case "a" stands for itself.
  const std::string good = "Hello\r\nWRENFLDBIN doc.txt\r\n41a20\r\nWRENFLDBIN 3\r\n";
  // A full data line, so in the case that uses it the missing trailer is the only thing wrong.
  const std::string g35(35, 'G');
  // An empty string means "no file" in both `docTxt` and `after`, so a doc.txt of zero length
  // cannot be expressed here.
  struct Case {
    const char* name;
    std::string mail;
    std::vector<std::string> arguments;
    std::string docTxt;  // doc.txt before the run; empty for none
    int exitCode;
    std::string errors;
    std::string after;  // what doc.txt holds after it; empty for no file
  };
  // The force switch lifts only the refusal to replace an existing file; a block whose size does
  // not match its trailer is refused with it as well, and the old content stays.
  const Case cases[] = {
      {"a new file", good, {"mail.txt"}, "", 0, "", "Aa "},
      {"an existing file stays",
       good,
       {"mail.txt"},
       "mine",
       1,
       "wrfdec: doc.txt already exists; -f (--force) replaces it.\n",
       "mine"},
      {"-f replaces it", good, {"-f", "mail.txt"}, "mine", 0, "", "Aa "},
      {"--force after the name", good, {"mail.txt", "--force"}, "mine", 0, "", "Aa "},
      {"the size does not match",
       "WRENFLDBIN doc.txt\r\nG\r\nWRENFLDBIN 50008\r\n",
       {"mail.txt"},
       "",
       1,
       "wrfdec: the trailer says 50008 bytes, the block holds 1.\nwrfdec: doc.txt was not written.\n",
       ""},
      {"damaged, with -f",
       "WRENFLDBIN doc.txt\r\nG\r\nWRENFLDBIN 2\r\n",
       {"-f", "mail.txt"},
       "mine",
       1,
       "wrfdec: the trailer says 2 bytes, the block holds 1.\nwrfdec: doc.txt was not written.\n",
       "mine"},
      {"no trailer",
       "WRENFLDBIN doc.txt\r\n" + g35 + "\r\n",
       {"mail.txt"},
       "",
       1,
       "wrfdec: the block is cut short: it has no trailer line.\nwrfdec: doc.txt was not written.\n",
       ""},
      {"a line of the block lost",
       "WRENFLDBIN doc.txt\r\nGG\r\nG\r\nWRENFLDBIN 3\r\n",
       {"mail.txt"},
       "",
       1,
       "wrfdec: the block is damaged at line 2: 2 bytes where a data line holds 35.\nwrfdec: doc.txt was not "
       "written.\n",
       ""},
      {"a hidden name",
       "WRENFLDBIN .profile\r\nG\r\nWRENFLDBIN 1\r\n",
       {"mail.txt"},
       "",
       1,
       "wrfdec: the block's name \".profile\" is refused: it is a hidden name.\n",
       ""},
      {"a CR inside the name",
       "WRENFLDBIN doc\rtxt\r\nG\r\nWRENFLDBIN 1\r\n",
       {"mail.txt"},
       "",
       1,
       "wrfdec: the block's name \"doc^Mtxt\" is refused: it holds a control character.\n",
       ""},
  };
  for (const Case& c : cases) {
    TempDir dir;
    WriteFile(dir / "mail.txt", c.mail);
    if (!c.docTxt.empty()) WriteFile(dir / "doc.txt", c.docTxt);
    SplitRun run = RunSplit(dir.path(), c.arguments);
    EXPECT_EQ(run.exitCode, c.exitCode) << c.name;
    EXPECT_EQ(run.errors, c.errors) << c.name;
    // The min keeps the slice within bounds when a run prints fewer than three lines, so that
    // shows up as a failed comparison.
    EXPECT_EQ(Lines(run.output.begin(), run.output.begin() + std::min<std::size_t>(3, run.output.size())),
              (Lines{"", kBanner, ""}))
        << c.name;
    // Comparing the whole listing also catches a partly written file left under another name.
    EXPECT_EQ(ListNames(dir.path()), c.after.empty() ? "mail.txt" : "doc.txt mail.txt") << c.name;
    if (!c.after.empty()) {
      EXPECT_EQ(ReadFile(dir / "doc.txt"), c.after) << c.name;
    }
  }
}

TEST(WrfdecProgram, NeverItsOwnInputNorAHardLinkedFileEvenWithForce) {
  TempDir dir, other;
  // The header names the very file being decoded, so writing the result would destroy its source.
  const std::string own = "WRENFLDBIN X.WFD\r\nG\r\nWRENFLDBIN 1\r\n";
  WriteFile(dir / "X.WFD", own);
  WriteFile(other / "shared.bin", "two names");
  // Both names now share one file, so writing through linked.bin would also change shared.bin in
  // the other directory.
  std::filesystem::create_hard_link(other / "shared.bin", dir / "linked.bin");
  WriteFile(dir / "link.txt", "WRENFLDBIN linked.bin\r\nG\r\nWRENFLDBIN 1\r\n");
  SplitRun input = RunSplit(dir.path(), {"--force", "X.WFD"});
  EXPECT_EQ(input.exitCode, 1);
  EXPECT_EQ(input.errors, "wrfdec: X.WFD is the input file; it is never replaced.\n");
  EXPECT_EQ(ReadFile(dir / "X.WFD"), own);
  SplitRun linked = RunSplit(dir.path(), {"-f", "link.txt"});
  EXPECT_EQ(linked.exitCode, 1);
  EXPECT_EQ(linked.errors, "wrfdec: linked.bin has other hard links; it is never replaced.\n");
  EXPECT_EQ(ReadFile(other / "shared.bin"), "two names");
  // A count of 2 shows that linked.bin is still the same file; replacing it with a new one would
  // have left shared.bin with a single name and its text unchanged.
  EXPECT_EQ(std::filesystem::hard_link_count(other / "shared.bin"), 2u);
}

}  // namespace
}  // namespace wrf
