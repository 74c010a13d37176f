// Character sets of files, replies and the screen: code page 437 and UTF-8, converted losslessly at the edges.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "text/inside_decoder.h"
#include "text/stand_ins.h"

namespace wrf {

// Inside, text is code page 437 bytes. A character that code page 437 cannot
// hold is kept as a stand-in pair: a lead byte from a few rarely used control
// bytes, then a byte of 80h and above; the run's StandIns table gives the
// character back. A pair takes two cells, so a double-width character fills
// exactly its place on the screen and every byte rule keeps working.
enum class Charset { kCp437, kUtf8 };
// What CHARSET and REPLYCHARSET say: a set, or AUTO (decided by the bytes).
enum class CharsetSetting { kAuto, kCp437, kUtf8 };

std::string_view CharsetName(Charset charset);  // "CP437", "UTF-8"
// "CP437", "UTF-8" (or "UTF8"), "AUTO", in any case; none for anything else.
std::optional<CharsetSetting> ParseCharsetSetting(std::string_view word);

bool IsValidUtf8(std::string_view bytes);
// True when a byte of 80h or above is among the bytes.
bool ContainsHighByte(std::string_view bytes);
// AUTO: valid UTF-8 holding a byte of 80h or above is UTF-8; everything else is code page 437.
Charset DetectCharset(std::string_view bytes);
Charset ResolveCharset(CharsetSetting setting, std::string_view bytes);
// The locale's set from the values of LC_ALL, LC_CTYPE and LANG (the first
// that is not empty decides): UTF-8 when it names UTF-8, code page 437 otherwise.
Charset LocaleCharset(std::string_view lcAll, std::string_view lcCtype, std::string_view lang);
// A reply's set: forced by the setting, else what its bytes show, and the
// locale's for a reply of ASCII only.
Charset ReplyCharset(CharsetSetting setting, std::string_view replyBytes, Charset locale);

inline constexpr std::string_view kUtf8ByteOrderMark = "\xEF\xBB\xBF";

// Text of `charset` as inside text. UTF-8 must be valid; a character
// outside code page 437 becomes its stand-in pair.
std::string ToInside(std::string_view bytes, Charset charset, StandIns& standIns);
// Inside text in `charset`. Into code page 437 a stand-in is written as its
// nearest equivalent or "?", and counted in `*unwritable`.
std::string FromInside(std::string_view text, Charset charset, const StandIns& standIns, int* unwritable = nullptr);

// What code page 437 text gets for a character it cannot hold: its nearest
// equivalent ("-" for a dash, "EUR", "...") or "?".
std::string_view NearestInCp437(char32_t c);

// A whole text file's bytes as inside text: its set by the setting, a UTF-8
// byte-order mark taken off (and remembered).
struct InsideText {
  std::string text;
  Charset charset = Charset::kCp437;
  bool byteOrderMark = false;
};
InsideText FileToInside(std::string_view bytes, CharsetSetting setting, StandIns& standIns);

// The same where the bytes lie, for a file read into memory of its own:
// afterwards its inside text is the first `size` bytes.
struct FileDecode {
  Charset charset = Charset::kCp437;
  bool byteOrderMark = false;
  std::size_t size = 0;
  // Code page 437 after all, found only once part of the bytes was decoded:
  // they were overwritten, and whoever needs them must read them again.
  bool overwritten = false;
};
// With `shifts`, the line starts of a file decoded from UTF-8 are noted there
// (see LineShifts); for a file taken as code page 437 they mean nothing.
FileDecode DecodeFileInPlace(std::span<char> bytes, CharsetSetting setting, StandIns& standIns,
                             LineShifts* shifts = nullptr);

// Cells a character takes on a terminal: 2 for East Asian wide and emoji, else 1.
int CellWidth(char32_t c);

// What to draw in each cell of a screen row: the cell's code page 437 glyph,
// or the real character of a stand-in pair in its first cell; 0 for a cell
// that the double-width character on its left covers (draw nothing there).
void RowGlyphs(std::span<const unsigned char> row, std::span<char32_t> glyphs, const StandIns& standIns);

// "1 character could not be written in CP437" (or "3 characters ...").
std::string UnwritableNotice(int count, Charset charset);

}  // namespace wrf
