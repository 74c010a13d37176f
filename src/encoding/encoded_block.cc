// The text form that carries a file inside a message: byte encoding, block writer, line decoder.
#include "encoding/encoded_block.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <vector>

#include "encoding/data_line.h"

namespace wrf {
namespace {

// Capitals are required: lower-case a to f are literals that stand for themselves, so "ab" is two
// bytes while "AB" is the one byte ABh.
constexpr char kHexDigits[] = "0123456789ABCDEF";

// The text has no terminating zero when both characters are used, so it must be read together with
// its length.
struct EncodedForm {
  char text[2];
  std::uint8_t length;
};

// Built at compile time. Byte 0Dh gives the digits at 0 and 13, "0D" with length 2; byte 47h gives
// "G" with length 1.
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

std::string_view LineEndText(files::LineEnd end) { return end == files::LineEnd::kCrLf ? "\r\n" : "\n"; }

}  // namespace

// The mark ends in a blank and no encoded byte contains one, so a well-formed data line cannot be
// taken for a header or trailer.
bool IsBlockMarkLine(std::string_view line) { return line.starts_with(kBlockMark); }

// The view points into the constant table and stays valid for the whole run.
std::string_view EncodeByte(unsigned char byte) {
  const EncodedForm& form = kEncodedForms[byte];
  return {form.text, form.length};
}

std::optional<std::uint64_t> TrailerSize(std::string_view line) {
  if (!IsBlockMarkLine(line)) return std::nullopt;
  std::string_view digits = line.substr(kBlockMark.size());
  if (digits.empty() || (digits.size() > 1 && digits.front() == '0')) return std::nullopt;
  std::uint64_t size = 0;
  for (char c : digits) {
    if (c < '0' || c > '9') return std::nullopt;
    const auto digit = static_cast<std::uint64_t>(c - '0');
    // Tested before multiplying, since unsigned arithmetic would wrap silently. For UINT64_MAX the
    // last digit 5 meets 1844674407370955161, exactly the limit, and passes.
    if (size > (UINT64_MAX - digit) / 10) return std::nullopt;
    size = size * 10 + digit;
  }
  return size;
}

BlockWriter::BlockWriter(files::TextWriter& out, std::string_view nameExt) : out_(out) {
  out_.WriteLine(std::string(kBlockMark) + std::string(nameExt));
}

void BlockWriter::Write(const unsigned char* data, std::size_t size) {
  const std::string_view end = LineEndText(out_.lineEnd());
  // Room for the worst case: two characters a byte and a line end every 35 bytes.
  const std::size_t kept = pending_.size();
  // Starting at byte 34 of a line, 36 more bytes end two lines, and 36 / 35 + 1 gives 2.
  pending_.resize(kept + 2 * size + (size / kBytesPerDataLine + 1) * end.size());
  char* const text = pending_.data();
  char* at = text + kept;
  char* lineStart = text;  // of the line not yet ended
  auto inLine = static_cast<std::size_t>(count_ % kBytesPerDataLine);
  for (std::size_t i = 0; i < size;) {
    // A run stops at the line's end or the data's end: from position 10, 100 bytes go as 25, 35,
    // 35 and 5.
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
  // Moves the open line to the front; the resize then drops the unused room behind it.
  pending_.erase(0, static_cast<std::size_t>(lineStart - text));
  pending_.resize(static_cast<std::size_t>(at - lineStart));
}

// After a multiple of 35 bytes the last line is already ended, so no empty line is written.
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
  // The encoded count stands if Size sets nothing.
  std::uint64_t size = block.count();
  in.Size(&size);
  block.Finish(size);
  return BlockResult::kOk;
}

}  // namespace wrf
