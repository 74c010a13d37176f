// Decoding UTF-8 into inside text where it lies, 32 bytes at a time where the text allows.
#pragma once

#include <cstddef>
#include <optional>
#include <span>

namespace wrf {

class StandIns;

// Decodes the UTF-8 in text[from, end) into inside text that begins at
// text[0] and gives its length. Inside text is never longer than the UTF-8
// it comes from (one byte for a letter of code page 437, a pair for any
// other character), so each byte is written only after it was read. None
// when the bytes are no valid UTF-8; `text` has been overwritten in part then.
std::optional<std::size_t> DecodeUtf8InPlace(std::span<char> text, std::size_t from, StandIns& standIns);

}  // namespace wrf
