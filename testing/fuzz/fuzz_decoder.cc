// Fuzz target: wrfdec's decoder over an arbitrary message; it may write only plain names in its directory.
#include <cstddef>
#include <cstdint>
#include <filesystem>

#include "encoding/decoder.h"
#include "platform/crash.h"
#include "testing/fuzz/fuzz_scratch.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  wrf::fuzz::EnterScratchDirectory();
  wrf::fuzz::ClearScratchDirectory();
  wrf::fuzz::PutInput("mail.txt", data, size);
  wrf::CapturedConsole console;
  try {
    wrf::DecodeFile("mail.txt", console);
  } catch (const wrf::RuntimeError&) {
    // An I/O error ends wrfdec through the run-time error path: an expected end.
  }
  // Whatever it wrote is a plain file here: never a directory, never anything outside.
  for (const auto& entry : std::filesystem::directory_iterator("."))
    if (!entry.is_regular_file()) __builtin_trap();
  return 0;
}
