// The music-string player: notes, lengths, tempo, octaves and modes, one step every 83 milliseconds on the speaker.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "platform/audio.h"
#include "platform/clock.h"
#include "platform/keyboard.h"

namespace wrf {

// The timer's input clock: the speaker sounds at this divided by a divisor.
inline constexpr double kTimerClockHertz = 1193180.0;
inline constexpr unsigned kTuneStepMilliseconds = 83;

// One timer divisor per semitone, index 0-83: 8000 Hz at index 83, each
// lower index an equal-tempered semitone lower.
inline constexpr std::size_t kDivisorCount = 84;
using DivisorTable = std::array<std::uint16_t, kDivisorCount>;
DivisorTable BuildDivisorTable();

// What a sound plays on: the sink, the clock whose delays time it, and the
// keyboard whose keys pressed meanwhile are thrown away afterwards.
struct SoundDevices {
  AudioSink& audio;
  Clock& clock;
  Keyboard& keyboard;
};

// Plays the music string (at most 255 characters) to its end. Every call
// starts from L4, T120, O4 and normal mode.
void PlayTune(std::string_view tune, const SoundDevices& devices);

// The speaker on at `hertz` for `milliseconds`, then off.
void PlayTone(double hertz, unsigned milliseconds, const SoundDevices& devices);

}  // namespace wrf
