// The speaker and the sound card as one sink: square-wave tones and 8-bit samples, with a silent and a capturing one.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

namespace wrf {

class AudioSink {
 public:
  virtual ~AudioSink() = default;
  // True when a sound device can be opened now; it is closed again at once.
  virtual bool DeviceAvailable() = 0;
  // A square wave of `hertz` (0: silence) for `milliseconds`, after the tones
  // handed over before it; tones in a row join without a click. May return
  // before it is heard (by at most the device's buffer), so a caller that
  // times the tones with its own clock keeps the pace.
  virtual void Tone(double hertz, unsigned milliseconds) = 0;
  // Ends a row of tones: returns when they have been heard, or after their
  // length and a second at the most, and gives the device back.
  virtual void EndTones() = 0;
  // 8-bit unsigned mono samples at `rate` a second; returns when they have
  // been heard, or after their length and a second at the most.
  virtual void PlaySamples(unsigned rate, std::span<const std::uint8_t> samples) = 0;
};

// No device at all: everything is silent at once.
class NullAudio : public AudioSink {
 public:
  bool DeviceAvailable() override { return false; }
  void Tone(double, unsigned) override {}
  void EndTones() override {}
  void PlaySamples(unsigned, std::span<const std::uint8_t>) override {}
};

// Records what would have been heard, for tests: each row of tones up to its
// EndTones is one sound, with the tones of one frequency in a row joined;
// each PlaySamples is one sound.
class CaptureAudio : public AudioSink {
 public:
  struct PlayedTone {
    double hertz;
    unsigned milliseconds;
  };
  struct Sound {
    std::vector<PlayedTone> tones;  // a row of tones; empty for samples
    unsigned rate = 0;              // samples only
    std::vector<std::uint8_t> samples;
  };

  bool DeviceAvailable() override { return available_; }
  void Tone(double hertz, unsigned milliseconds) override;
  void EndTones() override { inTones_ = false; }
  void PlaySamples(unsigned rate, std::span<const std::uint8_t> samples) override;

  void SetAvailable(bool available) { available_ = available; }
  const std::vector<Sound>& sounds() const { return sounds_; }

 private:
  std::vector<Sound> sounds_;
  bool inTones_ = false;
  bool available_ = true;
};

}  // namespace wrf
