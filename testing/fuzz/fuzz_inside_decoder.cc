// Fuzz target: UTF-8 decoded where it lies, 32 bytes at a time where it can be, against a character at a time.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "testing/inside_reference.h"
#include "text/charset.h"
#include "text/inside_decoder.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string input(reinterpret_cast<const char*>(data), size);
  // The first byte chooses where the decoding starts, as a byte-order mark would make it.
  const std::size_t from = size > 0 ? static_cast<std::size_t>(data[0] % 4) : 0;
  if (from > size) return 0;
  std::string text = input;
  wrf::StandIns standIns;
  const std::optional<std::size_t> decoded = wrf::DecodeUtf8InPlace(text, from, standIns);
  const std::string_view utf8 = std::string_view(input).substr(from);
  if (decoded.has_value() != wrf::IsValidUtf8(utf8)) __builtin_trap();
  if (!decoded) return 0;
  wrf::StandIns expectedTable;
  if (text.substr(0, *decoded) != wrf::testing::InsideOneCharacterAtATime(utf8, expectedTable)) __builtin_trap();
  return 0;
}
