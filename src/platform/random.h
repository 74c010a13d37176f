// The program's one pseudo-random generator: seeded from the clock at start, by tests at will.
#pragma once

#include <cstdint>
#include <random>
#include <string_view>

namespace wrf {

class Random {
 public:
  explicit Random(std::uint32_t seed) : engine_(seed) {}
  // A generator seeded from the system clock.
  static Random FromClock();
  // Seeded with `seed` when it is a decimal number (WRFSEED, so that a run can
  // be replayed), from the clock otherwise.
  static Random FromSeedOrClock(std::string_view seed);

  // A number from 0 to n - 1 (0 when n is 0).
  std::uint32_t Below(std::uint32_t n);
  // A number from 1 to n (n at least 1).
  std::uint32_t OneTo(std::uint32_t n) { return Below(n) + 1; }

 private:
  std::mt19937 engine_;
};

}  // namespace wrf
