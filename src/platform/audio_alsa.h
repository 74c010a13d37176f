// ALSA's playback device as the audio sink (the sound helper's): opened for each sound and closed after it, silent when
// there is none.
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "platform/audio.h"
#include "text/square_wave.h"

namespace wrf {

// Nothing here ever writes a message or waits on a device that does not
// answer: a device that cannot be opened or that stops taking samples
// leaves the sound silent, and every wait ends after the sound's length and
// a second.
class AlsaAudio : public AudioSink {
 public:
  // `device` is an ALSA PCM name: "default", "null", "plughw:1" ...
  explicit AlsaAudio(std::string device = "default");
  ~AlsaAudio() override;
  AlsaAudio(const AlsaAudio&) = delete;
  AlsaAudio& operator=(const AlsaAudio&) = delete;

  bool DeviceAvailable() override;
  void Tone(double hertz, unsigned milliseconds) override;
  void EndTones() override;
  void PlaySamples(unsigned rate, std::span<const std::uint8_t> samples) override;

  struct Stream;

 private:
  std::string device_;
  std::unique_ptr<Stream> tones_;  // open from the first sounding tone to EndTones
  bool tonesFailed_ = false;       // the device refused this row of tones
  SquareWave wave_;
};

}  // namespace wrf
