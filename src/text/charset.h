// Character sets of files, replies and the screen: code page 437 and UTF-8, converted losslessly at the edges.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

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

// The characters outside code page 437 that this run has met, each with its stand-in pair.
class StandIns {
 public:
  static constexpr std::size_t kCapacity = 24 * 128;

  // The pair for `c`, the same pair every time; "?" once the table is full.
  std::string Intern(char32_t c);
  // The character a pair stands for; none when these bytes are no pair of this table.
  std::optional<char32_t> Lookup(unsigned char lead, unsigned char second) const;
  // The character whose pair begins at text[at]; none when none does.
  std::optional<char32_t> LookupAt(std::string_view text, std::size_t at) const;
  std::size_t size() const { return characters_.size(); }

  // The last character typed that code page 437 cannot hold, as its pair.
  void SetTyped(std::string pair) { typed_ = std::move(pair); }
  const std::string& typed() const { return typed_; }

 private:
  std::vector<char32_t> characters_;  // by code: pair (kLeads[code / 128], 80h + code % 128)
  std::unordered_map<char32_t, std::size_t> codes_;
  // The code of the last character met of each value of the low bits: a text
  // repeats the few characters it has outside the code page, which then skip the map.
  struct Recent {
    char32_t character = 0;  // no character of the table (they are all 80h and above)
    std::uint16_t code = 0;
  };
  std::array<Recent, 64> recent_{};
  std::string typed_;
};

// The one table of the run, shared by files, replies, keys and the screen.
StandIns& RunStandIns();

// Text of `charset` as inside text. UTF-8 must be valid; a character
// outside code page 437 becomes its stand-in pair.
std::string ToInside(std::string_view bytes, Charset charset, StandIns& standIns = RunStandIns());
// Inside text in `charset`. Into code page 437 a stand-in is written as its
// nearest equivalent or "?", and counted in `*unwritable`.
std::string FromInside(std::string_view text, Charset charset, int* unwritable = nullptr,
                       const StandIns& standIns = RunStandIns());

// A whole text file's bytes as inside text: its set by the setting, a UTF-8
// byte-order mark taken off (and remembered).
struct InsideText {
  std::string text;
  Charset charset = Charset::kCp437;
  bool byteOrderMark = false;
};
InsideText FileToInside(std::string_view bytes, CharsetSetting setting, StandIns& standIns = RunStandIns());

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
FileDecode DecodeFileInPlace(std::span<char> bytes, CharsetSetting setting, StandIns& standIns = RunStandIns());

// For each byte of inside text: true when it is one of a stand-in pair's two bytes.
std::vector<bool> StandInBytes(std::string_view text, const StandIns& standIns = RunStandIns());

// The leading `width` bytes of inside text, never splitting a stand-in pair.
std::string CutInside(std::string_view text, std::size_t width, const StandIns& standIns = RunStandIns());
// How many bytes of those CutInside keeps.
std::size_t InsideCutWidth(std::string_view text, std::size_t width, const StandIns& standIns = RunStandIns());

// Cells a character takes on a terminal: 2 for East Asian wide and emoji, else 1.
int CellWidth(char32_t c);

// What to draw in each cell of a screen row: the cell's code page 437 glyph,
// or the real character of a stand-in pair in its first cell; 0 for a cell
// that the double-width character on its left covers (draw nothing there).
void RowGlyphs(std::span<const unsigned char> row, std::span<char32_t> glyphs,
               const StandIns& standIns = RunStandIns());

// "1 character could not be written in CP437" (or "3 characters ...").
std::string UnwritableNotice(int count, Charset charset);

}  // namespace wrf
