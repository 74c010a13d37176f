// Fuzz target: cookconv's whole conversion of an arbitrary cookie or fortune file; it ends, and every line it writes is
// a taglines entry.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "platform/console.h"
#include "platform/console_input.h"
#include "platform/crash.h"
#include "platform/exit.h"
#include "testing/fuzz/fuzz_scratch.h"
#include "tools/cookconv/cookie_converter.h"

namespace {

std::string Contents(const char* name) {
  std::ifstream in(name, std::ios::binary);
  std::ostringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

// Each line ends with CR LF, holds at most 255 bytes and is an entry of a cookie.
bool AllEntries(const std::string& text) {
  for (std::size_t start = 0; start < text.size();) {
    std::size_t end = text.find("\r\n", start);
    if (end == std::string::npos) return false;
    const std::string_view line(text.data() + start, end - start);
    if (line.size() > 255 || !(line.starts_with("<COOKIE>") || line.starts_with("[MERGE]"))) return false;
    start = end + 2;
  }
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  wrf::fuzz::EnterScratchDirectory();
  wrf::fuzz::ClearScratchDirectory();
  // The first byte picks the converter: a cookie file, or a fortune file (-f).
  const bool fortunes = data[0] & 1;
  wrf::fuzz::PutInput("IN.CKE", data + 1, size - 1);
  wrf::CapturedConsole console;
  wrf::ScriptedInput keys("");
  int status = -1;
  try {
    status = fortunes ? wrf::RunCookieConverter({"-f", "IN.CKE", "OUT.TAG"}, console, keys)
                      : wrf::RunCookieConverter({"IN.CKE", "OUT.TAG"}, console, keys);
  } catch (const wrf::ProgramExit&) {
  } catch (const wrf::RuntimeError&) {
  }
  if (status != 0) return 0;
  const std::string out = Contents("OUT.TAG");
  if (!AllEntries(out)) __builtin_trap();
  // Each input byte goes out at most once, with a tag and a separator for each line or join.
  if (out.size() > 12 * size + 16) __builtin_trap();
  return 0;
}
