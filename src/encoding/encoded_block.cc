// The text form that carries a file inside a message: byte encoding, block writer, line decoder.
#include "encoding/encoded_block.h"

#include <array>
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
    if (IsLiteral(b)) forms[b] = {{static_cast<char>(b), 0}, 1};
    else forms[b] = {{kHexDigits[b >> 4], kHexDigits[b & 0xF]}, 2};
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

bool StartsPair(unsigned char c) { return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'F'); }

}  // namespace

bool IsBlockMarkLine(std::string_view line) { return line.starts_with(kBlockMark); }

std::string_view EncodeByte(unsigned char byte) {
  const EncodedForm& form = kEncodedForms[byte];
  return {form.text, form.length};
}

void DecodeDataLine(std::string_view line, std::string& out) {
  for (std::size_t i = 0; i < line.size(); ++i) {
    unsigned char c = static_cast<unsigned char>(line[i]);
    if (!StartsPair(c)) {
      out.push_back(static_cast<char>(c));
      continue;
    }
    if (i + 1 == line.size()) break;
    signed char low = kHexValues[static_cast<unsigned char>(line[++i])];
    out.push_back(low < 0 ? '\0' : static_cast<char>(kHexValues[c] << 4 | low));
  }
}

BlockWriter::BlockWriter(files::TextWriter& out, std::string_view nameExt) : out_(out) {
  out_.WriteLine(std::string(kBlockMark) + std::string(nameExt));
}

void BlockWriter::Write(const unsigned char* data, std::size_t size) {
  for (std::size_t i = 0; i < size; ++i) {
    pending_.append(EncodeByte(data[i]));
    if (++count_ % kBytesPerDataLine == 0) {
      out_.WriteLine(pending_);
      pending_.clear();
    }
  }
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
