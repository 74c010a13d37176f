// ALSA's playback device as the audio sink: opened for each sound and closed after it, silent when there is none.
#include "platform/audio_alsa.h"

#include <gtest/gtest.h>

#include <chrono>
#include <vector>

namespace wrf {
namespace {

using std::chrono::steady_clock;

double SecondsSince(steady_clock::time_point start) {
  return std::chrono::duration<double>(steady_clock::now() - start).count();
}

// A short tune and a voice of 0.1 s; each must end within its length and a second.
void PlaySomething(AudioSink& audio) {
  auto start = steady_clock::now();
  audio.Tone(1193180.0 / 1126, 83);
  audio.Tone(0, 83);
  audio.Tone(880, 83);
  audio.EndTones();
  EXPECT_LT(SecondsSince(start), 0.25 + 1.5);
  std::vector<std::uint8_t> samples(1111, 0x80);
  start = steady_clock::now();
  audio.PlaySamples(11111, samples);
  EXPECT_LT(SecondsSince(start), 0.1 + 1.5);
}

TEST(AlsaAudio, TheDefaultDevicePlaysWhenThereIsOne) {
  AlsaAudio audio;
  if (!audio.DeviceAvailable()) GTEST_SKIP() << "no default ALSA playback device on this machine (no sound card)";
  PlaySomething(audio);
}

// ALSA's own "null" device takes the samples through the whole path without a card.
TEST(AlsaAudio, TheNullDeviceTakesTonesAndSamples) {
  AlsaAudio audio("null");
  ASSERT_TRUE(audio.DeviceAvailable());
  PlaySomething(audio);
}

TEST(AlsaAudio, AMissingDeviceIsSilentAtOnceAndSaysNothing) {
  AlsaAudio audio("hw:97,0");
  ::testing::internal::CaptureStderr();
  EXPECT_FALSE(audio.DeviceAvailable());
  const auto start = steady_clock::now();
  audio.Tone(440, 1000);
  audio.Tone(660, 1000);
  audio.EndTones();
  std::vector<std::uint8_t> samples(100000, 0x80);
  audio.PlaySamples(11111, samples);
  EXPECT_LT(SecondsSince(start), 0.5);
  EXPECT_EQ(::testing::internal::GetCapturedStderr(), "");
}

}  // namespace
}  // namespace wrf
