// UTF-8, the encoding of the terminal: encoding code points and decoding typed sequences.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace wrf {

void AppendUtf8(std::string& out, char32_t codePoint);

// The length of the sequence that `lead` begins: 1-4, or 0 when `lead` cannot begin one.
int Utf8SequenceLength(unsigned char lead);

// The code point of one whole sequence; none when it is malformed, overlong or a surrogate.
std::optional<char32_t> DecodeUtf8(std::string_view sequence);

}  // namespace wrf
