// Small text helpers shared across the programs: replacing, counting, fields, padding, numbers, dates.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "base/date_time.h"
#include "base/short_string.h"

namespace wrf {

// Every occurrence of `find` replaced by `replacement`, found case-sensitively
// from the left. Inserted text is never searched again, so a replacement that
// holds `find`, or forms it with its neighbours, cannot make this run for
// ever. The result is cut to 255 bytes. An empty `find` changes nothing.
std::string ReplaceAll(std::string_view text, std::string_view find, std::string_view replacement);
// The same with letters compared in upper case, so "btw", "Btw" and "BTW" all
// match; the text outside the occurrences keeps its case. For lines of a
// message, which may be of any length, so the result is not cut.
std::string ReplaceAllIgnoringCase(std::string_view text, std::string_view find, std::string_view replacement);

// How often `find` can be deleted from `text`, first occurrence first; an
// occurrence that a deletion forms counts too ("<<>>" holds "<>" twice).
std::uint8_t CountOccurrences(std::string_view find, std::string_view text);

std::string RemoveAll(std::string_view text, char c);

// The n-th field (1-based) of `text` split at `delimiter`; empty when there
// are fewer fields; the whole text when the delimiter does not occur.
std::string NthField(std::string_view text, char delimiter, std::uint8_t n);

std::string TrimLeft(std::string_view text);
std::string TrimRight(std::string_view text);
// Blanks appended up to `width`, then cut to `width`.
std::string PadRight(std::string_view text, std::size_t width);
// Blanks put in front up to `width`, then cut to `width` (the end goes).
std::string PadLeft(std::string_view text, std::size_t width);
// A shorter text gets (width - length) / 2 blanks in front; then PadRight.
std::string CenterIn(std::string_view text, std::size_t width);

// "ON " (with its trailing blank) or "OFF".
std::string OnOffText(bool on);

// An optional sign and decimal digits, or "$" followed by hexadecimal digits
// (either case), up to 32 bits, taken as a signed value; anything else or an
// overflow gives 0.
std::int32_t ReadNumber(std::string_view text);

// The clock's texts: "09:07", "09:07:05", "05-03-94", "05-Mar-94", "94", "Sat", "Mar".
std::string TimeText(const DateTime& now);
std::string LongTimeText(const DateTime& now);
std::string DateText(const DateTime& now);
std::string DateTextWithMonth(const DateTime& now);
std::string YearText(const DateTime& now);
std::string DayName(const DateTime& now);
std::string MonthName(const DateTime& now);

}  // namespace wrf
