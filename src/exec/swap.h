// The swap decision before running another program: whether to swap, where, and on what medium.
//
// Expanded and extended memory do not exist here and the system pages memory by itself, so nothing
// is copied out; the decision still runs as configured, so that NOFILESWAP with swapping required
// still refuses to run the program, and a swap file is prepared and released as it always was.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "exec/program_lookup.h"
#include "platform/swap_file.h"

namespace wrf {

// swapMethods bits.
inline constexpr std::uint16_t kSwapEms = 0x01;
inline constexpr std::uint16_t kSwapXms = 0x02;
inline constexpr std::uint16_t kSwapFile = 0x04;
inline constexpr std::uint16_t kSwapXmsFirst = 0x10;
inline constexpr std::uint16_t kSwapNoPreallocate = 0x100;
inline constexpr std::uint16_t kSwapNoPreallocateRemote = 0x200;

// The largest free block as the old machine counted it: paragraphs of 16 bytes, at most FFFFh.
std::uint16_t FreeParagraphs(std::uint64_t freeMemory);

// Swapping happens only when the threshold is not below the largest free block.
bool SwapNeeded(std::uint16_t swapThreshold, std::uint64_t freeMemory);

// The first of TMP, TEMP, the current directory and "/" that is a directory
// this user may write; empty when none is.
std::string SwapDirectory(const ExecEnvironment& environment);

struct SwapMedium {
  std::uint16_t error = 0;       // kNoSwapMedium when none could be prepared
  std::optional<SwapFile> file;  // the swap file, released when the medium goes
};

// Prepares the first medium that works, in the configured order: expanded
// and extended memory (never present), then a swap file of `bytes`.
SwapMedium PrepareSwapMedium(std::uint16_t swapMethods, const ExecEnvironment& environment, std::uint64_t bytes);

}  // namespace wrf
