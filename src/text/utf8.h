// UTF-8, the encoding of the terminal: encoding code points and decoding typed sequences.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace wrf {

void AppendUtf8(std::string& out, char32_t codePoint);

// The length of the sequence that `lead` begins: 1-4, or 0 when `lead` cannot begin one.
int Utf8SequenceLength(unsigned char lead);

// The code point of the sequence that begins at bytes[at], and in `*length`
// its length; none when it is malformed, cut short, overlong, a surrogate or
// beyond U+10FFFF. Inline: the decoders of whole files call it for every letter.
inline std::optional<char32_t> DecodeUtf8At(std::string_view bytes, std::size_t at, std::size_t* length) {
  auto byte = [&](std::size_t i) { return static_cast<unsigned char>(bytes[at + i]); };
  auto continues = [&](std::size_t i) { return (byte(i) & 0xC0) == 0x80; };
  const unsigned char lead = byte(0);
  const std::size_t left = bytes.size() - at;
  if (lead < 0x80) {
    *length = 1;
    return lead;
  }
  // Two bytes, the letters of most European texts: C2h-DFh cannot be overlong.
  if (lead >= 0xC2 && lead <= 0xDF) {
    if (left < 2 || !continues(1)) return std::nullopt;
    *length = 2;
    return static_cast<char32_t>((lead & 0x1F) << 6 | (byte(1) & 0x3F));
  }
  std::size_t n = lead >= 0xE0 && lead <= 0xEF ? 3 : lead >= 0xF0 && lead <= 0xF4 ? 4 : 0;
  if (n == 0 || left < n) return std::nullopt;
  char32_t c = lead & (n == 3 ? 0x0F : 0x07);
  for (std::size_t i = 1; i < n; ++i) {
    if (!continues(i)) return std::nullopt;
    c = (c << 6) | (byte(i) & 0x3F);
  }
  if (c < (n == 3 ? 0x800u : 0x10000u) || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) return std::nullopt;
  *length = n;
  return c;
}

// The code point of one whole sequence; none when it is malformed, overlong or a surrogate.
std::optional<char32_t> DecodeUtf8(std::string_view sequence);

}  // namespace wrf
