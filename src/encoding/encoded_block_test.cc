// Byte encoding, data-line decoding and the line layout of a written block.
#include "encoding/encoded_block.h"

#include <gtest/gtest.h>

#include <random>

#include "encoding/data_line.h"
#include "testing/temp_dir.h"

namespace wrf {
namespace {

using wrf::testing::ReadFile;
using wrf::testing::TempDir;
using wrf::testing::WriteFile;

// The table takes both sides of each border between literals and pairs, such as 2Fh as "/" and 30h
// as "30". ABh also shows that the high digit comes first.
TEST(EncodeByte, LiteralsAndPairsAtEveryRangeEdge) {
  struct Case {
    unsigned char byte;
    const char* text;
  };
  const Case cases[] = {
      {0x00, "00"}, {0x0D, "0D"}, {0x20, "20"}, {0x21, "!"},  {0x2F, "/"},  {0x30, "30"},
      {0x39, "39"}, {0x3A, ":"},  {0x40, "@"},  {0x41, "41"}, {0x46, "46"}, {0x47, "G"},
      {0x61, "a"},  {0x7D, "}"},  {0x7E, "7E"}, {0x7F, "7F"}, {0xAB, "AB"}, {0xFF, "FF"},
  };
  for (const Case& c : cases) EXPECT_EQ(EncodeByte(c.byte), c.text) << "byte " << int(c.byte);
}

// All 256 forms are joined without separators and decoded in one call, so the test also proves
// that the decoder can tell where one form ends and the next begins.
TEST(EncodeByte, NoFormHoldsABlankAndEveryByteDecodesBack) {
  std::string encoded;
  for (int b = 0; b < 256; ++b) {
    std::string_view form = EncodeByte(static_cast<unsigned char>(b));
    EXPECT_EQ(form.find(' '), std::string_view::npos) << "byte " << b;
    encoded += form;
  }
  std::string decoded;
  DecodeDataLine(encoded, decoded);
  // An ASSERT, because the loop below indexes decoded up to 255 and must not run on a shorter
  // string.
  ASSERT_EQ(decoded.size(), 256u);
  // The cast is needed where char is signed: bytes from 80h up would otherwise compare as negative
  // numbers.
  for (int b = 0; b < 256; ++b) EXPECT_EQ(static_cast<unsigned char>(decoded[b]), b) << "byte " << b;
}

// The block of `content`, read through chunks of `chunk` bytes.
std::string BlockOf(const std::string& content, std::size_t chunk) {
  // Uses fixed names in the current directory, so each call overwrites the files of the one
  // before.
  WriteFile("in.bin", content);
  files::ByteFile in;
  EXPECT_EQ(in.Open("in.bin", files::ByteFile::Mode::kRead), files::kOk);
  files::TextWriter out;
  EXPECT_EQ(out.Create("out.txt"), files::kOk);
  EXPECT_EQ(WriteEncodedBlock(in, "In.Bin", chunk, out), BlockResult::kOk);
  // The file is closed before it is read back, so that the whole text has reached it.
  EXPECT_EQ(out.Close(), files::kOk);
  return ReadFile("out.txt");
}

TEST(TrailerSize, DecimalSizesOnly) {
  struct Case {
    std::string line;
    std::optional<std::uint64_t> size;
  };
  // UINT64_MAX is the largest size accepted and 10^20 lies past it. A single 0 is a size, while
  // 007 is not, and a blank after the digits spoils the line.
  const std::vector<Case> cases = {
      {"WRENFLDBIN 0", 0},
      {"WRENFLDBIN 50000", 50000},
      {"WRENFLDBIN 18446744073709551615", UINT64_MAX},
      {"WRENFLDBIN 100000000000000000000", std::nullopt},
      {"WRENFLDBIN -5", std::nullopt},
      {"WRENFLDBIN 007", std::nullopt},
      {"WRENFLDBIN 12 ", std::nullopt},
      {"WRENFLDBIN ", std::nullopt},
      {"WRENFLDBIN doc.txt", std::nullopt},
      {"wrenfldbin 5", std::nullopt},
  };
  for (const Case& c : cases) EXPECT_EQ(TrailerSize(c.line), c.size) << c.line;
}

TEST(WriteEncodedBlock, LineEndsFollowTheByteCount) {
  TempDir dir;
  struct Case {
    const char* name;
    std::string content;
    std::string block;
  };
  // Lines are counted in bytes of the file, not in characters: 35 bytes of FFh make a line of 70
  // characters. In the 36-byte row the last byte is a line feed, which becomes 0A on a line of its
  // own.
  const std::vector<Case> cases = {
      {"empty file", "", "WRENFLDBIN In.Bin\r\nWRENFLDBIN 0\r\n"},
      {"one byte", "A", "WRENFLDBIN In.Bin\r\n41\r\nWRENFLDBIN 1\r\n"},
      {"35 bytes, one line", std::string(35, 'x'),
       "WRENFLDBIN In.Bin\r\n" + std::string(35, 'x') + "\r\nWRENFLDBIN 35\r\n"},
      {"36 bytes, two lines", std::string(35, 'x') + "\n",
       "WRENFLDBIN In.Bin\r\n" + std::string(35, 'x') + "\r\n0A\r\nWRENFLDBIN 36\r\n"},
      {"70 bytes, two full lines", std::string(70, '\xff'),
       "WRENFLDBIN In.Bin\r\n" + std::string(70, 'F') + "\r\n" + std::string(70, 'F') + "\r\nWRENFLDBIN 70\r\n"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(BlockOf(c.content, 10240), c.block) << c.name;
    // With one-byte chunks the open line has to survive from one Write call to the next, which the
    // large chunk above does not exercise for these short contents.
    EXPECT_EQ(BlockOf(c.content, 1), c.block) << c.name << " (one-byte chunks)";
  }
}

TEST(WriteEncodedBlock, EveryChunkSizeGivesTheSameBlock) {
  TempDir dir;
  // The fixed seed gives the same bytes on each run, so a failure can be repeated.
  std::mt19937 random(35);
  std::string content(10000, '\0');
  for (char& c : content) c = static_cast<char>(random());
  const std::string whole = BlockOf(content, content.size() + 1);
  // Sizes just off 35 and 70 make chunks begin at shifting places within a line. 4096 is 117 full
  // lines and one byte, so it combines many line ends in one call with a remainder.
  for (std::size_t chunk : {1u, 2u, 34u, 35u, 36u, 69u, 71u, 4096u}) EXPECT_EQ(BlockOf(content, chunk), whole) << chunk;
  // And the block holds the bytes: 35 to a line, decoded back.
  std::string decoded;
  std::size_t lines = 0;
  // Skips the header line; the loop then takes one line at a time and stops at the trailer, whose
  // mark is 11 characters long.
  std::size_t from = whole.find("\r\n") + 2;
  for (std::size_t end;
       (end = whole.find("\r\n", from)) != std::string::npos && whole.compare(from, 11, "WRENFLDBIN ") != 0;
       from = end + 2, ++lines) {
    std::size_t before = decoded.size();
    DecodeDataLine(std::string_view(whole).substr(from, end - from), decoded);
    // DecodeDataLine appends, so the growth is what this line held. A line of other than 35 bytes
    // is accepted when it completes the content.
    EXPECT_TRUE(decoded.size() - before == 35 || decoded.size() == content.size()) << "line " << lines;
  }
  EXPECT_EQ(decoded, content);
  // Division rounded up: 10000 bytes are 285 full lines and 25 bytes more, so 286 lines.
  EXPECT_EQ(lines, (content.size() + 34) / 35);
}

TEST(WriteEncodedBlock, FailedWriteIsReported) {
  TempDir dir;
  WriteFile("in.bin", std::string(20000, 'q'));
  files::ByteFile in;
  ASSERT_EQ(in.Open("in.bin", files::ByteFile::Mode::kRead), files::kOk);
  files::TextWriter out;
  ASSERT_EQ(out.Create("out.txt"), files::kOk);
  // Set after the ASSERT lines, which may leave the test early and would otherwise leave the hook
  // in place. The hook is cleared again before the result is judged.
  files::SetFaultHook([](files::Operation op) { return op == files::Operation::kWrite; });
  BlockResult result = WriteEncodedBlock(in, "in.bin", 10240, out);
  files::SetFaultHook(nullptr);
  EXPECT_EQ(result, BlockResult::kWriteError);
}

TEST(WriteEncodedBlock, FailedReadIsReported) {
  TempDir dir;
  // Reading process memory at offset 0 fails: nothing is mapped there.
  files::ByteFile in;
  // Opening succeeds and the first read fails, so the error comes from the read loop in
  // WriteEncodedBlock.
  ASSERT_EQ(in.Open("/proc/self/mem", files::ByteFile::Mode::kRead), files::kOk);
  files::TextWriter out;
  ASSERT_EQ(out.Create("out.txt"), files::kOk);
  EXPECT_EQ(WriteEncodedBlock(in, "mem", 10240, out), BlockResult::kReadError);
}

}  // namespace
}  // namespace wrf
