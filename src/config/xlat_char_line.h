// The XLATCHAR line: the one reader (and writer) of translation-table lines, for wrenfld's configuration and wrfxlat.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace wrf {

inline constexpr std::string_view kXlatCharKeyword = "XLATCHAR";

// One entry of the translation table: character `code` becomes `value`.
struct XlatEntry {
  std::uint8_t code = 0;
  std::uint8_t value = 0;
  bool operator==(const XlatEntry&) const = default;
};

// What the line's second and third words set: the low 8 bits of the first
// number select the entry, which takes the low 8 bits of the second. None
// when either word is empty; a word that is no number reads as 0.
std::optional<XlatEntry> XlatCharEntry(std::string_view word2, std::string_view word3);

// A whole line: none unless its first word is XLATCHAR (in any case) at the
// very start of the line, words separated by single blanks.
std::optional<XlatEntry> ReadXlatCharLine(std::string_view line);

// The line as it is written: "XLATCHAR 142 65".
std::string XlatCharLine(XlatEntry entry);

}  // namespace wrf
