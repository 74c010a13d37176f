// The program's one pseudo-random generator: seeded from the clock at start, by tests at will.
#include "platform/random.h"

#include <charconv>
#include <chrono>

namespace wrf {

Random Random::FromClock() {
  auto now = std::chrono::high_resolution_clock::now().time_since_epoch().count();
  return Random(static_cast<std::uint32_t>(now ^ (now >> 32)));
}

Random Random::FromSeedOrClock(std::string_view seed) {
  std::uint32_t value = 0;
  auto [end, error] = std::from_chars(seed.data(), seed.data() + seed.size(), value);
  if (seed.empty() || error != std::errc() || end != seed.data() + seed.size()) return FromClock();
  return Random(value);
}

std::uint32_t Random::Below(std::uint32_t n) {
  if (n == 0) return 0;
  return std::uniform_int_distribution<std::uint32_t>(0, n - 1)(engine_);
}

}  // namespace wrf
