// Byte strings as the file formats hold them: cut to a width, compared in upper case.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace wrf {

// Every line, tagline, file name and setting is at most this long.
inline constexpr std::size_t kShortStringMax = 255;

// The leading `width` bytes of `text` (all of it when it is shorter).
std::string CutTo(std::string_view text, std::size_t width = kShortStringMax);

// How many of the leading `width` bytes to keep so that a UTF-8 sequence the
// cut would split goes whole to what follows (`text` may be just those bytes
// of a longer text). Only a lead byte within the last
// three bytes moves the cut, so on any bytes (stray continuation bytes too)
// at least width - 3 are kept and a loop of cuts always moves on.
std::size_t Utf8CutWidth(std::string_view text, std::size_t width = kShortStringMax);

// a-z become A-Z; every other byte stays.
unsigned char UpperChar(unsigned char c);
std::string UpperCase(std::string_view text);
// A-Z become a-z; every other byte stays.
unsigned char LowerChar(unsigned char c);
std::string LowerCase(std::string_view text);

// True when `text` begins with `upperPrefix`, comparing `text` in upper case.
// `upperPrefix` must already be in upper case.
bool StartsWithUpper(std::string_view text, std::string_view upperPrefix);

}  // namespace wrf
