// Character sets of files, replies and the screen: code page 437 and UTF-8, converted losslessly at the edges.
#include "text/charset.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <utility>

#include "text/cp437.h"
#include "text/inside_decoder.h"
#include "text/utf8.h"

namespace wrf {
namespace {

constexpr std::uint64_t kHighBits = 0x8080808080808080ULL;

// Where the run of ASCII bytes that begins at `at` ends: eight bytes at a time.
std::size_t AsciiRunEnd(std::string_view bytes, std::size_t at) {
  while (at + 8 <= bytes.size()) {
    std::uint64_t word;
    std::memcpy(&word, bytes.data() + at, 8);
    if (word & kHighBits) break;
    at += 8;
  }
  while (at < bytes.size() && static_cast<unsigned char>(bytes[at]) < 0x80) ++at;
  return at;
}

// Most files that are not UTF-8 (code page 437, Latin-1) show it at their first bytes of 80h or
// above; looking at those first spares such a file the decode, and the second read that a file
// found not to be UTF-8 only after part of it was decoded where it lies needs.
constexpr int kSequencesLookedAt = 16;
bool BeginsAsUtf8(std::string_view bytes) {
  std::size_t at = AsciiRunEnd(bytes, 0);
  for (int looked = 0; at < bytes.size() && looked < kSequencesLookedAt; ++looked) {
    std::size_t length = 0;
    if (!DecodeUtf8At(bytes, at, &length)) return false;
    at = AsciiRunEnd(bytes, at + length);
  }
  return true;
}

// UTF-8 as inside text; none when the bytes are no valid UTF-8.
std::optional<std::string> Utf8ToInside(std::string_view bytes, StandIns& standIns) {
  std::string text(bytes);
  std::optional<std::size_t> size = DecodeUtf8InPlace(text, 0, standIns);
  if (!size) return std::nullopt;
  text.resize(*size);
  return text;
}

// What a code page 437 reply gets for characters it cannot hold.
struct NearestEquivalent {
  char32_t character;
  std::string_view text;
};
constexpr NearestEquivalent kNearest[] = {
    {0x00A9, "(C)"}, {0x00AE, "(R)"}, {0x2010, "-"},   {0x2011, "-"}, {0x2012, "-"},  {0x2013, "-"},
    {0x2014, "-"},   {0x2015, "-"},   {0x2018, "'"},   {0x2019, "'"}, {0x201A, "'"},  {0x201C, "\""},
    {0x201D, "\""},  {0x201E, "\""},  {0x2026, "..."}, {0x2032, "'"}, {0x2033, "\""}, {0x20AC, "EUR"},
    {0x2122, "TM"},  {0x2212, "-"},   {0x2009, " "},   {0x202F, " "},
};

// Ranges of characters a terminal draws two cells wide.
constexpr std::pair<char32_t, char32_t> kWideRanges[] = {
    {0x1100, 0x115F},   {0x231A, 0x231B},   {0x2329, 0x232A},   {0x23E9, 0x23EC},   {0x2E80, 0x303E},
    {0x3041, 0x33FF},   {0x3400, 0x4DBF},   {0x4E00, 0x9FFF},   {0xA000, 0xA4CF},   {0xA960, 0xA97F},
    {0xAC00, 0xD7A3},   {0xF900, 0xFAFF},   {0xFE10, 0xFE19},   {0xFE30, 0xFE6F},   {0xFF00, 0xFF60},
    {0xFFE0, 0xFFE6},   {0x1F004, 0x1F004}, {0x1F0CF, 0x1F0CF}, {0x1F18E, 0x1F18E}, {0x1F191, 0x1F19A},
    {0x1F200, 0x1F251}, {0x1F300, 0x1F64F}, {0x1F680, 0x1F6FF}, {0x1F900, 0x1F9FF}, {0x1FA70, 0x1FAFF},
    {0x20000, 0x3FFFD},
};

bool EqualsIgnoringCase(std::string_view a, std::string_view b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c + 32) : c; };
           return lower(x) == lower(y);
         });
}

}  // namespace

bool ContainsHighByte(std::string_view bytes) { return AsciiRunEnd(bytes, 0) < bytes.size(); }

std::string_view CharsetName(Charset charset) { return charset == Charset::kUtf8 ? "UTF-8" : "CP437"; }

std::optional<CharsetSetting> ParseCharsetSetting(std::string_view word) {
  if (EqualsIgnoringCase(word, "CP437")) return CharsetSetting::kCp437;
  if (EqualsIgnoringCase(word, "UTF-8") || EqualsIgnoringCase(word, "UTF8")) return CharsetSetting::kUtf8;
  if (EqualsIgnoringCase(word, "AUTO")) return CharsetSetting::kAuto;
  return std::nullopt;
}

bool IsValidUtf8(std::string_view bytes) {
  for (std::size_t i = 0, length = 0; i < bytes.size(); i += length)
    if (!DecodeUtf8At(bytes, i, &length)) return false;
  return true;
}

Charset DetectCharset(std::string_view bytes) {
  return ContainsHighByte(bytes) && IsValidUtf8(bytes) ? Charset::kUtf8 : Charset::kCp437;
}

Charset ResolveCharset(CharsetSetting setting, std::string_view bytes) {
  switch (setting) {
    case CharsetSetting::kCp437:
      return Charset::kCp437;
    case CharsetSetting::kUtf8:
      return IsValidUtf8(bytes) ? Charset::kUtf8 : Charset::kCp437;  // bytes that are no UTF-8 stay whole
    case CharsetSetting::kAuto:
      break;
  }
  return DetectCharset(bytes);
}

Charset LocaleCharset(std::string_view lcAll, std::string_view lcCtype, std::string_view lang) {
  std::string_view locale = !lcAll.empty() ? lcAll : !lcCtype.empty() ? lcCtype : lang;
  std::string_view codeset = locale.substr(std::min(locale.find('.'), locale.size()));
  codeset = codeset.substr(0, codeset.find('@'));
  return EqualsIgnoringCase(codeset, ".UTF-8") || EqualsIgnoringCase(codeset, ".UTF8") ? Charset::kUtf8
                                                                                       : Charset::kCp437;
}

Charset ReplyCharset(CharsetSetting setting, std::string_view replyBytes, Charset locale) {
  if (setting == CharsetSetting::kCp437) return Charset::kCp437;
  if (setting == CharsetSetting::kUtf8) return Charset::kUtf8;
  if (!ContainsHighByte(replyBytes)) return locale;
  return IsValidUtf8(replyBytes) ? Charset::kUtf8 : Charset::kCp437;
}

std::string ToInside(std::string_view bytes, Charset charset, StandIns& standIns) {
  if (charset == Charset::kCp437 || !ContainsHighByte(bytes)) return std::string(bytes);
  // Bytes that are no valid UTF-8 (a sequence cut at a line's end) keep only their whole sequences.
  if (std::optional<std::string> inside = Utf8ToInside(bytes, standIns)) return *std::move(inside);
  std::string valid;
  for (std::size_t i = 0, length = 0; i < bytes.size(); i += length) {
    length = 1;
    if (DecodeUtf8At(bytes, i, &length)) valid.append(bytes.data() + i, length);
  }
  return *Utf8ToInside(valid, standIns);
}

std::string_view NearestInCp437(char32_t c) {
  for (const NearestEquivalent& n : kNearest)
    if (n.character == c) return n.text;
  return "?";
}

std::string FromInside(std::string_view text, Charset charset, const StandIns& standIns, int* unwritable) {
  std::string out;
  out.reserve(text.size() + text.size() / 2);
  for (std::size_t i = 0; i < text.size(); ++i) {
    auto byte = static_cast<unsigned char>(text[i]);
    if (std::optional<char32_t> c = IsStandInLead(byte) ? standIns.LookupAt(text, i) : std::nullopt) {
      ++i;
      if (charset == Charset::kUtf8) {
        AppendUtf8(out, *c);
      } else {
        out += NearestInCp437(*c);
        if (unwritable) ++*unwritable;
      }
    } else if (charset == Charset::kUtf8 && byte >= 0x80) {
      AppendUtf8(out, Cp437Glyph(byte));
    } else {
      out.push_back(static_cast<char>(byte));
    }
  }
  return out;
}

FileDecode DecodeFileInPlace(std::span<char> bytes, CharsetSetting setting, StandIns& standIns, LineShifts* shifts) {
  const FileDecode cp437{Charset::kCp437, false, bytes.size(), false};
  if (setting == CharsetSetting::kCp437) return cp437;
  std::string_view all(bytes.data(), bytes.size());
  const bool marked = all.starts_with(kUtf8ByteOrderMark);
  std::string_view text = marked ? all.substr(kUtf8ByteOrderMark.size()) : all;
  // AUTO takes ASCII as code page 437; a byte-order mark or the UTF-8 setting makes it UTF-8.
  const bool ascii = !ContainsHighByte(text);
  if (ascii ? !marked && setting != CharsetSetting::kUtf8 : !BeginsAsUtf8(text)) return cp437;
  std::optional<std::size_t> size = DecodeUtf8InPlace(bytes, all.size() - text.size(), standIns, shifts);
  if (!size) return {Charset::kCp437, false, bytes.size(), true};
  return {Charset::kUtf8, marked, *size, false};
}

InsideText FileToInside(std::string_view bytes, CharsetSetting setting, StandIns& standIns) {
  std::string text(bytes);
  FileDecode decode = DecodeFileInPlace(text, setting, standIns);
  if (decode.overwritten) text.assign(bytes);
  text.resize(decode.size);
  return InsideText{std::move(text), decode.charset, decode.byteOrderMark};
}

int CellWidth(char32_t c) {
  for (const auto& [first, last] : kWideRanges)
    if (c >= first && c <= last) return 2;
  return 1;
}

void RowGlyphs(std::span<const unsigned char> row, std::span<char32_t> glyphs, const StandIns& standIns) {
  for (std::size_t i = 0; i < row.size() && i < glyphs.size(); ++i) {
    std::optional<char32_t> c =
        i + 1 < row.size() && IsStandInLead(row[i]) ? standIns.Lookup(row[i], row[i + 1]) : std::nullopt;
    if (!c) {
      glyphs[i] = Cp437Glyph(row[i]);
      continue;
    }
    glyphs[i] = *c;
    if (i + 1 < glyphs.size()) glyphs[i + 1] = CellWidth(*c) == 2 ? 0 : U' ';
    ++i;
  }
}

std::string UnwritableNotice(int count, Charset charset) {
  return std::to_string(count) + (count == 1 ? " character" : " characters") + " could not be written in " +
         std::string(CharsetName(charset));
}

}  // namespace wrf
