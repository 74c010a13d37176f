// What every fuzz target shares: a scratch directory to work in, and the input written there as a file.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace wrf::fuzz {

// Makes a fresh directory under $TMPDIR the current one, once per process.
void EnterScratchDirectory();
// Writes the bytes to `name` in the scratch directory.
void PutInput(const std::string& name, const std::uint8_t* data, std::size_t size);
// Removes every entry of the scratch directory but `keep`.
void ClearScratchDirectory(const std::string& keep = {});

}  // namespace wrf::fuzz
