// The decoder's line reader: the text reader's lines for a block, at every line end and every cut.
#include "encoding/block_line_reader.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/files.h"
#include "testing/temp_dir.h"

namespace wrf {
namespace {

using wrf::testing::TempDir;
using wrf::testing::WriteFile;
using Lines = std::vector<std::string>;

// Each view is copied into a string at once, since the next call to Next may move the buffer under
// it. The line number is compared after the copy, when the size of `lines` equals the 1-based
// count.
Lines ReadAll(const std::string& name) {
  BlockLineReader reader;
  EXPECT_EQ(reader.Open(name), files::kOk);
  Lines lines;
  std::string_view line;
  while (reader.Next(line)) {
    lines.emplace_back(line);
    EXPECT_EQ(reader.lineNumber(), lines.size()) << name;
  }
  // Next answers false both at the end of the text and after a read error, so only this check
  // tells a full read from a broken one.
  EXPECT_EQ(reader.error(), files::kOk) << name;
  return lines;
}

// The same lines through the text reader, as the decoder once read them.
Lines ReadAllPlainly(const std::string& name) {
  files::TextReader reader;
  EXPECT_EQ(reader.Open(name), files::kOk);
  // With line feeds as the only ends, a lone CR stays in the line, as it does in the block reader.
  reader.SetEnds(files::TextReader::Ends::kLineFeed);
  Lines lines;
  std::string line;
  while (reader.ReadLine(line)) {
    // One CR already went with the line feed; this takes the second, so CR CR LF ends a line as CR
    // LF does.
    if (!line.empty() && line.back() == '\r') line.pop_back();
    lines.push_back(line);
  }
  return lines;
}

TEST(BlockLineReader, LineEndsCutsAndTheEndOfTheText) {
  struct Case {
    const char* name;
    std::string text;
    Lines lines;
  };
  const std::string long255(255, 'q');
  // The order of trimming decides the odd cases. Three CRs before a line feed lose one as part of
  // the line end and one more after the cut, leaving "ab" and a CR. With 254 letters, a CR and
  // "xyz", the cut to 255 bytes comes first, and the CR now at the end is then dropped.
  const std::vector<Case> cases = {
      {"LF", "ab\ncd\n", {"ab", "cd"}},
      {"CR LF", "ab\r\ncd\r\n", {"ab", "cd"}},
      {"CR CR LF", "ab\r\r\ncd\r\r\n", {"ab", "cd"}},
      {"three CRs keep one", "ab\r\r\r\n", {"ab\r"}},
      {"a lone CR is a byte", "a\rb\n", {"a\rb"}},
      {"a line of a lone CR", "\r\r\n\r\n", {"", ""}},
      {"empty lines", "\n\n\r\n", {"", "", ""}},
      {"no end on the last line", "ab\ncd", {"ab", "cd"}},
      {"a CR before the end of the file", "ab\ncd\r", {"ab", "cd"}},
      {"two CRs before the end of the file", "cd\r\r", {"cd\r"}},
      {"Ctrl-Z inside a line",
       "ab\ncd\x1a"
       "ef\ngh\n",
       {"ab", "cd"}},
      {"Ctrl-Z after a line end", "ab\r\n\x1a\r\ncd\r\n", {"ab"}},
      {"Ctrl-Z after a CR", "ab\r\x1a\n", {"ab"}},
      {"empty text", "", {}},
      {"only a Ctrl-Z", "\x1a", {}},
      {"255 bytes and CR LF", long255 + "\r\n", {long255}},
      {"256 bytes: the rest is skipped", long255 + "xyz\r\nab\n", {long255, "ab"}},
      {"a CR as byte 255 goes with the cut", std::string(254, 'q') + "\rxyz\n", {std::string(254, 'q')}},
      {"a CR as byte 256 is skipped", long255 + "\r\r\n", {long255}},
  };
  TempDir dir;
  for (const Case& c : cases) {
    WriteFile(dir / "in.txt", c.text);
    EXPECT_EQ(ReadAll(dir / "in.txt"), c.lines) << c.name;
    EXPECT_EQ(ReadAllPlainly(dir / "in.txt"), c.lines) << c.name << " (text reader)";
  }
}

// Lines longer than a read, and line ends, CRs and Ctrl-Zs on either side of
// where one read stops and the next begins.
TEST(BlockLineReader, LinesAcrossReadsAsTheTextReaderGivesThem) {
  // Must equal the reader's own read size, or the cases below no longer fall on the border between
  // two reads.
  constexpr std::size_t kRead = 256 * 1024;
  struct Case {
    const char* name;
    std::string text;
  };
  std::string filler;
  // The filler comes to 262046 bytes, 98 short of a read. A shift of 98 therefore fills the first
  // read exactly, and the line end opens the second.
  for (std::size_t i = 0; filler.size() < kRead - 100; ++i) filler += "line " + std::to_string(i) + "\r\n";
  std::vector<Case> cases = {
      {"a line of 300 KB", "ab\n" + std::string(300 * 1024, 'z') + "\r\ncd\n"},
      {"a line of 600 KB with CRs", "ab\n" + std::string(600 * 1024, '\r') + "\ncd\n"},
      {"a line of 300 KB at the end", "ab\n" + std::string(300 * 1024, 'z') + "\r"},
      {"a Ctrl-Z inside a long line", "ab\n" + std::string(kRead, 'z') + "\x1a\ncd\n"},
  };
  for (std::size_t shift = 0; shift < 200; shift += 7) {
    std::string head = filler + std::string(shift, 'x');
    cases.push_back({"CR LF near a read's end", head + "\r\nafter\r\n"});
    cases.push_back({"CR CR LF near a read's end", head + "\r\r\nafter\n"});
    // The literal is split after the Ctrl-Z because the "a" of "after" would otherwise count as
    // another digit of the hex escape.
    cases.push_back({"Ctrl-Z near a read's end", head + "\r\n\x1a"
                                                        "after\n"});
    // The long line starts 98 bytes before the border, so those bytes move to the front of the
    // buffer and the search goes on behind them.
    cases.push_back({"a long line over a read's end", head + std::string(400, 'y') + "\r\r\nafter\n"});
  }
  TempDir dir;
  for (const Case& c : cases) {
    WriteFile(dir / "in.txt", c.text);
    // Case names repeat for each shift, so the size of the text shows which one failed.
    EXPECT_EQ(ReadAll(dir / "in.txt"), ReadAllPlainly(dir / "in.txt")) << c.name << ", " << c.text.size() << " bytes";
  }
}

TEST(BlockLineReader, ABlockCutAtEveryByteReadsAsTheTextReaderReadsIt) {
  std::string block = "Hello\r\n\r\nWRENFLDBIN doc.txt\r\n";
  for (int line = 0; line < 4; ++line) block += std::string(30, 'G') + "41" + "0D0A\r\n";
  block +=
      "G\r\r\nG\n"
      "WRENFLDBIN 142\r\n-- \r\n";
  TempDir dir;
  // The bound is inclusive, so both the empty text and the whole block are read. A cut after 6
  // bytes leaves "Hello" and a CR without its line feed, which must still read as "Hello".
  for (std::size_t cut = 0; cut <= block.size(); ++cut) {
    WriteFile(dir / "in.txt", block.substr(0, cut));
    EXPECT_EQ(ReadAll(dir / "in.txt"), ReadAllPlainly(dir / "in.txt")) << "cut after " << cut << " bytes";
  }
}

TEST(BlockLineReader, OpenAndReadErrors) {
  TempDir dir;
  BlockLineReader reader;
  EXPECT_EQ(reader.Open(dir / "missing.txt"), files::kFileNotFound);
  std::string_view line;
  EXPECT_FALSE(reader.Next(line));
  // Reading process memory at offset 0 fails: nothing is mapped there.
  EXPECT_EQ(reader.Open("/proc/self/mem"), files::kOk);
  // The same reader is used again after its failed Open, so this also relies on Open resetting the
  // state.
  EXPECT_FALSE(reader.Next(line));
  EXPECT_EQ(reader.error(), files::kDiskReadError);
}

}  // namespace
}  // namespace wrf
