// Code page 437: the glyph of every character byte as Unicode, and typed characters back to bytes.
#include "text/cp437.h"

#include "text/utf8.h"

namespace wrf {

std::optional<unsigned char> Cp437FromTyped(char32_t typed) {
  if (typed < 0x80) return static_cast<unsigned char>(typed);
  for (int c = 0x80; c <= 0xFF; ++c)
    if (kCp437Glyphs[c] == typed) return static_cast<unsigned char>(c);
  return std::nullopt;
}

}  // namespace wrf
