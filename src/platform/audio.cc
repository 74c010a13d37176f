// The speaker and the sound card as one sink: square-wave tones and 8-bit samples, with a silent and a capturing one.
#include "platform/audio.h"

namespace wrf {

void CaptureAudio::Tone(double hertz, unsigned milliseconds) {
  if (!inTones_) sounds_.emplace_back();
  inTones_ = true;
  std::vector<PlayedTone>& tones = sounds_.back().tones;
  if (!tones.empty() && tones.back().hertz == hertz)
    tones.back().milliseconds += milliseconds;
  else
    tones.push_back({hertz, milliseconds});
}

void CaptureAudio::PlaySamples(unsigned rate, std::span<const std::uint8_t> samples) {
  inTones_ = false;
  sounds_.push_back({{}, rate, {samples.begin(), samples.end()}});
}

}  // namespace wrf
