// Made-up tagline lines for the benchmarks: a few words of our own, four to twelve to a line, each line once.
#pragma once

#include <cstdint>
#include <fstream>
#include <string>
#include <unordered_set>
#include <vector>

namespace wrf::bench {

inline constexpr const char* kWords[] = {
    "wren",    "fold",   "lamp",   "garden",  "kettle", "moss",   "ribbon",  "ladder",  "pebble", "harbour", "window",
    "thistle", "copper", "marble", "orchard", "candle", "willow", "teapot",  "lantern", "meadow", "saddle",  "biscuit",
    "puddle",  "cobble", "parcel", "button",  "clover", "hedge",  "acorn",   "barrel",  "timber", "pocket",  "anchor",
    "fiddle",  "mitten", "nettle", "otter",   "quill",  "raven",  "spindle", "tinker",  "umber",  "velvet",  "walnut",
    "yarrow",  "zephyr", "a",      "the",     "of",     "never",  "always",  "under",   "beside", "after",   "before",
    "sings",   "hides",  "bends",  "keeps",   "drops",  "finds",  "loses",   "mends",   "waits",  "rusts",   "glows"};
inline constexpr std::size_t kWordCount = sizeof(kWords) / sizeof(kWords[0]);

// Each line once: wrenfld would ask about duplicates before the selector.
inline std::vector<std::string> MadeUpLines(std::size_t count) {
  std::uint64_t state = 0x2545F4914F6CDD1DULL;
  auto next = [&] {
    state ^= state << 13;
    state ^= state >> 7;
    state ^= state << 17;
    return state;
  };
  std::vector<std::string> lines;
  std::unordered_set<std::string> seen;
  lines.reserve(count);
  while (lines.size() < count) {
    std::string line;
    const std::size_t words = 4 + next() % 9;
    for (std::size_t w = 0; w < words; ++w) {
      if (w > 0) line += ' ';
      line += kWords[next() % kWordCount];
    }
    line[0] = static_cast<char>(line[0] - 'a' + 'A');
    if (seen.insert(line).second) lines.push_back(line);
  }
  return lines;
}

// The same lines as a taglines file (CR LF) for wrenfld and as a plain file (LF) for the program beside it.
inline void WriteLines(const std::vector<std::string>& lines, const std::string& taglinesFile,
                       const std::string& plainFile) {
  std::ofstream taglines(taglinesFile, std::ios::binary);
  std::ofstream plain(plainFile, std::ios::binary);
  for (const std::string& line : lines) {
    taglines << line << "\r\n";
    plain << line << "\n";
  }
}

}  // namespace wrf::bench
