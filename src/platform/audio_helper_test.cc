// Sound through the sound helper: the same samples reach the device as when played here, and no helper or device is
// silence.
#include "platform/audio_helper.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

#include "platform/audio_alsa.h"
#include "platform/trace.h"

namespace wrf {
namespace {

using std::chrono::steady_clock;

const std::string kHelper = std::string(WRF_BIN_DIR) + "/../libexec/wrenfold/wrfsound";

std::string FileBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// A scratch directory of the test's own.
struct Scratch {
  std::filesystem::path dir =
      std::filesystem::temp_directory_path() / ("wrf-helper-" + std::to_string(::getpid()) + "-" +
                                                ::testing::UnitTest::GetInstance()->current_test_info()->name());
  Scratch() { std::filesystem::create_directories(dir); }
  ~Scratch() { std::filesystem::remove_all(dir); }
  // ALSA's tee device: what is played goes to the null device and, raw, into the file.
  std::string Device(const std::string& name) const {
    return "tee:SLAVE=null,FILE=" + (dir / name).string() + ",FORMAT=raw";
  }
  std::string Path(const std::string& name) const { return (dir / name).string(); }
};

// A tune of three notes with a rest, as the tune player hands them over.
void PlayTune(AudioSink& audio) {
  audio.Tone(0, 40);
  audio.Tone(1193180.0 / 1126, 83);
  audio.Tone(0, 83);
  audio.Tone(880.5, 61);
  audio.EndTones();
}

void PlayVoice(AudioSink& audio) {
  std::vector<std::uint8_t> samples(2222);
  for (std::size_t i = 0; i < samples.size(); ++i) samples[i] = static_cast<std::uint8_t>(i * 37);
  audio.PlaySamples(11111, samples);
}

TEST(HelperAudio, WhatThePlayerSendsReachesTheDeviceByteForByteAsWhenPlayedHere) {
  Scratch scratch;
  {
    AlsaAudio here(scratch.Device("tune.here")), voiceHere(scratch.Device("voice.here"));
    ASSERT_TRUE(here.DeviceAvailable());
    PlayTune(here);
    PlayVoice(voiceHere);
  }
  {
    HelperAudio helper(kHelper, scratch.Device("tune.helper")), voiceHelper(kHelper, scratch.Device("voice.helper"));
    ASSERT_TRUE(helper.DeviceAvailable());
    PlayTune(helper);
    PlayVoice(voiceHelper);
  }
  const std::string tune = FileBytes(scratch.Path("tune.here")), voice = FileBytes(scratch.Path("voice.here"));
  // 50 ms of lead-in, the notes and the fade, 16-bit; the voice's 2222 samples.
  EXPECT_GT(tune.size(), 2u * 44100 * 250 / 1000);
  EXPECT_EQ(voice.size(), 2222u);
  EXPECT_TRUE(tune == FileBytes(scratch.Path("tune.helper"))) << "the tune differs";
  EXPECT_TRUE(voice == FileBytes(scratch.Path("voice.helper"))) << "the voice differs";
}

// No helper, or a helper without the device: silent at once, and the trace says why.
TEST(HelperAudio, NoHelperOrNoDeviceIsSilenceAndATraceLine) {
  Scratch scratch;
  struct Case {
    const char* name;
    std::string helper;
    std::string device;
    const char* traced;
  };
  const Case cases[] = {
      {"no helper", scratch.Path("missing/wrfsound"), "null", "not started"},
      {"no helper found beside the program", "", "null", "not found"},
      {"no device", kHelper, "hw:97,0", "no device hw:97,0"},
  };
  for (const Case& c : cases) {
    const std::string trace = scratch.Path("trace.log");
    std::filesystem::remove(trace);
    trace::Start(trace);
    const auto start = steady_clock::now();
    {
      HelperAudio audio(c.helper, c.device);
      EXPECT_FALSE(audio.DeviceAvailable()) << c.name;
      PlayTune(audio);
      PlayVoice(audio);
    }
    trace::Stop();
    EXPECT_LT(std::chrono::duration<double>(steady_clock::now() - start).count(), 1.0) << c.name;
    EXPECT_NE(FileBytes(trace).find(c.traced), std::string::npos) << c.name << ": " << FileBytes(trace);
  }
}

TEST(HelperAudio, NoSoundNoHelper) {
  Scratch scratch;
  const std::string trace = scratch.Path("trace.log");
  trace::Start(trace);
  {
    HelperAudio audio(kHelper, "null");
    audio.Tone(0, 100);  // a rest before any note
    audio.EndTones();
  }
  trace::Stop();
  EXPECT_EQ(FileBytes(trace).find("helper"), std::string::npos) << FileBytes(trace);
}

TEST(SystemAudio, WrfsoundPicksTheSink) {
  struct Case {
    const char* setting;
    bool available;
  };
  const Case cases[] = {{"off", false}, {"OFF", false}, {"null", true}, {"hw:97,0", false}};
  for (const Case& c : cases) EXPECT_EQ(MakeSystemAudio(c.setting)->DeviceAvailable(), c.available) << c.setting;
}

}  // namespace
}  // namespace wrf
