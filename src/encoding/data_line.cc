// One data line of an encoded block back to its bytes, and whether the encoder wrote it so.
#include "encoding/data_line.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>

#if defined(__x86_64__)
#include <immintrin.h>
#endif

namespace wrf {
namespace {

// -1 for no hexadecimal digit.
constexpr std::array<signed char, 256> kHexValues = [] {
  std::array<signed char, 256> values{};
  for (auto& v : values) v = -1;
  for (int d = 0; d < 10; ++d) values['0' + d] = static_cast<signed char>(d);
  for (int d = 0; d < 6; ++d) {
    values['A' + d] = static_cast<signed char>(10 + d);
    values['a' + d] = static_cast<signed char>(10 + d);
  }
  return values;
}();

constexpr bool StartsPair(unsigned c) { return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'F'); }

// Which characters start a pair or a literal depends on all before them, one
// by one; SecondsOfPairs finds them for a whole block from the bits of which
// characters are digits or capitals A-F, so the bytes come out without a
// chain of branches. The portable path decodes 8 characters at a time, the
// processor's 32-byte instructions 32.
constexpr std::size_t kBlock = 8;

// Which of `kWidth` characters are the second of a pair, from which are
// digits or capitals A-F (`hex`), all at once: in a run of those that starts
// a token, every second one is taken by the one before it, and so is the
// character after a run of odd length. Adding the runs that begin at odd
// places to the runs themselves carries each past its end, turning the
// runs' starting places into a mask of which places are odd for them.
// `taken` (0 or 1) says whether the first character is taken by the
// character before them, and then whether the one after them is.
template <unsigned kWidth>
[[gnu::always_inline]] inline std::uint32_t SecondsOfPairs(std::uint32_t hex, unsigned& taken) {
  constexpr std::uint64_t kAll = (std::uint64_t{1} << kWidth) - 1, kEven = 0x5555555555555555 & kAll;
  const std::uint64_t firsts = hex & ~std::uint64_t{taken};  // a taken digit starts nothing
  const std::uint64_t follows = firsts << 1 | taken;
  const std::uint64_t sum = (firsts & ~kEven & ~follows) + firsts;
  taken = static_cast<unsigned>(sum >> kWidth);
  return static_cast<std::uint32_t>((kEven ^ sum << 1) & follows & kAll);
}

// Bit k set when character k of the block is a digit or a capital A-F,
// all 8 tested at once: each byte's top bit says whether the byte, with its
// own top bit cleared, reaches a bound, and a multiplication gathers them.
[[gnu::always_inline]] inline unsigned HexBits(const unsigned char* block) {
  constexpr std::uint64_t kEach = 0x0101010101010101, kTop = kEach * 0x80, kLow = kEach * 0x7F;
  std::uint64_t word;
  std::memcpy(&word, block, sizeof word);
  const std::uint64_t low = word & kLow;
  const std::uint64_t digit = (low + kEach * (0x80 - '0')) & ~(low + kEach * (0x80 - '9' - 1));
  const std::uint64_t upper = (low + kEach * (0x80 - 'A')) & ~(low + kEach * (0x80 - 'F' - 1));
  const std::uint64_t hex = (digit | upper) & ~word & kTop;
  return static_cast<unsigned>(((hex >> 7) * 0x0102040810204080) >> 56);
}

// What a character gives when a pair or a literal starts at it, looked up by
// it and the character after it (the two bytes as a little-endian number):
// the pair's byte (0 when the second is no hexadecimal digit), or the
// character itself; and above the byte, kForeign when the encoder would not
// have written it so (a blank, a lower-case digit, a literal as a pair).
constexpr unsigned kForeign = 0x100;

constexpr std::array<std::uint16_t, 65536> kTokenBytes = [] {
  std::array<std::uint16_t, 65536> bytes{};
  for (unsigned first = 0; first < 256; ++first) {
    for (unsigned second = 0; second < 256; ++second) {
      signed char low = kHexValues[second];
      unsigned pair = low < 0 ? 0 : static_cast<unsigned>(kHexValues[first]) << 4 | static_cast<unsigned>(low);
      // The encoder's second digit is a capital one too, and it writes a pair only for a byte with no literal.
      bool own = StartsPair(first) ? StartsPair(second) && !IsLiteral(pair) : IsLiteral(first);
      bytes[first | second << 8] =
          static_cast<std::uint16_t>((StartsPair(first) ? pair : first) | (own ? 0 : kForeign));
    }
  }
  return bytes;
}();

// The byte of each pair or literal starting in the block. Every character
// writes its would-be byte and only a starting one moves on, so the loop has
// no branch on the data; the character after the block must be there.
// `foreign` gathers kForeign of the starting ones.
[[gnu::always_inline]] inline char* DecodeBlock(const unsigned char* block, unsigned starts, char* to,
                                                unsigned& foreign) {
#pragma GCC unroll 8
  for (unsigned k = 0; k < kBlock; ++k) {
    const unsigned token = kTokenBytes[block[k] | block[k + 1] << 8];
    const unsigned take = starts >> k & 1;
    *to = static_cast<char>(token);
    foreign |= token & kForeign & (0u - take);
    to += take;
  }
  return to;
}

// The starts of the last `left` characters of a line: none past its end, and
// none for a pair the end cuts off (`cut`), which gives nothing and which the
// encoder never writes.
inline std::uint32_t TailStarts(std::uint32_t starts, std::uint32_t hex, std::size_t left, unsigned& cut) {
  starts &= static_cast<std::uint32_t>((std::uint64_t{1} << left) - 1);
  cut = left > 0 ? starts & hex & (1u << (left - 1)) : 0;
  return starts & ~cut;
}

// A path decodes `size` characters at `from` to `to` and gives the end of
// the bytes; `ownForm` says whether the encoder wrote the characters so.
using LinePath = char* (*)(const unsigned char* from, std::size_t size, char* to, bool& ownForm);

char* DecodeBy8(const unsigned char* from, std::size_t size, char* to, bool& ownForm) {
  unsigned taken = 0, foreign = 0;
  std::size_t at = 0;
  for (; at + kBlock < size; at += kBlock) {  // the character after the block is still in the line
    const unsigned starts = ~SecondsOfPairs<kBlock>(HexBits(from + at), taken) & 0xFF;
    to = DecodeBlock(from + at, starts, to, foreign);
  }
  // The last 0 to 8 characters, from a copy with zeros after them.
  unsigned char tail[2 * kBlock] = {};
  const std::size_t left = size - at;
  if (left > 0) std::memcpy(tail, from + at, left);
  const unsigned hex = HexBits(tail);
  unsigned cut;
  const unsigned starts = TailStarts(~SecondsOfPairs<kBlock>(hex, taken), hex, left, cut);
  to = DecodeBlock(tail, starts, to, foreign);
  ownForm = foreign == 0 && cut == 0;
  return to;
}

#if defined(__x86_64__)

// The same 32 characters at a time, each step with no branch: the bytes of
// all 32 as if each started a pair or a literal, whether each is in the
// encoder's form, and a shuffle that keeps the bytes of the starting ones.
// The characters past the line's end are read too, and count for nothing.
constexpr std::size_t kChunk = 32;
static_assert(kChunk + 1 <= kDecodeReadAhead && kChunk <= kDecodeSlack);

// For each 8 bits of starts, where the kept bytes come from, in order (0x80: nothing).
constexpr std::array<std::uint64_t, 256> kKeptOrder = [] {
  std::array<std::uint64_t, 256> orders{};
  for (unsigned starts = 0; starts < orders.size(); ++starts) {
    std::uint64_t order = 0;
    unsigned kept = 0;
    for (unsigned k = 0; k < 8; ++k)
      if (starts >> k & 1) order |= std::uint64_t{k} << (8 * kept++);
    for (; kept < 8; ++kept) order |= std::uint64_t{0x80} << (8 * kept);
    orders[starts] = order;
  }
  return orders;
}();

// Whether a pair's byte would have been a literal, by its two digits'
// values: the first digit gives the classes of second digits that make one.
constexpr std::array<std::uint8_t, 16> kSecondDigitClass = {0x01, 0x02, 0x02, 0x02, 0x02, 0x02, 0x02, 0x04,
                                                            0x04, 0x04, 0x08, 0x08, 0x08, 0x08, 0x10, 0x10};
constexpr std::array<std::uint8_t, 16> kLiteralClasses = {0, 0, 0x1E, 0x18, 0x1D, 0x1F, 0x1F, 0x0F,
                                                          0, 0, 0,    0,    0,    0,    0,    0};
static_assert([] {
  for (unsigned high = 0; high < 16; ++high)
    for (unsigned low = 0; low < 16; ++low)
      if (((kLiteralClasses[high] & kSecondDigitClass[low]) != 0) != IsLiteral(high << 4 | low)) return false;
  return true;
}());

#define WRF_BY32 [[gnu::target("avx2,popcnt"), gnu::always_inline]] inline

WRF_BY32 __m256i Bytes(std::uint8_t byte) { return _mm256_set1_epi8(static_cast<char>(byte)); }

// A 16-entry table in both halves, as the shuffle looks up each half's bytes in its own.
WRF_BY32 __m256i Table(const std::array<std::uint8_t, 16>& table) {
  return _mm256_broadcastsi128_si256(_mm_loadu_si128(reinterpret_cast<const __m128i*>(table.data())));
}

// Bytes from `low` to `high` (fewer than 128 apart): moved so that the range
// begins at -128, they are those below its end.
WRF_BY32 __m256i InRange(__m256i v, std::uint8_t low, std::uint8_t high) {
  return _mm256_cmpgt_epi8(Bytes(static_cast<std::uint8_t>(0x80 + high - low + 1)),
                           _mm256_add_epi8(v, Bytes(static_cast<std::uint8_t>(0x80 - low))));
}

WRF_BY32 __m256i CapitalHex(__m256i v) { return _mm256_or_si256(InRange(v, '0', '9'), InRange(v, 'A', 'F')); }

// The value of a hexadecimal digit of either case: its low four bits, and 9
// more for a letter.
WRF_BY32 __m256i DigitValue(__m256i v) {
  return _mm256_add_epi8(_mm256_and_si256(v, Bytes(0x0F)),
                         _mm256_and_si256(_mm256_cmpgt_epi8(v, Bytes('9')), Bytes(9)));
}

WRF_BY32 std::uint32_t BitsOf(__m256i mask) { return static_cast<std::uint32_t>(_mm256_movemask_epi8(mask)); }

WRF_BY32 __m128i KeptOrder(std::uint32_t starts, unsigned group) {
  const __m128i first = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(&kKeptOrder[starts >> 8 * group & 0xFF]));
  const __m128i second =
      _mm_loadl_epi64(reinterpret_cast<const __m128i*>(&kKeptOrder[starts >> 8 * (group + 1) & 0xFF]));
  return _mm_unpacklo_epi64(first, _mm_add_epi8(second, _mm_set1_epi8(8)));
}

// Writes the kept bytes of each 8, one after the other.
WRF_BY32 char* Keep(__m256i bytes, std::uint32_t starts, char* to) {
  const __m256i kept = _mm256_shuffle_epi8(bytes, _mm256_set_m128i(KeptOrder(starts, 2), KeptOrder(starts, 0)));
  const __m128i halves[] = {_mm256_castsi256_si128(kept), _mm256_extracti128_si256(kept, 1)};
  for (unsigned half = 0; half < 2; ++half) {
    _mm_storel_epi64(reinterpret_cast<__m128i*>(to), halves[half]);
    to += __builtin_popcount(starts >> 16 * half & 0xFF);
    _mm_storel_epi64(reinterpret_cast<__m128i*>(to), _mm_unpackhi_epi64(halves[half], halves[half]));
    to += __builtin_popcount(starts >> (16 * half + 8) & 0xFF);
  }
  return to;
}

// The 32 characters at `chars` and the one after them, of `left` characters
// to the end of the line. Writes up to 32 bytes at `to`.
WRF_BY32 char* DecodeChunk(const unsigned char* chars, std::size_t left, unsigned& taken, char* to, unsigned& foreign,
                           unsigned& cut) {
  const __m256i v = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(chars));
  const __m256i next = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(chars + 1));
  const __m256i startsPair = CapitalHex(v);
  const __m256i nextCapital = CapitalHex(next);

  const std::uint32_t hex = BitsOf(startsPair);
  std::uint32_t starts = ~SecondsOfPairs<kChunk>(hex, taken);
  if (left <= kChunk) starts = TailStarts(starts, hex, left, cut);

  // A pair's byte: its digits' values; 0 when the second is no hexadecimal digit.
  const __m256i high = DigitValue(v);
  const __m256i low = DigitValue(next);
  const __m256i nextHex = _mm256_or_si256(nextCapital, InRange(next, 'a', 'f'));
  // (The shift moves 16-bit halves, so the mask keeps each byte's own four bits.)
  const __m256i highBits = _mm256_and_si256(_mm256_slli_epi16(high, 4), Bytes(0xF0));
  const __m256i pair = _mm256_and_si256(nextHex, _mm256_or_si256(highBits, low));
  const __m256i bytes = _mm256_blendv_epi8(v, pair, startsPair);

  // The encoder writes a literal as itself, and any other byte as a pair with
  // a capital second digit.
  const __m256i literalPair = _mm256_and_si256(_mm256_shuffle_epi8(Table(kLiteralClasses), high),
                                               _mm256_shuffle_epi8(Table(kSecondDigitClass), low));
  const std::uint32_t ownPair = BitsOf(_mm256_cmpeq_epi8(literalPair, _mm256_setzero_si256())) & BitsOf(nextCapital);
  const std::uint32_t ownLiteral = BitsOf(InRange(v, 0x21, 0x7D));
  foreign |= starts & ~((hex & ownPair) | (~hex & ownLiteral));
  return Keep(bytes, starts, to);
}

#undef WRF_BY32

[[gnu::target("avx2,popcnt")]] char* DecodeBy32(const unsigned char* from, std::size_t size, char* to, bool& ownForm) {
  unsigned taken = 0, foreign = 0, cut = 0;
  std::size_t at = 0;
  for (; at + kChunk < size; at += kChunk) to = DecodeChunk(from + at, size - at, taken, to, foreign, cut);
  to = DecodeChunk(from + at, size - at, taken, to, foreign, cut);  // the last 0 to 32
  ownForm = foreign == 0 && cut == 0;
  return to;
}

#endif

LinePath FastestPath() {
#if defined(__x86_64__)
  __builtin_cpu_init();
  if (__builtin_cpu_supports("avx2") && __builtin_cpu_supports("popcnt")) return DecodeBy32;
#endif
  return DecodeBy8;
}

bool DecodeWith(LinePath path, std::string_view line, std::string& out) {
  std::string padded(line);
  padded.resize(line.size() + kDecodeReadAhead);
  const std::size_t begin = out.size();
  out.resize(begin + line.size() + kDecodeSlack);  // never more bytes than characters
  bool ownForm = false;
  char* end = path(reinterpret_cast<const unsigned char*>(padded.data()), line.size(), out.data() + begin, ownForm);
  out.resize(static_cast<std::size_t>(end - out.data()));
  return ownForm;
}

LinePath Fastest() {
  static const LinePath fastest = FastestPath();
  return fastest;
}

}  // namespace

char* DecodeDataLine(std::string_view line, char* to, bool& ownForm) {
  return Fastest()(reinterpret_cast<const unsigned char*>(line.data()), line.size(), to, ownForm);
}

bool DecodeDataLine(std::string_view line, std::string& out) { return DecodeWith(Fastest(), line, out); }

bool DecodeDataLinePortably(std::string_view line, std::string& out) { return DecodeWith(DecodeBy8, line, out); }

}  // namespace wrf
