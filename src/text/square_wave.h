// Square-wave tones as 16-bit samples, every change of note ramped over a millisecond so that it does not click.
#pragma once

#include <cstdint>
#include <vector>

namespace wrf {

class SquareWave {
 public:
  static constexpr unsigned kRate = 48000;
  static constexpr std::int16_t kAmplitude = 6000;  // a square wave is loud; a fifth of full scale

  explicit SquareWave(unsigned rate = kRate);

  // Appends `milliseconds` of `hertz` (0: silence). The wave goes on from
  // where the last call left it: a tone of the same frequency continues in
  // phase; another one is reached by fading the old one out and the new one
  // in, a millisecond each.
  void Append(double hertz, unsigned milliseconds, std::vector<std::int16_t>& out);
  // Appends the fade that takes a sounding tone down to silence.
  void FadeOut(std::vector<std::int16_t>& out);
  unsigned rate() const { return rate_; }

 private:
  std::int16_t NextSample(double hertz);

  unsigned rate_;
  double rampStep_;         // level change per sample: 0 to 1 in a millisecond
  double hertz_ = 0;        // the frequency sounding now
  double phase_ = 0;        // 0 to 1 over one period
  double level_ = 0;        // 0 to 1
  unsigned remainder_ = 0;  // milliseconds x rate not yet made into a sample, x 1000
};

}  // namespace wrf
