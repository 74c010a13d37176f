// The seventeen tagline transforms of the selector and the character tables they use.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/random.h"
#include "text/stand_ins.h"

namespace wrf {

// A set of byte values, built at compile time from the bytes of a text.
class CharSet {
 public:
  constexpr explicit CharSet(std::string_view members) {
    for (char c : members) bits_[static_cast<unsigned char>(c)] = true;
  }
  constexpr bool Has(unsigned char c) const { return bits_[c]; }

 private:
  std::array<bool, 256> bits_{};
};

// Code page 437 look-alikes of A to Z.
inline constexpr std::array<unsigned char, 26> GreekTable = {0xE0, 0xE1, 0x9B, 0x29, 0xE4, 0x9F, 0x47, 0xD7, 0xAD,
                                                             0xF5, 0x4B, 0xC0, 0x4D, 0xEF, 0x30, 0x50, 0x51, 0xE2,
                                                             0x24, 0xE7, 0xE6, 0x56, 0x57, 0x58, 0x9D, 0x5A};

// Characters that pot luck leaves where they stand.
inline constexpr CharSet PotLuckKeep(" !\"%'()+,-.0123456789<>?@[]_");

// What a word becomes when garbage is added, in drawing order.
inline constexpr std::array<unsigned char, 12> GarbageCharacters = {'!', '#', '$',  '%', '&', '^',
                                                                    '@', '?', 0xA8, ')', '*', 0xAD};

// Characters after which a blank stays a blank when blanks become dashes.
inline constexpr CharSet DashKeep("\n\r !',-.:;?_`");

// The width in which taglines are aligned right or centred.
inline constexpr std::size_t kTaglineWidth = 75;

using XlatTable = std::array<std::uint8_t, 256>;

std::string GreekText(std::string_view text);
// Lower case, then each character upper-cased at random (one draw each).
std::string MixedCaseText(std::string_view text, Random& random);
// Reversed, with every line-break mark "<>" reading "<>" again.
std::string FlipText(std::string_view text, const StandIns& standIns);
std::string RemoveSpaces(std::string_view text);
std::string XlatText(std::string_view text, const XlatTable& table, const StandIns& standIns);
// A, O, U, I, E and Y deleted in both cases.
std::string RemoveVowels(std::string_view text);
// The characters outside PotLuckKeep shuffled among their places, each place
// keeping the case it had.
std::string PotLuckText(std::string_view text, Random& random, const StandIns& standIns);
// One word, drawn among those that do not begin with a garbage character,
// turned into garbage. Unchanged when the text is mostly blanks and garbage
// already, or when no word qualifies.
std::string AddGarbage(std::string_view text, Random& random);
unsigned char Rot13Char(unsigned char c);
std::string Rot13Text(std::string_view text);
// Lower case, then the first character and every character after a blank upper-cased.
std::string CapitalWords(std::string_view text);
// A blank after a character outside DashKeep becomes "-".
std::string SpacesToDashes(std::string_view text);
// Every run of blanks becomes one blank.
std::string SqueezeSpaces(std::string_view text);
// Trimmed and centred in 75 columns, without trailing blanks.
std::string CenterText(std::string_view text);

// What the seventeen transform keys need besides the text.
struct TransformTools {
  const XlatTable& xlatTable;
  Random& random;
  const StandIns& standIns;
};

inline constexpr int kTransformCount = 17;
// Transform `number` of `text`, numbered in the order of the keys: Alt-F1 to
// Alt-F10 are 1 to 10, Ctrl-F1 to Ctrl-F7 are 11 to 17. Any other number
// leaves the text unchanged.
std::string ApplyTransform(int number, std::string_view text, const TransformTools& tools);

}  // namespace wrf
