// The plain decoding of UTF-8 into inside text, a character at a time, that the fast decoder is checked against.
#pragma once

#include <string>
#include <string_view>

#include "text/charset.h"
#include "text/cp437.h"
#include "text/utf8.h"

namespace wrf::testing {

// Valid UTF-8 as inside text: the code page's byte where a glyph of its upper
// half is the character, else the character's pair in `standIns`.
inline std::string InsideOneCharacterAtATime(std::string_view utf8, StandIns& standIns) {
  std::string inside;
  for (std::size_t at = 0, length = 0; at < utf8.size(); at += length) {
    char32_t c = *DecodeUtf8At(utf8, at, &length);
    if (c < 0x80) {
      inside.push_back(static_cast<char>(c));
      continue;
    }
    int byte = 0;
    for (int b = 0x80; b <= 0xFF && byte == 0; ++b)
      if (kCp437Glyphs[b] == c) byte = b;
    inside += byte != 0 ? std::string(1, static_cast<char>(byte)) : standIns.Intern(c);
  }
  return inside;
}

}  // namespace wrf::testing
