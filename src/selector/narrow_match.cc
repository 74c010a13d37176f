// What typing in the selector matches: blank-separated words, case-blind over code page 437, in a tagline's text.
#include "selector/narrow_match.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <utility>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "text/cp437.h"

namespace wrf {
namespace {

// The small letter of a capital among the glyphs the code page has: Latin,
// Latin-1 and Greek capitals sit 20h below their small letters.
constexpr char32_t SmallLetter(char32_t c) {
  if (c >= U'A' && c <= U'Z') return c + 0x20;
  if (c >= 0xC0 && c <= 0xDE && c != 0xD7) return c + 0x20;
  if (c >= 0x391 && c <= 0x3A9 && c != 0x3A2) return c + 0x20;
  return c;
}

constexpr std::array<unsigned char, 256> FoldTable() {
  std::array<unsigned char, 256> table{};
  for (int b = 0; b < 256; ++b) {
    table[b] = static_cast<unsigned char>(b);
    // The pictures of control bytes are no letters.
    if (b < 0x20) continue;
    char32_t small = SmallLetter(kCp437Glyphs[b]);
    if (small == kCp437Glyphs[b]) continue;
    for (int other = 0x20; other < 256; ++other)
      if (kCp437Glyphs[other] == small) table[b] = static_cast<unsigned char>(other);
  }
  return table;
}

// A character the code page lacks is a pair: a control byte, then a byte of
// 80h and above that is no letter of its own, so it is never folded, and no
// match starts on it.
bool FollowsLead(std::string_view text, std::size_t at) {
  return at > 0 && static_cast<unsigned char>(text[at - 1]) < 0x20 && static_cast<unsigned char>(text[at]) >= 0x80;
}

unsigned char FoldedAt(std::string_view text, std::size_t at) {
  auto c = static_cast<unsigned char>(text[at]);
  return FollowsLead(text, at) ? c : FoldedByte(c);
}

bool WordAt(std::string_view text, std::size_t at, std::string_view word) {
  if (at + word.size() > text.size() || FollowsLead(text, at)) return false;
  for (std::size_t k = 0; k < word.size(); ++k)
    if (FoldedAt(text, at + k) != static_cast<unsigned char>(word[k])) return false;
  return true;
}

// The bytes whose folded form is `folded`: the byte itself and its capital.
struct FirstBytes {
  unsigned char a, b;
};
FirstBytes BytesFoldingTo(unsigned char folded) {
  FirstBytes bytes{folded, folded};
  for (int c = 0; c < 256; ++c)
    if (c != folded && FoldedByte(static_cast<unsigned char>(c)) == folded) bytes.b = static_cast<unsigned char>(c);
  return bytes;
}

constexpr std::uint64_t kOnes = 0x0101010101010101ULL;
constexpr std::uint64_t kHighs = 0x8080808080808080ULL;

// Nonzero when one of the eight bytes of `word` is zero.
constexpr std::uint64_t HasZeroByte(std::uint64_t word) { return (word - kOnes) & ~word & kHighs; }

}  // namespace

const std::array<unsigned char, 256> kFoldedBytes = FoldTable();

std::string FoldedText(std::string_view text) {
  std::string folded(text.size(), '\0');
  for (std::size_t i = 0; i < text.size(); ++i) folded[i] = static_cast<char>(FoldedAt(text, i));
  return folded;
}

std::vector<std::string> FilterWords(std::string_view filter) {
  std::vector<std::string> words;
  std::size_t at = 0;
  while (at < filter.size()) {
    std::size_t start = filter.find_first_not_of(' ', at);
    if (start == std::string_view::npos) break;
    std::size_t end = filter.find(' ', start);
    if (end == std::string_view::npos) end = filter.size();
    words.push_back(FoldedText(filter.substr(start, end - start)));
    at = end;
  }
  return words;
}

WordFinder::WordFinder(std::string foldedWord) : word_(std::move(foldedWord)) {
  const FirstBytes first = word_.empty() ? FirstBytes{0, 0} : BytesFoldingTo(static_cast<unsigned char>(word_[0]));
  first_ = first.a * kOnes;
  otherFirst_ = first.b * kOnes;
  const FirstBytes second = word_.size() < 2 ? first : BytesFoldingTo(static_cast<unsigned char>(word_[1]));
  second_ = second.a * kOnes;
  otherSecond_ = second.b * kOnes;
  ascii_ = std::all_of(word_.begin(), word_.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; });
}

// A byte of 80h and above never folds to ASCII, so an ASCII word needs no
// look at stand-in pairs; its bytes before `from` are known to match.
bool WordFinder::At(std::string_view text, std::size_t at, std::size_t from) const {
  if (!ascii_) return WordAt(text, at, word_);
  for (std::size_t k = from; k < word_.size(); ++k)
    if (FoldedByte(static_cast<unsigned char>(text[at + k])) != static_cast<unsigned char>(word_[k])) return false;
  return true;
}

bool WordFinder::In(std::string_view text) const {
  if (word_.empty()) return true;
  if (word_.size() > text.size()) return false;
#if defined(__SSE2__)
  if (text.size() - word_.size() + 1 >= kWideStarts) return InWide(text);
#endif
  return InNarrow(text);
}

// Eight bytes at a time find where the word's first byte, in either case,
// stands; only there are the other bytes compared.
bool WordFinder::InNarrow(std::string_view text) const {
  const std::size_t lastStart = text.size() - word_.size();
  std::size_t at = 0;
  for (; at + 8 <= lastStart + 1; at += 8) {
    std::uint64_t chunk, next;
    std::memcpy(&chunk, text.data() + at, 8);
    // Every byte equal to one of the two is flagged (a few others may be too);
    // with a second byte, only where the byte after it is the word's second.
    std::uint64_t hits = HasZeroByte(chunk ^ first_) | HasZeroByte(chunk ^ otherFirst_);
    if (hits != 0 && word_.size() > 1) {
      std::memcpy(&next, text.data() + at + 1, 8);
      hits &= HasZeroByte(next ^ second_) | HasZeroByte(next ^ otherSecond_);
    }
    for (; hits != 0; hits &= hits - 1)
      if (At(text, at + static_cast<std::size_t>(__builtin_ctzll(hits)) / 8, 0)) return true;
  }
  for (; at <= lastStart; ++at)
    if (At(text, at, 0)) return true;
  return false;
}

#if defined(__SSE2__)
// Sixteen starts at a time, flagged exactly where the first two bytes match
// in either case; the last sixteen once more, in a chunk that ends where the
// starts end, so no load reads past the text. The caller sees to it that the
// text has sixteen starts.
bool WordFinder::InWide(std::string_view text) const {
  const std::size_t starts = text.size() - word_.size() + 1;
  const bool twoBytes = word_.size() > 1;
  // An ASCII word's first two bytes are compared exactly by the flags.
  const std::size_t checkedFrom = ascii_ ? std::min<std::size_t>(word_.size(), 2) : 0;
  const bool flagsSuffice = checkedFrom == word_.size();
  const __m128i first = _mm_set1_epi64x(static_cast<long long>(first_));
  const __m128i otherFirst = _mm_set1_epi64x(static_cast<long long>(otherFirst_));
  const __m128i second = _mm_set1_epi64x(static_cast<long long>(second_));
  const __m128i otherSecond = _mm_set1_epi64x(static_cast<long long>(otherSecond_));
  auto flags = [&](std::size_t at) {
    const char* bytes = text.data() + at;
    const __m128i chunk = _mm_loadu_si128(reinterpret_cast<const __m128i*>(bytes));
    __m128i hits = _mm_or_si128(_mm_cmpeq_epi8(chunk, first), _mm_cmpeq_epi8(chunk, otherFirst));
    if (twoBytes) {
      const __m128i next = _mm_loadu_si128(reinterpret_cast<const __m128i*>(bytes + 1));
      hits = _mm_and_si128(hits, _mm_or_si128(_mm_cmpeq_epi8(next, second), _mm_cmpeq_epi8(next, otherSecond)));
    }
    return hits;
  };
  if (flagsSuffice) {
    // Four chunks, the later ones drawn back to end with the starts: a
    // tagline of up to 64 starts is looked at whole without a branch.
    const std::size_t lastChunk = starts - kWideStarts;
    __m128i any = _mm_or_si128(
        _mm_or_si128(flags(0), flags(std::min<std::size_t>(16, lastChunk))),
        _mm_or_si128(flags(std::min<std::size_t>(32, lastChunk)), flags(std::min<std::size_t>(48, lastChunk))));
    for (std::size_t at = 64; at < starts; at += kWideStarts) any = _mm_or_si128(any, flags(std::min(at, lastChunk)));
    return _mm_movemask_epi8(any) != 0;
  }
  for (std::size_t at = 0;;) {
    for (auto mask = static_cast<unsigned>(_mm_movemask_epi8(flags(at))); mask != 0; mask &= mask - 1)
      if (At(text, at + static_cast<std::size_t>(__builtin_ctz(mask)), checkedFrom)) return true;
    if (at + kWideStarts == starts) return false;
    at = std::min(at + kWideStarts, starts - kWideStarts);
  }
}
#endif

MatchedBytes MatchedBytesOf(std::string_view text, const std::vector<std::string>& foldedWords) {
  MatchedBytes matched;
  const std::size_t size = std::min<std::size_t>(text.size(), matched.size());
  for (const std::string& word : foldedWords) {
    if (word.empty()) continue;
    for (std::size_t at = 0; at + word.size() <= size; ++at)
      if (WordAt(text, at, word))
        for (std::size_t k = at; k < at + word.size(); ++k) matched.set(k);
  }
  return matched;
}

}  // namespace wrf
