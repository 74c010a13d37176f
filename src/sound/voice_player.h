// Voice files through the sound card's stand-in: the time constant at byte 30, 8-bit unsigned mono samples from
// byte 44.
#pragma once

#include <cstdint>
#include <string_view>

#include "platform/audio.h"
#include "platform/memory.h"
#include "records/settings.h"

namespace wrf {

// The time constant's byte and where the samples begin.
inline constexpr std::uint64_t kVoiceTimeConstantAt = 30;
inline constexpr std::uint64_t kVoiceSamplesAt = 44;

// The sample rate a time constant stands for: 1,000,000 div (256 - TC).
unsigned VoiceRate(std::uint8_t timeConstant);

class VoicePlayer {
 public:
  // No card is set up until ResetSoundBlaster answers true.
  VoicePlayer(AudioSink& audio, Memory& memory, const Settings& settings)
      : audio_(audio), memory_(memory), settings_(settings) {}

  // Sets the card up at `base` (SOUNDBLASTER's port): true when the base is a
  // port number and a sound device can be opened; otherwise no voice plays.
  bool ResetSoundBlaster(std::uint16_t base);
  // Plays the whole file and returns when it has been heard. Silent when no
  // card is set up, without an interrupt vector, for an empty name, a file
  // that cannot be read or too little memory.
  void PlayVoiceFile(std::string_view name);

 private:
  AudioSink& audio_;
  Memory& memory_;
  const Settings& settings_;
  std::uint16_t resetPort_ = 0;  // base + 06h once the card answered; 0 for no card
};

}  // namespace wrf
