// One data line of an encoded block back to its bytes, and whether the encoder wrote it so.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace wrf {

// The bytes 21h-2Fh, 3Ah-40h and 47h-7Dh stand for themselves in a data line;
// every other byte is two capital hexadecimal digits.
constexpr bool IsLiteral(unsigned byte) {
  return (byte >= 0x21 && byte <= 0x2F) || (byte >= 0x3A && byte <= 0x40) || (byte >= 0x47 && byte <= 0x7D);
}

// Appends the bytes of one data line to `out`: a digit or a capital A-F starts
// a pair of hexadecimal digits; every other character stands for itself. A pair
// whose second character is no hexadecimal digit gives 0; a pair cut off by the
// end of the line gives nothing. Gives whether the line is exactly what the
// encoder writes for those bytes: every literal and pair in its one form,
// nothing else (no blank, no lone digit, no lower-case digit).
bool DecodeDataLine(std::string_view line, std::string& out);

// Bytes past a line's own that decoding it into a buffer may write over.
inline constexpr std::size_t kDecodeSlack = 32;
// Bytes after a line's end that decoding it from a buffer may read; what
// they hold counts for nothing.
inline constexpr std::size_t kDecodeReadAhead = 33;

// The same from a buffer that has kDecodeReadAhead bytes after the line, into
// a buffer with room for line.size() + kDecodeSlack bytes at `to`; gives the
// end of the bytes, and in `ownForm` whether the encoder wrote the line so.
char* DecodeDataLine(std::string_view line, char* to, bool& ownForm);

// The same without the processor's 32-byte instructions, as on a processor
// that has none; DecodeDataLine takes them where they are there.
bool DecodeDataLinePortably(std::string_view line, std::string& out);

}  // namespace wrf
