// What every fuzz target shares: a scratch directory to work in, and the input written there as a file.
#include "testing/fuzz/fuzz_scratch.h"

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

namespace wrf::fuzz {

namespace {

// The first EnterScratchDirectory call creates the directory, moves the process into it and
// registers its removal; later calls see the stored path and return. The other functions work
// relative to the current directory, so it must run before them.
std::string& ScratchPath() {
  static std::string path;
  return path;
}

void RemoveScratchDirectory() {
  std::error_code error;
  std::filesystem::remove_all(ScratchPath(), error);
}

}  // namespace

void EnterScratchDirectory() {
  if (!ScratchPath().empty()) return;
  const char* tmp = std::getenv("TMPDIR");
  // An unset or empty TMPDIR means /tmp. mkdtemp replaces the X's in this string, which then holds
  // the real name.
  std::string pattern = std::string(tmp && *tmp ? tmp : "/tmp") + "/wrf-fuzz-XXXXXX";
  if (::mkdtemp(pattern.data()) == nullptr || ::chdir(pattern.c_str()) != 0) std::abort();
  ScratchPath() = pattern;
  // The path's static string was built before this registration, so it outlives the handler.
  std::atexit(RemoveScratchDirectory);
}

void PutInput(const std::string& name, const std::uint8_t* data, std::size_t size) {
  std::ofstream out(name, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
}

void ClearScratchDirectory(const std::string& keep) {
  std::error_code error;
  for (const auto& entry : std::filesystem::directory_iterator(".", error))
    if (entry.path().filename() != keep) std::filesystem::remove_all(entry.path(), error);
}

}  // namespace wrf::fuzz
