// The XLATCHAR line: the one reader (and writer) of translation-table lines, for wrenfld's configuration and wrfxlat.
#include "config/xlat_char_line.h"

#include "base/short_string.h"
#include "base/text_utils.h"
#include "config/configuration.h"

namespace wrf {

std::optional<XlatEntry> XlatCharEntry(std::string_view word2, std::string_view word3) {
  if (word2.empty() || word3.empty()) return std::nullopt;
  const auto low8 = [](std::string_view word) { return static_cast<std::uint8_t>(ReadNumber(word) & 0xFF); };
  return XlatEntry{low8(word2), low8(word3)};
}

std::optional<XlatEntry> ReadXlatCharLine(std::string_view line) {
  if (UpperCase(FirstWord(line)) != kXlatCharKeyword) return std::nullopt;
  return XlatCharEntry(SecondWord(line), ThirdWord(line));
}

std::string XlatCharLine(XlatEntry entry) {
  return std::string(kXlatCharKeyword) + " " + std::to_string(entry.code) + " " + std::to_string(entry.value);
}

}  // namespace wrf
