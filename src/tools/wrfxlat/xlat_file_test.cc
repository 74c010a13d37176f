// The XLATCHAR block: what is written, saving it safely, loading it back, and loads of files that fight back.
#include "tools/wrfxlat/xlat_file.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "testing/file_faults.h"
#include "testing/temp_dir.h"

namespace wrf {
namespace {

using namespace std::string_literals;
using testing::FileExists;
using testing::ReadFile;
using testing::TempDir;
using testing::WriteFile;

// Checks the translation table's file form from both sides: the lines made from a table, the file
// a save leaves and the table a load gives back. Most tests build tables with a helper that sets a
// few entries over the identity table, then compare whole tables or whole files, so an unwanted
// change elsewhere fails too. Saves and loads use plain names while the checks look in the
// temporary directory, so each such test needs its directory object alive throughout.
const std::string kBegin = ";========= BEGIN OF WRENFLD XLAT DEFINITION =========";
const std::string kEnd = ";========== END OF WRENFLD XLAT DEFINITION ==========";

// Sets the pairs over a copy of the given table, the identity table by default. Values are cut to
// a byte, so they must be 0 to 255 to arrive unchanged.
XlatTable With(std::initializer_list<std::pair<int, int>> entries, XlatTable table = IdentityXlatTable()) {
  for (auto [code, value] : entries) table[static_cast<std::size_t>(code)] = static_cast<std::uint8_t>(value);
  return table;
}

TEST(XlatFile, DefinitionHoldsOnlyTheChangedEntriesInAscendingOrder) {
  struct Case {
    const char* name;
    XlatTable table;
    std::vector<std::string> lines;
  };
  // The entries are set out of order in the second case, but the lines must follow the codes. In
  // the third, 66 = 66 is no change and gets no line.
  const Case cases[] = {
      {"only 142 = 65", With({{142, 65}}), {kBegin, "XLATCHAR 142 65", kEnd}},
      {"the ends of the table, set in any order",
       With({{255, 0}, {0, 255}, {65, 66}}),
       {kBegin, "XLATCHAR 0 255", "XLATCHAR 65 66", "XLATCHAR 255 0", kEnd}},
      {"an entry set back to its own code is not written", With({{66, 66}, {67, 1}}), {kBegin, "XLATCHAR 67 1", kEnd}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(XlatDefinitionLines(c.table), c.lines) << c.name;
    EXPECT_TRUE(XlatTableChanged(c.table)) << c.name;
  }
  EXPECT_FALSE(XlatTableChanged(IdentityXlatTable()));
}

TEST(XlatFile, SaveWritesTheBlockWithCrLfInPlaceOfAnyOldFile) {
  TempDir dir;
  const std::string expected = kBegin + "\r\nXLATCHAR 142 65\r\n" + kEnd + "\r\n";
  ASSERT_EQ(SaveXlatDefinition("NEW.XLT", With({{142, 65}})), files::kOk);
  EXPECT_EQ(ReadFile(dir / "NEW.XLT"), expected);

  WriteFile(dir / "old.xlt", "a longer file\nwith LF line ends\nthat must go entirely\n");
  ASSERT_EQ(SaveXlatDefinition("old.xlt", With({{142, 65}})), files::kOk);
  EXPECT_EQ(ReadFile(dir / "old.xlt"), expected);
  // The exact list of names also shows that the old file kept its lower-case name.
  EXPECT_EQ(testing::ListNames(dir.path()), "NEW.XLT old.xlt") << "a temporary file was left behind";
}

TEST(XlatFile, SaveThatCannotBeMadeLeavesWhatWasThere) {
  TempDir dir;
  std::filesystem::create_directory(dir / "A.DIR");
  EXPECT_NE(SaveXlatDefinition("A.DIR", With({{1, 2}})), files::kOk);
  EXPECT_TRUE(std::filesystem::is_directory(dir / "A.DIR"));
  // The directory in the path does not exist, so there is nowhere to write the file.
  EXPECT_NE(SaveXlatDefinition("NO_SUCH/X.XLT", With({{1, 2}})), files::kOk);

  // Every way a file operation of the save can fail: the old file stays whole
  // unless the save says it succeeded, and then the new one is whole.
  const std::string old = "XLATCHAR 1 9\r\n";
  const std::string fresh = kBegin + "\r\nXLATCHAR 1 2\r\n" + kEnd + "\r\n";
  WriteFile(dir / "T.XLT", old);
  // A save without faults is counted first, over an existing file as in the rounds below; the
  // count sets which fault patterns are tried.
  const int operations = testing::CountFileOperations([] { SaveXlatDefinition("T.XLT", With({{1, 2}})); });
  ASSERT_GT(operations, 0);
  for (const auto& pattern : testing::FaultPatterns(operations)) {
    // Written anew each round, since a save that succeeded in the round before has replaced it.
    WriteFile(dir / "T.XLT", old);
    files::ErrorCode result;
    {
      // The fault lives only in this inner block, so the reads and checks after it run without it.
      auto fault = pattern.arm();
      result = SaveXlatDefinition("T.XLT", With({{1, 2}}));
    }
    // A pattern need not make the save fail, so the result decides which content is expected; a
    // mixture of both is wrong either way.
    EXPECT_EQ(ReadFile(dir / "T.XLT"), result == files::kOk ? fresh : old) << pattern.name;
    EXPECT_EQ(testing::ListNames(dir.path()), "A.DIR T.XLT") << pattern.name;
  }
}

TEST(XlatFile, LoadAppliesTheXlatCharLinesOverTheTable) {
  TempDir dir;
  struct Case {
    const char* name;
    std::string file;
    XlatTable expected;  // loaded over a table where 10 becomes 20
  };
  // Entry 10 differs from its own code, so a load that reset the table first would show.
  const XlatTable start = With({{10, 20}});
  // 322 is 256 + 66, so entry 65 gets 66. In the last but one case, a missing value, a leading
  // blank, a double blank or a tab keeps a line from setting anything.
  const Case cases[] = {
      {"the low 8 bits of the value", "XLATCHAR 65 322\r\n", With({{65, 66}}, start)},
      {"a block as it is saved, among other lines",
       "; my setup\r\nDEFAULTTAGFILE X.TAG\r\n" + kBegin + "\r\nXLATCHAR 142 65\r\nxlatchar 10 10\r\n" + kEnd + "\r\n",
       With({{142, 65}, {10, 10}}, start)},
      {"LF line ends and no last line end", "XLATCHAR 1 2\nXLATCHAR 3 4", With({{1, 2}, {3, 4}}, start)},
      {"the last line for an entry wins", "XLATCHAR 5 6\r\nXLATCHAR 5 7\r\n", With({{5, 7}}, start)},
      {"lines that set nothing", "XLATCHAR 65\r\n XLATCHAR 1 2\r\nXLATCHAR  1 2\r\nXLATCHAR\t1 2\r\n", start},
      {"an empty file", "", start},
  };
  for (const Case& c : cases) {
    WriteFile(dir / "IN.XLT", c.file);
    XlatTable table = start;
    // The file was written as IN.XLT, so this also checks that a name is found in another case.
    EXPECT_EQ(LoadXlatDefinition("in.xlt", table), files::kOk) << c.name;
    EXPECT_EQ(table, c.expected) << c.name;
  }
}

TEST(XlatFile, LoadThatFailsLeavesTheTable) {
  TempDir dir;
  std::filesystem::create_directory(dir / "A.DIR");
  const XlatTable start = With({{10, 20}});
  // One name that does not exist and one that is a directory.
  for (const char* name : {"MISSING.XLT", "A.DIR"}) {
    XlatTable table = start;
    EXPECT_NE(LoadXlatDefinition(name, table), files::kOk) << name;
    EXPECT_EQ(table, start) << name;
  }
}

TEST(XlatFile, HostileFilesLoadWithoutHarm) {
  TempDir dir;
  std::string binary;
  // 37 is odd, so byte * 37 runs through all 256 values in each round, and adding the round shifts
  // their order. Each round gives 255 bytes, as Ctrl-Z is left out.
  for (int round = 0; round < 64; ++round)
    for (int byte = 0; byte < 256; ++byte)
      if (char c = static_cast<char>((byte * 37 + round) & 0xFF); c != '\x1A') binary += c;  // Ctrl-Z ends a file
  std::string million;
  million.reserve(14'000'000);
  // All lines set entry 200, so the last one decides: 999,999 % 256 = 63.
  for (int line = 0; line < 1'000'000; ++line) million += "XLATCHAR 200 " + std::to_string(line % 256) + "\n";
  const std::string huge = std::string(300, '9');
  struct Case {
    const char* name;
    std::string file;
    XlatTable expected;
  };
  // Each file must load without an error, and a good line after a bad one must still count. In the
  // third case the code too reads as 0, so its second line sets entry 0 to 8.
  const Case cases[] = {
      {"binary bytes, then a line", binary + "\r\nXLATCHAR 33 34\r\n", With({{33, 34}})},
      {"a million lines", million, With({{200, 999'999 % 256}})},
      {"numbers far past 32 bits read as 0",
       "XLATCHAR 7 99999999999999999999\r\nXLATCHAR 99999999999999999999 8\r\nXLATCHAR 9 " + huge + "\r\n",
       With({{7, 0}, {0, 8}, {9, 0}})},
      {"a line far past 255 bytes", "XLATCHAR 11 12 " + std::string(100'000, 'x') + "\r\nXLATCHAR 13 14\r\n",
       With({{11, 12}, {13, 14}})},
      // A word holding a NUL is no number: entry 15 becomes 0, and entry 0 becomes 1.
      {"NUL bytes inside a line", "XLATCHAR 15 16\0\0\0\r\nXLATCHAR 17\0 1\r\n"s, With({{15, 0}, {0, 1}})},
  };
  for (const Case& c : cases) {
    WriteFile(dir / "H.XLT", c.file);
    XlatTable table = IdentityXlatTable();
    EXPECT_EQ(LoadXlatDefinition("H.XLT", table), files::kOk) << c.name;
    EXPECT_EQ(table, c.expected) << c.name;
  }
}

TEST(XlatFile, WhatIsSavedLoadsBackTheSame) {
  TempDir dir;
  XlatTable table = IdentityXlatTable();
  // Every third code from 0 to 255, 86 entries. 255 - code equals code for no whole number, so
  // each of them is a real change and gets a line.
  for (std::size_t code = 0; code < table.size(); code += 3) table[code] = static_cast<std::uint8_t>(255 - code);
  ASSERT_EQ(SaveXlatDefinition("ROUND.XLT", table), files::kOk);
  // Starts from the identity table because unchanged entries are not in the file and keep what the
  // table held before.
  XlatTable loaded = IdentityXlatTable();
  ASSERT_EQ(LoadXlatDefinition("ROUND.XLT", loaded), files::kOk);
  EXPECT_EQ(loaded, table);
}

}  // namespace
}  // namespace wrf
