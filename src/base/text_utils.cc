// Small text helpers shared across the programs: replacing, counting, fields, padding, numbers, dates.
#include "base/text_utils.h"

#include <array>
#include <limits>

namespace wrf {
namespace {

// Builds new strings from views and reads numbers out of them, keeping no state between calls.
// Both replace functions run through ReplaceFound and differ only in what is searched and how wide
// the result may be. NthField relies on CountOccurrences to know that a field exists before
// walking to it, and CenterIn leaves its right side and the cut to PadRight. The clock's texts are
// joined from two-digit numbers and these name tables, with YearText serving both date texts.
constexpr std::array<std::string_view, 12> kMonthNames = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                                          "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
constexpr std::array<std::string_view, 7> kDayNames = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};

// Only the value modulo 100 is shown, so 1994 gives "94". A remainder keeps its sign in C++: -7 is
// moved to 93 first, as the characters would otherwise fall below '0'.
std::string TwoDigits(int value) {
  value %= 100;
  if (value < 0) value += 100;
  return {static_cast<char>('0' + value / 10), static_cast<char>('0' + value % 10)};
}

int HexDigit(unsigned char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

}  // namespace

// Sign, then decimal digits or "$" and hex digits. Decimal values must fit a
// signed 32-bit number; hex ones 32 bits, read as signed.
std::int32_t ReadNumber(std::string_view text) {
  std::size_t i = 0;
  bool negative = false;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
  bool hex = i < text.size() && text[i] == '$';
  if (hex) ++i;
  if (i == text.size()) return 0;
  const std::uint64_t base = hex ? 16 : 10;
  // The bound depends on base and sign: 2147483648 fits only after "-", while hex digits may fill
  // all 32 bits.
  const std::uint64_t limit =
      hex ? 0xFFFFFFFFull
          : (negative ? 0x80000000ull : static_cast<std::uint64_t>(std::numeric_limits<std::int32_t>::max()));
  std::uint64_t magnitude = 0;
  for (; i < text.size(); ++i) {
    unsigned char c = static_cast<unsigned char>(text[i]);
    int digit = hex ? HexDigit(c) : (c >= '0' && c <= '9' ? c - '0' : -1);
    if (digit < 0) return 0;
    magnitude = magnitude * base + static_cast<std::uint64_t>(digit);
    // Checked after each digit, so magnitude is at most 0xFFFFFFFF before the next multiplication
    // and the 64-bit product cannot wrap, however long the text is.
    if (magnitude > limit) return 0;
  }
  std::uint32_t bits = static_cast<std::uint32_t>(magnitude);
  // Unsigned negation is defined for every value: "-$10" becomes 0xFFFFFFF0, read as -16, and
  // 0x80000000 stays itself, the smallest 32-bit number.
  if (negative) bits = 0u - bits;
  return static_cast<std::int32_t>(bits);
}

namespace {

// Replaces, in `text`, the occurrences of `find` found in `searched` (the
// text itself, or a copy of the same length with letters mapped). Inserted
// text is never searched, so this always ends.
std::string ReplaceFound(std::string_view text, std::string_view searched, std::string_view find,
                         std::string_view replacement, std::size_t width) {
  // An empty string is found at every position without moving pos on, so the loop would make no
  // headway.
  if (find.empty()) return CutTo(text, width);
  std::string result;
  std::size_t pos = 0;
  for (std::size_t hit = searched.find(find); hit != std::string_view::npos; hit = searched.find(find, pos)) {
    // An offset found in `searched` is used directly in `text`, which is why both must have the
    // same length.
    result.append(text.substr(pos, hit - pos));
    result.append(replacement);
    pos = hit + find.size();
    // Stops growth once the cut is certain: 255 times "a" with "bbbb" ends after 64 hits at 256
    // bytes. The tail appended below then lies beyond width and is cut off.
    if (result.size() >= width) break;
  }
  result.append(text.substr(pos));
  return CutTo(result, width);
}

}  // namespace

std::string ReplaceAll(std::string_view text, std::string_view find, std::string_view replacement) {
  return ReplaceFound(text, text, find, replacement, kShortStringMax);
}

std::string ReplaceAllIgnoringCase(std::string_view text, std::string_view find, std::string_view replacement) {
  // Only the searched copies are upper-cased; the kept parts come from `text` itself.
  return ReplaceFound(text, UpperCase(text), UpperCase(find), replacement, std::string::npos);
}

std::uint8_t CountOccurrences(std::string_view find, std::string_view text) {
  if (find.empty()) return 0;
  std::string rest(text);
  std::uint8_t count = 0;
  // Searching from the start after each deletion finds what it joined: "<<>>" loses its inner
  // pair, then the outer one is found at 0.
  for (std::size_t hit = rest.find(find); hit != std::string::npos; hit = rest.find(find)) {
    rest.erase(hit, find.size());
    ++count;
  }
  return count;
}

std::string RemoveAll(std::string_view text, char c) {
  std::string result;
  for (char ch : text)
    if (ch != c) result.push_back(ch);
  return result;
}

std::string NthField(std::string_view text, char delimiter, std::uint8_t n) {
  const std::string_view delim(&delimiter, 1);
  // Deleting a single character forms no new hits, so this is the plain number of delimiters.
  if (n > CountOccurrences(delim, text) + 1) return {};
  std::size_t start = 0;
  // Each step lands just behind a delimiter: for field 3 of "a,b,c" start goes 0, 2, 4. With n 0
  // or 1 the loop is skipped, so both give the first field.
  for (int field = 1; field < n; ++field) start = text.find(delimiter, start) + 1;
  std::size_t end = text.find(delimiter, start);
  return std::string(text.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start));
}

std::string TrimLeft(std::string_view text) {
  std::size_t first = text.find_first_not_of(' ');
  return first == std::string_view::npos ? std::string() : std::string(text.substr(first));
}

std::string TrimRight(std::string_view text) {
  std::size_t last = text.find_last_not_of(' ');
  return last == std::string_view::npos ? std::string() : std::string(text.substr(0, last + 1));
}

std::string PadRight(std::string_view text, std::size_t width) {
  width = std::min(width, kShortStringMax);
  std::string result = CutTo(text, width);
  result.resize(width, ' ');
  return result;
}

std::string PadLeft(std::string_view text, std::size_t width) {
  width = std::min(width, kShortStringMax);
  // The comparison comes first because the sizes are unsigned and a longer text would wrap the
  // difference.
  std::string result(text.size() < width ? width - text.size() : 0, ' ');
  result.append(text);
  return CutTo(result, width);
}

std::string CenterIn(std::string_view text, std::size_t width) {
  // An odd blank goes to the right: "ab" in 7 gets 2 in front and 3 behind.
  std::size_t lead = text.size() < width ? (width - text.size()) / 2 : 0;
  return PadRight(std::string(lead, ' ') + std::string(text), width);
}

std::string OnOffText(bool on) { return on ? "ON " : "OFF"; }

std::string TimeText(const DateTime& now) { return TwoDigits(now.hour) + ":" + TwoDigits(now.minute); }

std::string LongTimeText(const DateTime& now) { return TimeText(now) + ":" + TwoDigits(now.second); }

std::string DateText(const DateTime& now) {
  return TwoDigits(now.day) + "-" + TwoDigits(now.month) + "-" + YearText(now);
}

std::string DateTextWithMonth(const DateTime& now) {
  return TwoDigits(now.day) + "-" + MonthName(now) + "-" + YearText(now);
}

std::string YearText(const DateTime& now) { return TwoDigits(now.year); }

std::string DayName(const DateTime& now) {
  // Days count from 0 for Sunday; a value outside 0 to 6 gives an empty text instead of reading
  // past the table.
  return std::string(now.dayOfWeek >= 0 && now.dayOfWeek < 7 ? kDayNames[now.dayOfWeek] : "");
}

std::string MonthName(const DateTime& now) {
  // Months count from 1, hence the shift by one; a month outside 1 to 12 leaves the name empty.
  return std::string(now.month >= 1 && now.month <= 12 ? kMonthNames[now.month - 1] : "");
}

}  // namespace wrf
