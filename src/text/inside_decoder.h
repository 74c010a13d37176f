// Decoding UTF-8 into inside text where it lies, 32 bytes at a time where the text allows.
#pragma once

#include <cstddef>
#include <optional>
#include <span>
#include <vector>

namespace wrf {

class StandIns;

// A place in decoded inside text where a line starts (or the text ends), and
// how many bytes further on the same place lies in the bytes it was decoded
// from. Decoding only ever shortens, so the shift never falls.
struct LineShift {
  std::size_t inside = 0;
  std::size_t shift = 0;
  bool operator==(const LineShift&) const = default;
};
// The shifts of a decoded text's line starts, noted only where the shift
// differs from the last one noted: the first line's always, the text's end
// when it differs. Any other line start has the shift of the last one before
// it. Few in a text of mostly ASCII, at most one a line: so a load can find
// where its lines lie in the file without a second pass over the bytes.
using LineShifts = std::vector<LineShift>;

// Whether blocks of 32 bytes are decoded at once where the processor can;
// never, to check the character-at-a-time path on its own.
enum class BlockDecoding { kWhereSupported, kNever };

// Decodes the UTF-8 in text[from, end) into inside text that begins at
// text[0] and gives its length. Inside text is never longer than the UTF-8
// it comes from (one byte for a letter of code page 437, a pair for any
// other character), so each byte is written only after it was read. None
// when the bytes are no valid UTF-8; `text` has been overwritten in part then.
// With `shifts`, they are noted into it (anything it held goes).
std::optional<std::size_t> DecodeUtf8InPlace(std::span<char> text, std::size_t from, StandIns& standIns,
                                             LineShifts* shifts = nullptr,
                                             BlockDecoding blocks = BlockDecoding::kWhereSupported);

}  // namespace wrf
