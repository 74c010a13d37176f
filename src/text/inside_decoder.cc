// Decoding UTF-8 into inside text where it lies, 32 bytes at a time where the text allows.
#include "text/inside_decoder.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>
#include <string>
#include <string_view>

#include "text/cp437.h"
#include "text/stand_ins.h"
#include "text/utf8.h"

#if defined(__x86_64__)
#include <immintrin.h>
#endif

namespace wrf {
namespace {

// The upper half of the glyph table turned round: a character to its byte (0 for none).
constexpr char32_t kUpperHalfEnd = 0x2600;  // every glyph of 80h-FFh lies below
struct UpperHalf {
  std::array<unsigned char, kUpperHalfEnd> byCharacter{};
  constexpr UpperHalf() {
    for (int c = 0x80; c <= 0xFF; ++c) byCharacter[kCp437Glyphs[c]] = static_cast<unsigned char>(c);
  }
  constexpr unsigned char Find(char32_t c) const { return c < kUpperHalfEnd ? byCharacter[c] : 0; }
};
constexpr UpperHalf kUpperHalf;

// Where the decoding stands: the next byte to read, and the next to write (never after it).
struct Cursor {
  std::size_t in;
  std::size_t out;
};

// Notes the shifts of line starts into a LineShifts (see there).
// Small enough to copy into a loop's locals, where the last shift stays in a register.
class ShiftNotes {
 public:
  ShiftNotes(LineShifts* shifts, std::size_t firstShift) : shifts_(shifts), last_(firstShift) {
    if (shifts_) shifts_->assign(1, {0, firstShift});
  }
  std::size_t last() const { return last_; }
  void At(std::size_t inside, std::size_t shift) {
    if (shift == last_) return;
    shifts_->push_back({inside, shift});
    last_ = shift;
  }

 private:
  LineShifts* shifts_;
  std::size_t last_;
};

// Whether a line starts at text[next], after the byte `end` before it: after
// LF, or after a CR that no LF follows. None starts at the end.
bool LineStartsAt(std::span<const char> text, std::size_t next, char32_t end) {
  return next < text.size() && (end == '\n' || (end == '\r' && text[next] != '\n'));
}

// One character at `at.in`, an ASCII byte or a whole sequence; false when it is malformed.
template <bool kNoting>
bool DecodeOne(std::span<char> text, Cursor& at, StandIns& standIns, ShiftNotes& notes) {
  std::size_t length = 0;
  std::optional<char32_t> c = DecodeUtf8At(std::string_view(text.data(), text.size()), at.in, &length);
  if (!c) return false;
  at.in += length;
  if (*c < 0x80) {
    text[at.out++] = static_cast<char>(*c);
    if constexpr (kNoting)
      if (LineStartsAt(text, at.in, *c)) notes.At(at.out, at.in - at.out);
  } else if (unsigned char byte = kUpperHalf.Find(*c)) {
    text[at.out++] = static_cast<char>(byte);
  } else {
    for (char b : standIns.Intern(*c)) text[at.out++] = b;  // two bytes, or "?" once the table is full
  }
  return true;
}

#if defined(__x86_64__)
// The code page's bytes for U+00A0-U+00FF (0 where it has none) in rows of
// sixteen, for looking up with VPSHUFB: the first row as it is, each other
// row XORed with the one before, so that the lookups of all rows XORed
// together give a lane its own row's byte (see DecodeBlocks). Each row is
// there twice, once for each half of a 32-byte block. U+0080-U+009F, the C1
// controls, has no glyph in the code page.
constexpr char32_t kFirstLatinGlyph = 0xA0;
struct LatinRows {
  alignas(32) std::array<std::array<unsigned char, 32>, 6> rows{};
  alignas(32) std::array<std::array<unsigned char, 32>, 6> shifts{};  // what takes a place to its row's
  LatinRows() {
    for (std::size_t row = 0; row < shifts.size(); ++row)
      shifts[row].fill(static_cast<unsigned char>(-16 * static_cast<int>(row)));
    for (char32_t c = kFirstLatinGlyph; c <= 0xFF; ++c) {
      std::size_t row = (c - kFirstLatinGlyph) / 16;
      unsigned char byte = kUpperHalf.Find(c);
      if (row > 0) byte ^= kUpperHalf.Find(c - 16);
      rows[row][c % 16] = rows[row][16 + c % 16] = byte;
    }
  }
};
// Built when first used rather than by the compiler: the compiler, knowing the
// shifts, would build each one anew in every block instead of reading it with
// the instruction that uses it.
const LatinRows& Latin() {
  static const LatinRows rows;
  return rows;
}
static_assert([] {
  for (char32_t c = 0x80; c < kFirstLatinGlyph; ++c)
    if (kUpperHalf.Find(c) != 0) return false;
  return true;
}());

// For each set of bytes to leave out of eight (a bit a byte), the VPSHUFB
// order that packs the others at the front, for the low and for the high
// eight of a sixteen-byte half.
using PackOrders = std::array<std::uint64_t, 256>;
constexpr PackOrders PackOrdersFrom(unsigned first) {
  PackOrders orders{};
  for (unsigned drop = 0; drop < 256; ++drop) {
    std::array<unsigned, 8> lanes{};
    unsigned kept = 0;
    for (unsigned lane = 0; lane < 8; ++lane)
      if ((drop >> lane & 1) == 0) lanes[kept++] = lane;
    for (unsigned lane = 0; lane < 8; ++lane) orders[drop] |= std::uint64_t{first + lanes[lane]} << (8 * lane);
  }
  return orders;
}
constexpr PackOrders kPackLow = PackOrdersFrom(0);
constexpr PackOrders kPackHigh = PackOrdersFrom(8);

[[gnu::target("avx2")]] inline __m256i Load(const std::array<unsigned char, 32>& bytes) {
  return _mm256_load_si256(reinterpret_cast<const __m256i*>(bytes.data()));
}

bool HasBlockInstructions() {
  static const bool has = __builtin_cpu_supports("avx2") && __builtin_cpu_supports("popcnt");
  return has;
}

// A bit for each byte of a block after which a line starts (see
// LineStartsAt); `next` is the byte after the block.
[[gnu::target("avx2")]] inline std::uint32_t LineEndsIn(__m256i bytes, char next) {
  const auto lf = static_cast<std::uint32_t>(_mm256_movemask_epi8(_mm256_cmpeq_epi8(bytes, _mm256_set1_epi8('\n'))));
  const auto cr = static_cast<std::uint32_t>(_mm256_movemask_epi8(_mm256_cmpeq_epi8(bytes, _mm256_set1_epi8('\r'))));
  const std::uint32_t lfNext = lf >> 1 | std::uint32_t{next == '\n'} << 31;
  return lf | (cr & ~lfNext);
}

// Decodes blocks of 32 bytes that hold only ASCII and letters of U+00A0-U+00FF
// that the code page has (two bytes each, C2h or C3h and one more), which is most
// of the text of European taglines. Stops at a block that holds anything else,
// leaving it to DecodeOne, and 32 bytes before the end; false when the bytes are
// found to be no UTF-8.
//
// Each block is read before any of it is written, and written at `at.out`, which
// never runs ahead of `at.in`. A letter whose second byte is the next block's
// first is decoded with its block, and the next block leaves that byte out, so
// every block begins 32 bytes after the last.
//
// Noting shifts, a block of ASCII only looks for a line start when the shift
// has changed since the last one noted, which is rare; a block with letters
// notes each of its line starts' shift: the block's at its start and one more
// for each continuation byte before the line start.
template <bool kNoting>
[[gnu::target("avx2,popcnt")]] bool DecodeBlocks(std::span<char> text, Cursor& at, ShiftNotes& shiftNotes) {
  const __m256i kLowNibble = _mm256_set1_epi8(0x0F);
  // What the second byte less gives the place after U+00A0, by the lead's low four bits.
  const __m256i kLeadOffsets =
      _mm256_setr_epi8(0, 0, static_cast<char>(0xA0), 0x60, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,
                       static_cast<char>(0xA0), 0x60, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0);
  const __m256i kLowestLead = _mm256_set1_epi8(static_cast<char>(0xC0));  // continuation bytes lie below, signed
  const __m256i kLeadBits = _mm256_set1_epi8(static_cast<char>(0xFE));
  const __m256i kLatinLead = _mm256_set1_epi8(static_cast<char>(0xC2));
  if (at.in + 33 > text.size()) return true;  // the `following` load reads one byte past the block
  // Kept in locals: the stores through `to` might change `at` as far as the compiler knows.
  const char* from = text.data() + at.in;
  char* to = text.data() + at.out;
  const LatinRows& latin = Latin();
  const char* const last = text.data() + text.size() - 33;
  ShiftNotes notes = shiftNotes;
  std::uint32_t carried = 0;  // 1 when the block's first byte ends the last block's letter
  for (; from <= last; from += 32) {
    const __m256i bytes = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(from));
    const auto high = static_cast<std::uint32_t>(_mm256_movemask_epi8(bytes));
    // (After a letter whose second byte should open this block, ASCII is an error found below.)
    if (high == 0 && carried == 0) {
      if constexpr (kNoting) {
        const auto shift = static_cast<std::size_t>(from - to);
        if (shift != notes.last())
          if (const std::uint32_t ends = LineEndsIn(bytes, from[32]))
            notes.At(static_cast<std::size_t>(to - text.data()) + std::countr_zero(ends) + 1, shift);
      }
      _mm256_storeu_si256(reinterpret_cast<__m256i*>(to), bytes);
      to += 32;
      continue;
    }
    const __m256i following = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(from + 1));
    const auto continuations = static_cast<std::uint32_t>(_mm256_movemask_epi8(_mm256_cmpgt_epi8(kLowestLead, bytes)));
    const __m256i isLead = _mm256_cmpeq_epi8(_mm256_and_si256(bytes, kLeadBits), kLatinLead);
    const auto leads = static_cast<std::uint32_t>(_mm256_movemask_epi8(isLead));
    // The character's place after U+00A0 (its second byte less A0h after C2h, 60h after C3h)
    // picks its byte from the rows. VPSHUFB reads the low four bits of a place and gives 0
    // when its top bit is set: so the first row gives the lanes of places 0-15 their byte
    // and those of later places a byte of the first row, which the XOR of the second row's
    // lookup, sixteen places on, turns into theirs, and so on; a lookup whose place has
    // gone below 0 adds nothing.
    __m256i place = _mm256_sub_epi8(following, _mm256_shuffle_epi8(kLeadOffsets, _mm256_and_si256(bytes, kLowNibble)));
    __m256i found = _mm256_shuffle_epi8(Load(latin.rows[0]), place);
    for (std::size_t row = 1; row < latin.rows.size(); ++row) {
      const __m256i rowPlace = _mm256_add_epi8(place, Load(latin.shifts[row]));
      found = _mm256_xor_si256(found, _mm256_shuffle_epi8(Load(latin.rows[row]), rowPlace));
    }
    const auto missing =
        static_cast<std::uint32_t>(_mm256_movemask_epi8(_mm256_cmpeq_epi8(found, _mm256_setzero_si256())));
    // Anything else is left to DecodeOne: another lead, or a byte no sequence
    // begins with; a lead without its second byte, or a stray one; a letter the
    // code page lacks, which gets a stand-in pair.
    const bool other = (high & ~continuations) != leads;
    const bool unpaired = continuations != (leads << 1 | carried);
    if (other || unpaired || (leads & missing) != 0) break;
    const __m256i values = _mm256_blendv_epi8(bytes, found, isLead);
    // The continuation bytes left out, eight bytes at a time: each eight packed at the
    // front of its half of `packed`, stored where the bytes kept before it end.
    const std::uint32_t drop = continuations;
    const __m256i packed =
        _mm256_shuffle_epi8(values, _mm256_setr_epi64x(static_cast<long long>(kPackLow[drop & 0xFF]),
                                                       static_cast<long long>(kPackHigh[drop >> 8 & 0xFF]),
                                                       static_cast<long long>(kPackLow[drop >> 16 & 0xFF]),
                                                       static_cast<long long>(kPackHigh[drop >> 24])));
    auto keptBefore = [drop](unsigned bytes, std::uint32_t mask) {
      return bytes - static_cast<std::size_t>(std::popcount(drop & mask));
    };
    const __m128i low = _mm256_castsi256_si128(packed);
    const __m128i high16 = _mm256_extracti128_si256(packed, 1);
    _mm_storel_epi64(reinterpret_cast<__m128i*>(to), low);
    _mm_storeh_pi(reinterpret_cast<__m64*>(to + keptBefore(8, 0xFF)), _mm_castsi128_ps(low));
    _mm_storel_epi64(reinterpret_cast<__m128i*>(to + keptBefore(16, 0xFFFF)), high16);
    _mm_storeh_pi(reinterpret_cast<__m64*>(to + keptBefore(24, 0xFFFFFF)), _mm_castsi128_ps(high16));
    if constexpr (kNoting) {
      for (std::uint32_t ends = LineEndsIn(bytes, from[32]); ends != 0; ends &= ends - 1) {
        const auto next = static_cast<unsigned>(std::countr_zero(ends)) + 1;  // 32: the next block's first byte
        const std::uint32_t before = next == 32 ? 0xFFFFFFFFu : (1u << next) - 1;
        const auto dropped = static_cast<std::size_t>(std::popcount(drop & before));
        notes.At(static_cast<std::size_t>(to - text.data()) + next - dropped,
                 static_cast<std::size_t>(from - to) + dropped);
      }
    }
    to += keptBefore(32, 0xFFFFFFFF);
    carried = leads >> 31;
  }
  shiftNotes = notes;
  if (carried && (static_cast<unsigned char>(*from) & 0xC0) != 0x80) return false;  // the letter's end is missing
  at.in = static_cast<std::size_t>(from - text.data()) + carried;
  at.out = static_cast<std::size_t>(to - text.data());
  return true;
}
#endif

template <bool kNoting>
std::optional<std::size_t> Decode(std::span<char> text, std::size_t from, StandIns& standIns, ShiftNotes& notes,
                                  BlockDecoding blocks) {
  Cursor at{from, 0};
#if defined(__x86_64__)
  const bool useBlocks = blocks == BlockDecoding::kWhereSupported && HasBlockInstructions();
#endif
  while (at.in < text.size()) {
#if defined(__x86_64__)
    if (useBlocks && !DecodeBlocks<kNoting>(text, at, notes)) return std::nullopt;
#endif
    // What the blocks could not take, and the last bytes: a character at a time.
    const std::size_t until = std::min(at.in + 32, text.size());
    while (at.in < until)
      if (!DecodeOne<kNoting>(text, at, standIns, notes)) return std::nullopt;
  }
  if constexpr (kNoting) notes.At(at.out, at.in - at.out);
  return at.out;
}

}  // namespace

std::optional<std::size_t> DecodeUtf8InPlace(std::span<char> text, std::size_t from, StandIns& standIns,
                                             LineShifts* shifts, BlockDecoding blocks) {
  ShiftNotes notes(shifts, from);
  return shifts ? Decode<true>(text, from, standIns, notes, blocks)
                : Decode<false>(text, from, standIns, notes, blocks);
}

}  // namespace wrf
