// Byte encoding, data-line decoding and the line layout of a written block.
#include "encoding/encoded_block.h"

#include <gtest/gtest.h>

#include <random>

#include "testing/temp_dir.h"

namespace wrf {
namespace {

using wrf::testing::ReadFile;
using wrf::testing::TempDir;
using wrf::testing::WriteFile;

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

TEST(EncodeByte, NoFormHoldsABlankAndEveryByteDecodesBack) {
  std::string encoded;
  for (int b = 0; b < 256; ++b) {
    std::string_view form = EncodeByte(static_cast<unsigned char>(b));
    EXPECT_EQ(form.find(' '), std::string_view::npos) << "byte " << b;
    encoded += form;
  }
  std::string decoded;
  DecodeDataLine(encoded, decoded);
  ASSERT_EQ(decoded.size(), 256u);
  for (int b = 0; b < 256; ++b) EXPECT_EQ(static_cast<unsigned char>(decoded[b]), b) << "byte " << b;
}

TEST(DecodeDataLine, PairsLiteralsAndMalformedTails) {
  struct Case {
    const char* name;
    std::string line;
    std::string bytes;
  };
  const std::vector<Case> cases = {
      {"pairs and literals", "41a200D", std::string("Aa \r")},
      {"lower-case second digit", "4a", "J"},
      {"second character not hex", "4z!", std::string("\0!", 2)},
      {"lone digit at the end", "G4", "G"},
      {"lone capital at the end", "xyzF", "xyz"},
      {"trailing blanks are bytes", "G  ", "G  "},
      {"empty line", "", ""},
  };
  for (const Case& c : cases) {
    std::string out;
    DecodeDataLine(c.line, out);
    EXPECT_EQ(out, c.bytes) << c.name;
  }
}

// Data lines decoded one character at a time, as the rules read: the reference
// the block-wise decoder must match.
std::string DecodeCharByChar(std::string_view line) {
  auto hexValue = [](unsigned char c) {
    return c >= '0' && c <= '9'   ? c - '0'
           : c >= 'A' && c <= 'F' ? c - 'A' + 10
           : c >= 'a' && c <= 'f' ? c - 'a' + 10
                                  : -1;
  };
  std::string out;
  for (std::size_t i = 0; i < line.size(); ++i) {
    auto c = static_cast<unsigned char>(line[i]);
    bool startsPair = (c >= '0' && c <= '9') || (c >= 'A' && c <= 'F');
    if (!startsPair) {
      out.push_back(static_cast<char>(c));
    } else if (i + 1 < line.size()) {
      int low = hexValue(static_cast<unsigned char>(line[++i]));
      out.push_back(static_cast<char>(low < 0 ? 0 : hexValue(c) << 4 | low));
    }
  }
  return out;
}

TEST(DecodeDataLine, MatchesTheCharacterByCharacterRulesOnRandomLines) {
  // Mostly characters that start or end pairs, so every alignment of pairs
  // across the 8-character blocks and every malformed tail comes up.
  const std::string alphabet = std::string("0123456789ABCDEFabcdef Gz!\x7F\x80\xFF") + '\0';
  std::mt19937 random(16);
  for (int round = 0; round < 20000; ++round) {
    std::string line(random() % 80, ' ');
    for (char& c : line) c = alphabet[random() % alphabet.size()];
    std::string out = "kept ";
    DecodeDataLine(line, out);
    ASSERT_EQ(out, "kept " + DecodeCharByChar(line)) << "line of " << line.size() << ": " << line;
  }
}

// Whether a line is the encoder's own form, by encoding its bytes again.
bool EncodesBack(std::string_view line, std::string_view bytes) {
  std::string again;
  for (unsigned char byte : bytes) again += EncodeByte(byte);
  return again == line;
}

TEST(DecodeDataLine, OwnFormAsEncodingTheBytesAgainSaysOnEveryShortLine) {
  // Every line of up to 3 characters from those that matter at each range
  // edge, and random longer ones, so each flaw sits at every place of a block.
  const std::string alphabet = std::string("/09:@AFGafz}~ \r\x7F\x80\xFF") + '\0';
  std::vector<std::string> lines = {""};
  for (std::size_t from = 0, length = 0; length < 3; ++length) {
    const std::size_t to = lines.size();
    for (std::size_t i = from; i < to; ++i)
      for (char c : alphabet) lines.push_back(lines[i] + c);
    from = to;
  }
  std::mt19937 random(70);
  for (int round = 0; round < 20000; ++round) {
    std::string line;
    for (std::size_t length = random() % 72; line.size() < length;) {
      if (random() % 8 == 0)
        line += alphabet[random() % alphabet.size()];
      else
        line += EncodeByte(static_cast<unsigned char>(random()));
    }
    lines.push_back(line);
  }
  for (const std::string& line : lines) {
    std::string decoded;
    const bool ownForm = DecodeDataLine(line, decoded);
    ASSERT_EQ(ownForm, EncodesBack(line, decoded)) << "line of " << line.size() << ": " << line;
  }
}

// The block of `content`, read through chunks of `chunk` bytes.
std::string BlockOf(const std::string& content, std::size_t chunk) {
  WriteFile("in.bin", content);
  files::ByteFile in;
  EXPECT_EQ(in.Open("in.bin", files::ByteFile::Mode::kRead), files::kOk);
  files::TextWriter out;
  EXPECT_EQ(out.Create("out.txt"), files::kOk);
  EXPECT_EQ(WriteEncodedBlock(in, "In.Bin", chunk, out), BlockResult::kOk);
  EXPECT_EQ(out.Close(), files::kOk);
  return ReadFile("out.txt");
}

TEST(DecodeDataLine, OnlyTheEncodersOwnFormPasses) {
  struct Case {
    const char* name;
    std::string line;
    std::string bytes;
    bool whole;
  };
  const std::vector<Case> cases = {
      {"literals and pairs", "a41G0D", "aAG\r", true},
      {"empty", "", "", true},
      {"a trailing blank", "a41 ", "aA ", false},
      {"a lone digit at the end", "a4", "a", false},
      {"a pair with no second digit", "4G", std::string(1, '\0'), false},
      {"lower-case pair", "0d", "\r", false},
      {"a pair for a byte with no literal form", "7E", "~", true},
      {"a literal written as a pair", "47", "G", false},
      {"a CR inside the line", "a\rb", "a\rb", false},
  };
  for (const Case& c : cases) {
    std::string decoded;
    EXPECT_EQ(DecodeDataLine(c.line, decoded), c.whole) << c.name;
    EXPECT_EQ(decoded, c.bytes) << c.name << ": what the decoder makes of it";
  }
}

TEST(TrailerSize, DecimalSizesOnly) {
  struct Case {
    std::string line;
    std::optional<std::uint64_t> size;
  };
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
    EXPECT_EQ(BlockOf(c.content, 1), c.block) << c.name << " (one-byte chunks)";
  }
}

TEST(WriteEncodedBlock, EveryChunkSizeGivesTheSameBlock) {
  TempDir dir;
  std::mt19937 random(35);
  std::string content(10000, '\0');
  for (char& c : content) c = static_cast<char>(random());
  const std::string whole = BlockOf(content, content.size() + 1);
  for (std::size_t chunk : {1u, 2u, 34u, 35u, 36u, 69u, 71u, 4096u}) EXPECT_EQ(BlockOf(content, chunk), whole) << chunk;
  // And the block holds the bytes: 35 to a line, decoded back.
  std::string decoded;
  std::size_t lines = 0;
  std::size_t from = whole.find("\r\n") + 2;
  for (std::size_t end;
       (end = whole.find("\r\n", from)) != std::string::npos && whole.compare(from, 11, "WRENFLDBIN ") != 0;
       from = end + 2, ++lines) {
    std::size_t before = decoded.size();
    DecodeDataLine(std::string_view(whole).substr(from, end - from), decoded);
    EXPECT_TRUE(decoded.size() - before == 35 || decoded.size() == content.size()) << "line " << lines;
  }
  EXPECT_EQ(decoded, content);
  EXPECT_EQ(lines, (content.size() + 34) / 35);
}

TEST(WriteEncodedBlock, FailedWriteIsReported) {
  TempDir dir;
  WriteFile("in.bin", std::string(20000, 'q'));
  files::ByteFile in;
  ASSERT_EQ(in.Open("in.bin", files::ByteFile::Mode::kRead), files::kOk);
  files::TextWriter out;
  ASSERT_EQ(out.Create("out.txt"), files::kOk);
  files::SetFaultHook([](files::Operation op) { return op == files::Operation::kWrite; });
  BlockResult result = WriteEncodedBlock(in, "in.bin", 10240, out);
  files::SetFaultHook(nullptr);
  EXPECT_EQ(result, BlockResult::kWriteError);
}

TEST(WriteEncodedBlock, FailedReadIsReported) {
  TempDir dir;
  // Reading process memory at offset 0 fails: nothing is mapped there.
  files::ByteFile in;
  ASSERT_EQ(in.Open("/proc/self/mem", files::ByteFile::Mode::kRead), files::kOk);
  files::TextWriter out;
  ASSERT_EQ(out.Create("out.txt"), files::kOk);
  EXPECT_EQ(WriteEncodedBlock(in, "mem", 10240, out), BlockResult::kReadError);
}

}  // namespace
}  // namespace wrf
