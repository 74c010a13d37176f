// Which lines and byte ranges of a message are encoded blocks.
#include "encoding/block_lines.h"

#include <gtest/gtest.h>

#include "testing/temp_dir.h"

namespace wrf {
namespace {

using wrf::testing::TempDir;
using wrf::testing::WriteFile;

// A mark line counts as inside whether it opens or closes a block; the last header has no trailer,
// so "cut short" stays inside.
TEST(BlockLines, FromTheHeaderToItsTrailer) {
  const std::vector<std::pair<std::string, bool>> lines = {
      {"Hello", false},        {"WRENFLDBIN a.txt", true}, {"wrf-bin x", true},       {"---", true},
      {"WRENFLDBIN 12", true}, {"after", false},           {"> WRENFLDBIN b", false}, {"WRENFLDBIN c.txt", true},
      {"cut short", true},
  };
  // One object takes all the lines in order, since each mark flips the state that the next answers
  // rest on.
  BlockLines blocks;
  for (const auto& [line, inside] : lines) EXPECT_EQ(blocks.Inside(line), inside) << line;
}

TEST(FindBlockRanges, RangesCoverWholeLinesWithTheirEnds) {
  struct Case {
    const char* name;
    std::string text;
    std::vector<std::pair<std::uint64_t, std::uint64_t>> ranges;
  };
  const std::vector<Case> cases = {
      {"none", "Hello\r\nthere\r\n", {}},
      {"one block, CR LF", "Hi\r\nWRENFLDBIN a\r\nG\r\nWRENFLDBIN 1\r\nBye\r\n", {{4, 35}}},
      {"LF, trailer last without its end", "WRENFLDBIN a\nG\nWRENFLDBIN 1", {{0, kToTheEnd}}},
      {"header without trailer", "x\nWRENFLDBIN a\nGG\n", {{2, kToTheEnd}}},
      // A trailer on the last line reaches to the end of the file.
      {"two blocks", "WRENFLDBIN a\nWRENFLDBIN 0\nmid\nWRENFLDBIN b\nWRENFLDBIN 0\n", {{0, 26}, {30, kToTheEnd}}},
      {"a long line before", std::string(1000, 'x') + "\nWRENFLDBIN a\nWRENFLDBIN 0\nz\n", {{1001, 1027}}},
  };
  TempDir dir;
  for (const Case& c : cases) {
    WriteFile(dir / "m.txt", c.text);
    std::vector<ByteRange> ranges;
    ASSERT_EQ(FindBlockRanges("m.txt", ranges), files::kOk) << c.name;
    // ByteRange has no equality operator, so the ranges are compared as pairs.
    std::vector<std::pair<std::uint64_t, std::uint64_t>> found;
    for (const ByteRange& r : ranges) found.emplace_back(r.begin, r.end);
    EXPECT_EQ(found, c.ranges) << c.name;
  }
  std::vector<ByteRange> ranges;
  // The error from opening comes back before any line is read.
  EXPECT_EQ(FindBlockRanges("missing.txt", ranges), files::kFileNotFound);
}

}  // namespace
}  // namespace wrf
