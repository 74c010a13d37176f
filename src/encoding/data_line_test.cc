// Data lines back to bytes, through the processor's fast path and the portable one alike.
#include "encoding/data_line.h"

#include <gtest/gtest.h>

#include <random>
#include <vector>

#include "encoding/encoded_block.h"

namespace wrf {
namespace {

struct Path {
  const char* name;
  bool (*decode)(std::string_view, std::string&);
};
const Path kPaths[] = {
    {"fastest", static_cast<bool (*)(std::string_view, std::string&)>(DecodeDataLine)},
    {"portable", DecodeDataLinePortably},
};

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
  for (const Path& path : kPaths) {
    for (const Case& c : cases) {
      std::string out;
      path.decode(c.line, out);
      EXPECT_EQ(out, c.bytes) << c.name << " (" << path.name << ")";
    }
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
    for (const Path& path : kPaths) {
      std::string out = "kept ";
      path.decode(line, out);
      ASSERT_EQ(out, "kept " + DecodeCharByChar(line)) << path.name << ", line of " << line.size() << ": " << line;
    }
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
  for (const Path& path : kPaths) {
    for (const std::string& line : lines) {
      std::string decoded;
      const bool ownForm = path.decode(line, decoded);
      ASSERT_EQ(ownForm, EncodesBack(line, decoded)) << path.name << ", line of " << line.size() << ": " << line;
    }
  }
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
  for (const Path& path : kPaths) {
    for (const Case& c : cases) {
      std::string decoded;
      EXPECT_EQ(path.decode(c.line, decoded), c.whole) << c.name << " (" << path.name << ")";
      EXPECT_EQ(decoded, c.bytes) << c.name << " (" << path.name << "): what the decoder makes of it";
    }
  }
}

// A line of the encoder's own tokens with a fault here and there, so that
// faults and pairs fall on every place of the 8 and 32-character steps.
std::string MadeUpLine(std::mt19937& random) {
  const std::string faults = std::string(
                                 "a \r~\x80\xFF"
                                 "4") +
                             '\0';
  std::string line;
  for (std::size_t length = random() % 100; line.size() < length;) {
    if (random() % 16 == 0)
      line += faults[random() % faults.size()];
    else
      line += EncodeByte(static_cast<unsigned char>(random()));
  }
  return line;
}

TEST(DecodeDataLine, TheFastPathGivesWhatThePortableOneGives) {
  std::mt19937 random(32);
  for (int round = 0; round < 50000; ++round) {
    const std::string line = MadeUpLine(random);
    std::string fast = "kept ", portable = "kept ";
    const bool fastOwn = DecodeDataLine(line, fast);
    const bool portableOwn = DecodeDataLinePortably(line, portable);
    ASSERT_EQ(fast, portable) << "line of " << line.size() << ": " << line;
    ASSERT_EQ(fastOwn, portableOwn) << "line of " << line.size() << ": " << line;
  }
}

// From a buffer, what follows the line is read but counts for nothing, and
// nothing is written past the room the buffer is said to need.
TEST(DecodeDataLine, FromABufferWhatFollowsTheLineCountsForNothing) {
  const std::string followers[] = {std::string(kDecodeReadAhead, '0'), std::string(kDecodeReadAhead, 'G'),
                                   std::string(kDecodeReadAhead, '\xFF'), std::string(kDecodeReadAhead, '\0'),
                                   "\r\n" + std::string(kDecodeReadAhead, 'A')};
  constexpr char kUntouched = '\x5A';
  std::mt19937 random(33);
  for (int round = 0; round < 5000; ++round) {
    const std::string line = MadeUpLine(random);
    std::string expected;
    const bool expectedOwn = DecodeDataLinePortably(line, expected);
    for (const std::string& after : followers) {
      const std::string text = line + after;
      std::vector<char> to(line.size() + kDecodeSlack + 8, kUntouched);
      bool ownForm = !expectedOwn;
      char* end = DecodeDataLine(std::string_view(text).substr(0, line.size()), to.data(), ownForm);
      ASSERT_EQ(std::string(to.data(), end), expected) << "line " << line << " before " << after;
      ASSERT_EQ(ownForm, expectedOwn) << "line " << line << " before " << after;
      ASSERT_EQ(std::string(to.end() - 8, to.end()), std::string(8, kUntouched)) << "line " << line;
    }
  }
}

}  // namespace
}  // namespace wrf
