// The seventeen tagline transforms of the selector and the character tables they use.
#include "steps/transforms.h"

#include <algorithm>

#include "base/short_string.h"
#include "base/text_utils.h"
#include "text/charset.h"

namespace wrf {
namespace {

bool IsLowerLetter(unsigned char c) { return c >= 'a' && c <= 'z'; }

bool IsGarbage(unsigned char c) {
  return std::find(GarbageCharacters.begin(), GarbageCharacters.end(), c) != GarbageCharacters.end();
}

unsigned char At(std::string_view text, std::size_t i) { return static_cast<unsigned char>(text[i]); }

// Blanks and garbage characters already in the text.
std::size_t GarbageCount(std::string_view text) {
  // No garbage character is a blank or listed twice, so no byte is counted twice: "!#$ %&" gives 1
  // + 5 = 6, its full length.
  std::size_t count = CountOccurrences(" ", text);
  for (unsigned char g : GarbageCharacters) count += CountOccurrences(std::string(1, static_cast<char>(g)), text);
  return count;
}

// A word may become garbage when it starts the text or follows a blank and
// does not begin with a garbage character (0-based index of its first byte).
bool GarbageStart(std::string_view text, std::size_t i) {
  // i == 0 is tested first so that text[i - 1] is not read before the start.
  return (i == 0 || text[i - 1] == ' ') && !IsGarbage(At(text, i));
}

using TransformFunction = std::string (*)(std::string_view, const TransformTools&);

// In the order of the keys: Alt-F1 ... Alt-F10, Ctrl-F1 ... Ctrl-F7.
constexpr std::array<TransformFunction, kTransformCount> kTransforms = {
    [](std::string_view t, const TransformTools&) { return LowerCase(t); },
    [](std::string_view t, const TransformTools&) { return UpperCase(t); },
    [](std::string_view t, const TransformTools&) { return GreekText(t); },
    [](std::string_view t, const TransformTools& tools) { return MixedCaseText(t, tools.random); },
    [](std::string_view t, const TransformTools& tools) { return FlipText(t, tools.standIns); },
    [](std::string_view t, const TransformTools&) { return RemoveSpaces(t); },
    [](std::string_view t, const TransformTools& tools) { return XlatText(t, tools.xlatTable, tools.standIns); },
    [](std::string_view t, const TransformTools&) { return RemoveVowels(t); },
    [](std::string_view t, const TransformTools& tools) { return PotLuckText(t, tools.random, tools.standIns); },
    [](std::string_view t, const TransformTools& tools) { return AddGarbage(t, tools.random); },
    [](std::string_view t, const TransformTools&) { return Rot13Text(t); },
    [](std::string_view t, const TransformTools&) { return CapitalWords(t); },
    [](std::string_view t, const TransformTools&) { return SpacesToDashes(t); },
    [](std::string_view t, const TransformTools&) { return SqueezeSpaces(t); },
    [](std::string_view t, const TransformTools&) { return PadLeft(t, kTaglineWidth); },
    [](std::string_view t, const TransformTools&) { return TrimLeft(t); },
    [](std::string_view t, const TransformTools&) { return CenterText(t); },
};

}  // namespace

std::string GreekText(std::string_view text) {
  // Upper-casing first lets one 26-entry table serve both cases: "b" becomes "B", index 1, then
  // E1h.
  std::string result = UpperCase(text);
  for (char& c : result) {
    unsigned char u = static_cast<unsigned char>(c);
    if (u >= 'A' && u <= 'Z') c = static_cast<char>(GreekTable[u - 'A']);
  }
  return result;
}

std::string MixedCaseText(std::string_view text, Random& random) {
  std::string result = LowerCase(text);
  // One draw per byte, blanks and digits included, so the number of draws depends on the length
  // alone.
  for (char& c : result)
    if (random.Below(2) == 1) c = static_cast<char>(UpperChar(static_cast<unsigned char>(c)));
  return result;
}

std::string FlipText(std::string_view text, const StandIns& standIns) {
  // A stand-in pair is one character: it keeps its two bytes in order.
  std::vector<bool> inPair = StandInBytes(text, standIns);
  std::string reversed;
  reversed.reserve(text.size());
  for (std::size_t i = text.size(); i > 0; --i) {
    // Byte i - 1 is the next to copy. i >= 2 keeps i - 2 from wrapping, and the extra --i steps
    // over the second byte of the pair.
    if (inPair[i - 1] && i >= 2 && inPair[i - 2]) {
      reversed.append(text.substr(i - 2, 2));
      --i;
    } else {
      reversed.push_back(text[i - 1]);
    }
  }
  // Reversal turns the mark "<>" into "><": "one<>two" is "owt><eno" until this replacement makes
  // it "owt<>eno".
  return ReplaceAll(reversed, "><", "<>");
}

std::string RemoveSpaces(std::string_view text) { return RemoveAll(text, ' '); }

// The table maps code page 437 characters; stand-in pairs are left alone.
std::string XlatText(std::string_view text, const XlatTable& table, const StandIns& standIns) {
  std::string result(text);
  std::vector<bool> inPair = StandInBytes(text, standIns);
  // A byte goes through the table once: with A set to B and 8Eh set to A, 8Eh ends as A, not B.
  for (std::size_t i = 0; i < result.size(); ++i)
    if (!inPair[i]) result[i] = static_cast<char>(table[static_cast<unsigned char>(result[i])]);
  return result;
}

std::string RemoveVowels(std::string_view text) {
  std::string result(text);
  for (char vowel : std::string_view("AaOoUuIiEeYy")) result = RemoveAll(result, vowel);
  return result;
}

std::string PotLuckText(std::string_view text, Random& random, const StandIns& standIns) {
  // Each unkept place of the result takes an unused unkept character of the
  // source; there are exactly as many of both, so every draw can succeed. Used
  // characters become blanks in the source, and stand-in pairs stay where they stand.
  std::string source(text);
  // Place i of result still holds its original character when the loop gets there, so the keep and
  // case tests see the old text.
  std::string result(text);
  const std::vector<bool> inPair = StandInBytes(text, standIns);
  const auto length = static_cast<std::uint32_t>(text.size());
  for (std::size_t i = 0; i < result.size(); ++i) {
    if (PotLuckKeep.Has(At(result, i)) || inPair[i]) continue;
    std::uint32_t j;
    do {
      // j is 1-based, so a 0 is drawn again; j < 1 must be tested before the lookups at j - 1.
      j = random.Below(length + 1);
    } while (j < 1 || PotLuckKeep.Has(At(source, j - 1)) || inPair[j - 1]);
    unsigned char c = UpperChar(At(source, j - 1));
    // The blank is in PotLuckKeep, so later draws refuse this position and no character is used
    // twice.
    source[j - 1] = ' ';
    // Adding 20h lower-cases a letter, "B" 42h to "b" 62h, but it is applied to whatever was
    // drawn: "#" 23h becomes "C" 43h.
    if (IsLowerLetter(At(result, i))) c = static_cast<unsigned char>(c + 0x20);
    result[i] = static_cast<char>(c);
  }
  return result;
}

std::string AddGarbage(std::string_view text, Random& random) {
  const std::size_t length = text.size();
  if (GarbageCount(text) >= length) return std::string(text);
  // The draw below repeats until it hits a start, so without one it would never end. "!ab" has one
  // garbage character in three bytes, passes the count test and is returned here.
  bool anyStart = false;
  for (std::size_t i = 0; i < length && !anyStart; ++i) anyStart = GarbageStart(text, i);
  if (!anyStart) return std::string(text);

  std::uint32_t p;  // 1-based, as drawn
  do {
    p = random.Below(static_cast<std::uint32_t>(length) + 1);
  } while (p < 1 || !GarbageStart(text, p - 1));
  // Read as a 0-based index, p already names the character after the first. In "one two" with p =
  // 5, end runs from 5 to 7 and bytes 4 to 6 are replaced.
  std::size_t end = p;  // 1-based last character of the word
  while (end < length && text[end] != ' ') ++end;

  std::string result(text);
  for (std::size_t k = p - 1; k < end; ++k)
    result[k] = static_cast<char>(GarbageCharacters[random.Below(GarbageCharacters.size())]);
  return result;
}

// The halves of the alphabet change places: "M" + 13 is "Z" and "N" - 13 is "A", so letters stay
// letters and a second call undoes the first.
unsigned char Rot13Char(unsigned char c) {
  if ((c >= 'A' && c <= 'M') || (c >= 'a' && c <= 'm')) return static_cast<unsigned char>(c + 13);
  if ((c >= 'N' && c <= 'Z') || (c >= 'n' && c <= 'z')) return static_cast<unsigned char>(c - 13);
  return c;
}

std::string Rot13Text(std::string_view text) {
  std::string result(text);
  for (char& c : result) c = static_cast<char>(Rot13Char(static_cast<unsigned char>(c)));
  return result;
}

std::string CapitalWords(std::string_view text) {
  std::string result = LowerCase(text);
  for (std::size_t i = 0; i < result.size(); ++i) {
    if (i == 0 || result[i - 1] == ' ') result[i] = static_cast<char>(UpperChar(At(result, i)));
  }
  return result;
}

std::string SpacesToDashes(std::string_view text) {
  std::string result(text);
  // Starting at 1 leaves a leading blank alone. The test reads result, where the blank before may
  // already be a dash; dash and blank are both in DashKeep, so only the first blank of a run
  // changes: "a   b" gives "a-  b".
  for (std::size_t i = 1; i < result.size(); ++i) {
    if (result[i] == ' ' && !DashKeep.Has(At(result, i - 1))) result[i] = '-';
  }
  return result;
}

// The search is repeated because one round of replacing can leave two blanks side by side, as in a
// run of four.
std::string SqueezeSpaces(std::string_view text) {
  std::string result(text);
  while (result.find("  ") != std::string::npos) result = ReplaceAll(result, "  ", " ");
  return result;
}

// The ends are trimmed first so that they do not shift the centre: "  abc  " counts as three
// characters and gets (75 - 3) / 2 = 36 blanks before it.
std::string CenterText(std::string_view text) { return TrimRight(CenterIn(TrimRight(TrimLeft(text)), kTaglineWidth)); }

std::string ApplyTransform(int number, std::string_view text, const TransformTools& tools) {
  if (number < 1 || number > kTransformCount) return std::string(text);
  // Number 1 is entry 0 and 17 is entry 16, so reordering kTransforms changes what the keys do. A
  // list shorter than kTransformCount would still compile and end in null pointers.
  return kTransforms[static_cast<std::size_t>(number - 1)](text, tools);
}

}  // namespace wrf
