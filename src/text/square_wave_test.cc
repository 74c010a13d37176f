// Square-wave tones as 16-bit samples, every change of note ramped over a millisecond so that it does not click.
#include "text/square_wave.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace wrf {
namespace {

// Judges the generated tones by their samples alone: the pitch by counting changes of sign, the
// loudness by the absolute value. At the default rate a ramp is 48 samples long, so a change of
// note takes 96, half for the fade and half for the rise. The bounds on ramps allow 1 more for
// rounding, while a steady tone must have exactly full level.
constexpr int kFull = SquareWave::kAmplitude;
constexpr int kRampFrames = SquareWave::kRate / 1000;

// Sign changes between non-zero samples: two per period.
int SignChanges(const std::vector<std::int16_t>& samples, std::size_t from) {
  int changes = 0, last = 0;
  for (std::size_t i = from; i < samples.size(); ++i) {
    const int sign = samples[i] > 0 ? 1 : samples[i] < 0 ? -1 : 0;
    if (sign != 0 && last != 0 && sign != last) ++changes;
    // Zeros leave the last sign as it was, so a silent sample between two halves of the wave
    // neither adds nor hides a change.
    if (sign != 0) last = sign;
  }
  return changes;
}

TEST(SquareWave, FrequencyOfTheTone) {
  for (double hertz : {440.0, 1193180.0 / 1126, 8007.0}) {
    SquareWave wave;
    std::vector<std::int16_t> samples;
    wave.Append(hertz, 1000, samples);
    ASSERT_EQ(samples.size(), SquareWave::kRate);
    // 440 Hz for a second should give 880 changes; the 2 allows for the ends of the run.
    EXPECT_NEAR(SignChanges(samples, 0), 2 * hertz, 2) << hertz;
  }
}

TEST(SquareWave, SilenceIsZero) {
  SquareWave wave;
  std::vector<std::int16_t> samples;
  wave.Append(0, 20, samples);
  for (std::int16_t s : samples) ASSERT_EQ(s, 0);
}

TEST(SquareWave, ANoteRisesOverAMillisecondFromSilence) {
  SquareWave wave;
  std::vector<std::int16_t> samples;
  wave.Append(440, 10, samples);
  // The first sample is already one step up: 6000 / 48 = 125, within the bound of 126.
  for (int k = 0; k < kRampFrames; ++k) EXPECT_LE(std::abs(samples[k]), kFull * (k + 1) / kRampFrames + 1) << k;
  for (std::size_t k = kRampFrames; k < samples.size(); ++k) ASSERT_EQ(std::abs(samples[k]), kFull) << k;
}

TEST(SquareWave, ANewNoteFadesTheOldOneOutAndItselfIn) {
  SquareWave wave;
  std::vector<std::int16_t> samples;
  wave.Append(440, 100, samples);
  const std::size_t change = samples.size();
  wave.Append(880, 100, samples);
  // Down to nothing over the first millisecond, up again over the second.
  for (int k = 0; k < kRampFrames; ++k)
    EXPECT_LE(std::abs(samples[change + k]), kFull * (kRampFrames - k) / kRampFrames + 1) << k;
  // Near the turning point the sample is at most one step from zero, whether the fade has a tiny
  // rest left or the new note has begun.
  EXPECT_LE(std::abs(samples[change + kRampFrames]), kFull / kRampFrames + 1);
  for (int k = 2 * kRampFrames; k < 4 * kRampFrames; ++k) ASSERT_EQ(std::abs(samples[change + k]), kFull) << k;
  // Of the 100 ms the two ramps take 2, so 0.098 s remain: about 172 changes.
  EXPECT_NEAR(SignChanges(samples, change + 2 * kRampFrames), 2 * 880 * 0.098, 2);
}

// 83 ms hold about 43.4 periods, so the joint falls inside a period and a restarted phase would
// show.
TEST(SquareWave, TheSameNoteGoesOnInPhase) {
  SquareWave split, whole;
  std::vector<std::int16_t> inParts, inOne;
  split.Append(523.25, 83, inParts);
  split.Append(523.25, 83, inParts);
  whole.Append(523.25, 166, inOne);
  EXPECT_EQ(inParts, inOne);
}

TEST(SquareWave, FadeOutEndsInAMillisecond) {
  SquareWave wave;
  std::vector<std::int16_t> samples;
  wave.Append(440, 30, samples);
  const std::size_t end = samples.size();
  wave.FadeOut(samples);
  // One sample more is allowed because 48 subtractions of a rounded step may end just above zero.
  EXPECT_LE(samples.size() - end, static_cast<std::size_t>(kRampFrames) + 1);
  EXPECT_LE(std::abs(samples.back()), kFull / kRampFrames + 1);
}

TEST(SquareWave, StepsOfAnOddLengthDoNotDrift) {
  // 83 ms at 44,100 Hz is 3660.3 frames: the fractions are carried on.
  SquareWave wave(44100);
  std::vector<std::int16_t> samples;
  for (int step = 0; step < 12; ++step) wave.Append(440, 83, samples);
  // 12 x 83 + 4 ms make one second. With the fractions dropped it would be 12 x 3660 + 176 = 44096
  // samples, four short.
  wave.Append(440, 4, samples);
  EXPECT_EQ(samples.size(), 44100u);
}

}  // namespace
}  // namespace wrf
