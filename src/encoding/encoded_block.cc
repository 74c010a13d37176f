// The text form that carries a file inside a message: byte encoding, block writer, line decoder.
#include "encoding/encoded_block.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstring>
#include <vector>

namespace wrf {
namespace {

constexpr char kHexDigits[] = "0123456789ABCDEF";

constexpr bool IsLiteral(unsigned b) {
  return (b >= 0x21 && b <= 0x2F) || (b >= 0x3A && b <= 0x40) || (b >= 0x47 && b <= 0x7D);
}

struct EncodedForm {
  char text[2];
  std::uint8_t length;
};

constexpr std::array<EncodedForm, 256> kEncodedForms = [] {
  std::array<EncodedForm, 256> forms{};
  for (unsigned b = 0; b < 256; ++b) {
    if (IsLiteral(b))
      forms[b] = {{static_cast<char>(b), 0}, 1};
    else
      forms[b] = {{kHexDigits[b >> 4], kHexDigits[b & 0xF]}, 2};
  }
  return forms;
}();

// -1 for no hexadecimal digit.
constexpr std::array<signed char, 256> kHexValues = [] {
  std::array<signed char, 256> values{};
  for (auto& v : values) v = -1;
  for (int d = 0; d < 10; ++d) values['0' + d] = static_cast<signed char>(d);
  for (int d = 0; d < 6; ++d) {
    values['A' + d] = static_cast<signed char>(10 + d);
    values['a' + d] = static_cast<signed char>(10 + d);
  }
  return values;
}();

constexpr bool StartsPair(unsigned c) { return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'F'); }

// A data line is decoded 8 characters at a time. Which characters start a
// pair or a literal depends on all before them, one by one; a table turns the
// hexadecimal-digit bits of 8 characters, and whether the first starts, into
// which of them start, so the bytes come out without a chain of branches.
constexpr std::size_t kBlock = 8;

struct TokenStarts {
  std::uint8_t starts;  // bit k: character k starts a pair or a literal
  bool nextStarts;      // whether the character after the 8 does
};

constexpr std::array<TokenStarts, 512> kTokenStarts = [] {
  std::array<TokenStarts, 512> table{};
  for (unsigned entry = 0; entry < table.size(); ++entry) {
    bool starts = entry >> kBlock;
    std::uint8_t bits = 0;
    for (unsigned k = 0; k < kBlock; ++k) {
      if (starts) bits = static_cast<std::uint8_t>(bits | 1u << k);
      starts = !(starts && (entry >> k & 1));  // a pair takes the character after it
    }
    table[entry] = {bits, starts};
  }
  return table;
}();

// Bit k set when character k of the block is a digit or a capital A-F,
// all 8 tested at once: each byte's top bit says whether the byte, with its
// own top bit cleared, reaches a bound, and a multiplication gathers them.
[[gnu::always_inline]] inline unsigned HexBits(const unsigned char* block) {
  constexpr std::uint64_t kEach = 0x0101010101010101, kTop = kEach * 0x80, kLow = kEach * 0x7F;
  std::uint64_t word;
  std::memcpy(&word, block, sizeof word);
  const std::uint64_t low = word & kLow;
  const std::uint64_t digit = (low + kEach * (0x80 - '0')) & ~(low + kEach * (0x80 - '9' - 1));
  const std::uint64_t upper = (low + kEach * (0x80 - 'A')) & ~(low + kEach * (0x80 - 'F' - 1));
  const std::uint64_t hex = (digit | upper) & ~word & kTop;
  return static_cast<unsigned>(((hex >> 7) * 0x0102040810204080) >> 56);
}

// What a character gives when a pair or a literal starts at it, looked up by
// it and the character after it (the two bytes as a little-endian number):
// the pair's byte (0 when the second is no hexadecimal digit), or the
// character itself.
constexpr std::array<unsigned char, 65536> kTokenBytes = [] {
  std::array<unsigned char, 65536> bytes{};
  for (unsigned first = 0; first < 256; ++first) {
    for (unsigned second = 0; second < 256; ++second) {
      signed char low = kHexValues[second];
      unsigned pair = low < 0 ? 0 : static_cast<unsigned>(kHexValues[first]) << 4 | static_cast<unsigned>(low);
      bytes[first | second << 8] = static_cast<unsigned char>(StartsPair(first) ? pair : first);
    }
  }
  return bytes;
}();

// The byte of each pair or literal starting in the block. Every character
// writes its would-be byte and only a starting one moves on, so the loop has
// no branch on the data; the character after the block and one byte more of
// the output must be there.
[[gnu::always_inline]] inline char* DecodeBlock(const unsigned char* block, unsigned starts, char* to) {
#pragma GCC unroll 8
  for (unsigned k = 0; k < kBlock; ++k) {
    *to = static_cast<char>(kTokenBytes[block[k] | block[k + 1] << 8]);
    to += starts >> k & 1;
  }
  return to;
}

std::string_view LineEndText(files::LineEnd end) { return end == files::LineEnd::kCrLf ? "\r\n" : "\n"; }

}  // namespace

bool IsBlockMarkLine(std::string_view line) { return line.starts_with(kBlockMark); }

std::string_view EncodeByte(unsigned char byte) {
  const EncodedForm& form = kEncodedForms[byte];
  return {form.text, form.length};
}

bool IsEncodingOf(std::string_view line, std::string_view bytes) {
  std::size_t at = 0;
  for (unsigned char byte : bytes) {
    const EncodedForm& form = kEncodedForms[byte];
    if (line.substr(at, form.length) != std::string_view(form.text, form.length)) return false;
    at += form.length;
  }
  return at == line.size();
}

std::optional<std::uint64_t> TrailerSize(std::string_view line) {
  if (!IsBlockMarkLine(line)) return std::nullopt;
  std::string_view digits = line.substr(kBlockMark.size());
  if (digits.empty() || (digits.size() > 1 && digits.front() == '0')) return std::nullopt;
  std::uint64_t size = 0;
  for (char c : digits) {
    if (c < '0' || c > '9') return std::nullopt;
    const auto digit = static_cast<std::uint64_t>(c - '0');
    if (size > (UINT64_MAX - digit) / 10) return std::nullopt;
    size = size * 10 + digit;
  }
  return size;
}

void DecodeDataLine(std::string_view line, std::string& out) {
  const auto* from = reinterpret_cast<const unsigned char*>(line.data());
  const std::size_t size = line.size();
  const std::size_t begin = out.size();
  out.resize(begin + size + kBlock);  // never more bytes than characters, and room for the last block's writes
  char* to = out.data() + begin;
  bool startsHere = true;
  std::size_t at = 0;
  for (; at + kBlock < size; at += kBlock) {  // the character after the block is still in the line
    unsigned hex = HexBits(from + at);
    TokenStarts starts = kTokenStarts[hex | unsigned{startsHere} << kBlock];
    to = DecodeBlock(from + at, starts.starts, to);
    startsHere = starts.nextStarts;
  }
  // The last 0 to 8 characters, from a copy with zeros after them.
  unsigned char tail[2 * kBlock] = {};
  const std::size_t left = size - at;
  if (left > 0) std::memcpy(tail, from + at, left);
  unsigned hex = HexBits(tail);
  unsigned starts = kTokenStarts[hex | unsigned{startsHere} << kBlock].starts & ((1u << left) - 1);
  // A pair cut off by the end of the line gives nothing.
  if (left > 0) starts &= ~(starts & hex & (1u << (left - 1)));
  to = DecodeBlock(tail, starts, to);
  out.resize(static_cast<std::size_t>(to - out.data()));
}

BlockWriter::BlockWriter(files::TextWriter& out, std::string_view nameExt) : out_(out) {
  out_.WriteLine(std::string(kBlockMark) + std::string(nameExt));
}

void BlockWriter::Write(const unsigned char* data, std::size_t size) {
  const std::string_view end = LineEndText(out_.lineEnd());
  // Room for the worst case: two characters a byte and a line end every 35 bytes.
  const std::size_t kept = pending_.size();
  pending_.resize(kept + 2 * size + (size / kBytesPerDataLine + 1) * end.size());
  char* const text = pending_.data();
  char* at = text + kept;
  char* lineStart = text;  // of the line not yet ended
  auto inLine = static_cast<std::size_t>(count_ % kBytesPerDataLine);
  for (std::size_t i = 0; i < size;) {
    std::size_t run = std::min<std::size_t>(kBytesPerDataLine - inLine, size - i);
    for (std::size_t last = i + run; i < last; ++i) {
      const EncodedForm& form = kEncodedForms[data[i]];
      std::memcpy(at, form.text, 2);  // the second character is overwritten when the form has one
      at += form.length;
    }
    inLine += run;
    if (inLine == kBytesPerDataLine) {
      std::memcpy(at, end.data(), end.size());
      at += end.size();
      lineStart = at;
      inLine = 0;
    }
  }
  count_ += size;
  out_.Write(std::string_view(text, static_cast<std::size_t>(lineStart - text)));
  pending_.erase(0, static_cast<std::size_t>(lineStart - text));
  pending_.resize(static_cast<std::size_t>(at - lineStart));
}

void BlockWriter::Finish(std::uint64_t fileSize) {
  if (count_ % kBytesPerDataLine != 0) out_.WriteLine(pending_);
  pending_.clear();
  out_.WriteLine(std::string(kBlockMark) + std::to_string(fileSize));
}

BlockResult WriteEncodedBlock(files::ByteFile& in, std::string_view nameExt, std::size_t chunkSize,
                              files::TextWriter& out) {
  BlockWriter block(out, nameExt);
  std::vector<unsigned char> chunk(chunkSize);
  for (;;) {
    std::size_t got = 0;
    if (in.Read(chunk.data(), chunk.size(), &got) != files::kOk) return BlockResult::kReadError;
    if (got == 0) break;
    block.Write(chunk.data(), got);
    if (out.error() != files::kOk) return BlockResult::kWriteError;
  }
  std::uint64_t size = block.count();
  in.Size(&size);
  block.Finish(size);
  return BlockResult::kOk;
}

}  // namespace wrf
