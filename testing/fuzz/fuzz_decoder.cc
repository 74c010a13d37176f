// Fuzz target: wrfdec's decoder over an arbitrary message; it writes only plain names here, and only whole blocks.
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
  wrf::CapturedConsole console, errors;
  auto result = wrf::DecodeResult::kDamaged;
  try {
    result = wrf::DecodeFile("mail.txt", wrf::Existing::kKeep, console, errors);
  } catch (const wrf::RuntimeError&) {
    // An I/O error ends wrfdec through the run-time error path: an expected end.
  }
  // Whatever it wrote is a plain file here: never a directory, never anything outside;
  // and a block that was not whole leaves nothing beside the input.
  for (const auto& entry : std::filesystem::directory_iterator(".")) {
    if (!entry.is_regular_file()) __builtin_trap();
    if (result != wrf::DecodeResult::kWritten && entry.path().filename() != "mail.txt") __builtin_trap();
  }
  return 0;
}
