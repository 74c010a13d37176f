// Byte strings as the file formats hold them: cut to a width, compared in upper case.
#include "base/short_string.h"

namespace wrf {

std::string CutTo(std::string_view text, std::size_t width) { return std::string(text.substr(0, width)); }

namespace {

// The length of the UTF-8 sequence that `lead` would begin (1 for ASCII and stray bytes).
std::size_t SequenceLength(unsigned char lead) {
  if (lead >= 0xF0) return 4;
  if (lead >= 0xE0) return 3;
  if (lead >= 0xC0) return 2;
  return 1;
}

}  // namespace

std::size_t Utf8CutWidth(std::string_view text, std::size_t width) {
  if (text.size() < width) return text.size();
  for (std::size_t back = 1; back <= 3 && back <= width; ++back) {
    const auto c = static_cast<unsigned char>(text[width - back]);
    if ((c & 0xC0) == 0x80) continue;
    return SequenceLength(c) > back ? width - back : width;
  }
  return width;
}

unsigned char UpperChar(unsigned char c) {
  return (c >= 'a' && c <= 'z') ? static_cast<unsigned char>(c - 'a' + 'A') : c;
}

namespace {
std::string EachByte(std::string_view text, unsigned char (*change)(unsigned char)) {
  std::string changed(text);
  for (char& c : changed) c = static_cast<char>(change(static_cast<unsigned char>(c)));
  return changed;
}
}  // namespace

std::string UpperCase(std::string_view text) { return EachByte(text, UpperChar); }

unsigned char LowerChar(unsigned char c) {
  return (c >= 'A' && c <= 'Z') ? static_cast<unsigned char>(c - 'A' + 'a') : c;
}

std::string LowerCase(std::string_view text) { return EachByte(text, LowerChar); }

bool StartsWithUpper(std::string_view text, std::string_view upperPrefix) {
  if (text.size() < upperPrefix.size()) return false;
  for (std::size_t i = 0; i < upperPrefix.size(); ++i) {
    if (UpperChar(static_cast<unsigned char>(text[i])) != static_cast<unsigned char>(upperPrefix[i])) return false;
  }
  return true;
}

}  // namespace wrf
