// Square-wave tones as 16-bit samples, every change of note ramped over a millisecond so that it does not click.
#include "text/square_wave.h"

#include <algorithm>

namespace wrf {

SquareWave::SquareWave(unsigned rate) : rate_(rate), rampStep_(1000.0 / rate) {}

std::int16_t SquareWave::NextSample(double hertz) {
  if (hertz != hertz_ && level_ > 0) {
    // The old tone fades out first, still at its own frequency.
    level_ = std::max(0.0, level_ - rampStep_);
    if (level_ == 0) hertz_ = 0;
  } else {
    if (hertz != hertz_) phase_ = 0;
    hertz_ = hertz;
    const double target = hertz_ > 0 ? 1.0 : 0.0;
    level_ = level_ < target ? std::min(target, level_ + rampStep_) : std::max(target, level_ - rampStep_);
  }
  const double sign = phase_ < 0.5 ? 1.0 : -1.0;
  phase_ += hertz_ / rate_;
  phase_ -= static_cast<int>(phase_);
  return static_cast<std::int16_t>(sign * level_ * kAmplitude);
}

void SquareWave::Append(double hertz, unsigned milliseconds, std::vector<std::int16_t>& out) {
  const std::uint64_t scaled = static_cast<std::uint64_t>(milliseconds) * rate_ + remainder_;
  const std::uint64_t frames = scaled / 1000;
  remainder_ = static_cast<unsigned>(scaled % 1000);
  out.reserve(out.size() + frames);
  for (std::uint64_t i = 0; i < frames; ++i) out.push_back(NextSample(hertz));
}

void SquareWave::FadeOut(std::vector<std::int16_t>& out) {
  while (level_ > 0) out.push_back(NextSample(0));
}

}  // namespace wrf
