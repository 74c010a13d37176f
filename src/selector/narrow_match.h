// What typing in the selector matches: blank-separated words, case-blind over code page 437, in a tagline's text.
#pragma once

#include <array>
#include <bitset>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace wrf {

// Each byte's lower-case form: A-Z and the code page's capitals that have a
// small letter beside them (Ä ä, É é, Ñ ñ, Σ σ ...); every other byte is itself.
extern const std::array<unsigned char, 256> kFoldedBytes;

inline unsigned char FoldedByte(unsigned char c) { return kFoldedBytes[c]; }
std::string FoldedText(std::string_view text);

// The words of a filter text, folded, in the order typed; blanks only part them.
std::vector<std::string> FilterWords(std::string_view filter);

// Finds one folded word in texts, case aside; made once for a word and
// asked of every entry.
class WordFinder {
 public:
  explicit WordFinder(std::string foldedWord);
  bool In(std::string_view text) const;

 private:
  bool At(std::string_view text, std::size_t at, std::size_t from) const;
  bool InNarrow(std::string_view text) const;
#if defined(__SSE2__)
  static constexpr std::size_t kWideStarts = 16;
  bool InWide(std::string_view text) const;
#endif

  std::string word_;
  // The word's first byte and its capital, and the same of its second byte, in all eight bytes.
  std::uint64_t first_, otherFirst_, second_, otherSecond_;
  bool ascii_;  // no byte of 80h and above: no stand-in pair can meet it
};

// The bytes of `text` that belong to an occurrence of one of `foldedWords`:
// what the list draws in the colour of a match. Bytes past 255 are never marked.
using MatchedBytes = std::bitset<256>;
MatchedBytes MatchedBytesOf(std::string_view text, const std::vector<std::string>& foldedWords);

}  // namespace wrf
