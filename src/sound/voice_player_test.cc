// Voice files through the sound card's stand-in: the time constant at byte 30, 8-bit unsigned mono samples from
// byte 44.
#include "sound/voice_player.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "testing/temp_dir.h"

namespace wrf {
namespace {

using testing::TempDir;
using testing::WriteFile;

// A voice file: a header with the time constant at byte 30, then `samples`.
std::string VoiceFile(std::uint8_t timeConstant, const std::string& samples) {
  std::string header(kVoiceSamplesAt, '\0');
  // The new text is also 20 bytes long, 19 characters and \x1a, so the header stays at 44 bytes
  // and the samples start where the player looks for them.
  header.replace(0, 20, "Sample voice header\x1a");
  header[kVoiceTimeConstantAt] = static_cast<char>(timeConstant);
  return header + samples;
}

std::string Ramp(std::size_t count) {
  std::string samples;
  // The cast keeps the low byte: sample 37 is 259, stored as 3. The values repeat only after 256
  // samples, so a lost or shifted byte shows up in a comparison.
  for (std::size_t i = 0; i < count; ++i) samples.push_back(static_cast<char>(i * 7));
  return samples;
}

struct VoiceRig {
  VoiceRig() {
    settings.soundBlasterVector = 5 + 8;
    // Without this call the player has no reset port and stays silent. A constructor cannot use
    // ASSERT_TRUE, which returns from the function.
    EXPECT_TRUE(voice.ResetSoundBlaster(0x220));
  }
  TempDir dir;
  CaptureAudio audio;
  FakeMemory memory{1 << 30};
  Settings settings;
  VoicePlayer voice{audio, memory, settings};
};

TEST(VoiceRate, FromTheTimeConstant) {
  // The divisor is 256 less the constant: 166 gives 1000000 / 90 = 11111 with the fraction
  // dropped. The ends of the byte's range, 0 and 255, divide by 256 and by 1, so never by zero.
  const std::pair<int, unsigned> cases[] = {{166, 11111}, {0, 3906}, {206, 20000}, {255, 1000000}};
  for (auto [tc, rate] : cases) EXPECT_EQ(VoiceRate(static_cast<std::uint8_t>(tc)), rate) << tc;
}

TEST(PlayVoiceFile, PlaysTheSamplesAtTheirRate) {
  VoiceRig rig;
  const std::string samples = Ramp(300);
  WriteFile("hello.voc", VoiceFile(166, samples));
  rig.voice.PlayVoiceFile("HELLO.VOC");  // the settings keep names in upper case
  ASSERT_EQ(rig.audio.sounds().size(), 1u);
  EXPECT_EQ(rig.audio.sounds()[0].rate, 11111u);
  EXPECT_EQ(std::string(rig.audio.sounds()[0].samples.begin(), rig.audio.sounds()[0].samples.end()), samples);
}

TEST(PlayVoiceFile, ALongFilePlaysWhole) {
  VoiceRig rig;
  // The file is 204800 bytes with its header, well over 64 KB, and constant 131 gives 1000000 /
  // 125 = 8000.
  WriteFile("long.voc", VoiceFile(131, Ramp(std::size_t{200} * 1024 - kVoiceSamplesAt)));
  rig.voice.PlayVoiceFile("LONG.VOC");
  ASSERT_EQ(rig.audio.sounds().size(), 1u);
  EXPECT_EQ(rig.audio.sounds()[0].rate, 8000u);
  EXPECT_EQ(rig.audio.sounds()[0].samples.size(), std::size_t{200} * 1024 - kVoiceSamplesAt);
}

TEST(PlayVoiceFile, SilentCases) {
  struct Case {
    const char* what;
    std::string name;
    std::string file;  // written as "voice.voc" unless empty
  };
  // A file of just its header has size 44, which the player's size check still turns away; one
  // sample more would play. The case without a name does have a playable file on disk, so the
  // silence comes from the name alone.
  const Case cases[] = {
      {"a file of just its header", "VOICE.VOC", VoiceFile(166, "")},
      {"a file shorter than the header", "VOICE.VOC", "Sample voice"},
      {"a missing file", "ABSENT.VOC", ""},
      {"no name", "", VoiceFile(166, Ramp(10))},
      {"a directory", "SUB", ""},
  };
  for (const Case& c : cases) {
    VoiceRig rig;
    if (!c.file.empty()) WriteFile("voice.voc", c.file);
    std::filesystem::create_directory("sub");
    rig.voice.PlayVoiceFile(c.name);
    EXPECT_TRUE(rig.audio.sounds().empty()) << c.what;
  }
}

TEST(PlayVoiceFile, NoCardNoVectorOrTooLittleMemoryIsSilent) {
  struct Case {
    const char* what;
    std::uint16_t base;
    bool device;
    std::uint8_t vector;
    // The player wants the sample count plus 1000 bytes free. The file below has 100 samples, so
    // 1100 is just enough and 1099 is one short.
    std::uint64_t freeMemory;
    bool plays;
  };
  const Case cases[] = {
      {"a card", 0x220, true, 13, 1 << 20, true},
      {"no port", 0, true, 13, 1 << 20, false},
      {"no sound device", 0x220, false, 13, 1 << 20, false},
      {"no vector", 0x220, true, 0, 1 << 20, false},
      {"memory for the samples and 1000 bytes", 0x220, true, 13, 100 + 1000, true},
      {"memory short of that", 0x220, true, 13, 100 + 999, false},
  };
  for (const Case& c : cases) {
    TempDir dir;
    WriteFile("voice.voc", VoiceFile(166, Ramp(100)));
    CaptureAudio audio;
    // Must come before ResetSoundBlaster, the only place where the player asks for the device;
    // PlayVoiceFile later looks at the stored port.
    audio.SetAvailable(c.device);
    FakeMemory memory(c.freeMemory);
    Settings settings;
    settings.soundBlasterVector = c.vector;
    VoicePlayer voice(audio, memory, settings);
    // The reset depends on the port and the device alone, so it also answers true in the cases
    // that stay silent for want of a vector or of memory.
    EXPECT_EQ(voice.ResetSoundBlaster(c.base), c.base != 0 && c.device) << c.what;
    voice.PlayVoiceFile("VOICE.VOC");
    EXPECT_EQ(audio.sounds().size(), c.plays ? 1u : 0u) << c.what;
  }
}

// The common voice file format as a sound tool writes it: its header puts the time constant at byte 30.
TEST(PlayVoiceFile, AFileMadeBySox) {
  VoiceRig rig;
  if (std::system("command -v sox >/dev/null 2>&1") != 0) GTEST_SKIP() << "sox is not installed (scripts/setup)";
  ASSERT_EQ(std::system("sox -n -r 11111 -c 1 -b 8 -e unsigned tone.voc synth 0.2 sine 440"), 0);
  rig.voice.PlayVoiceFile("TONE.VOC");
  ASSERT_EQ(rig.audio.sounds().size(), 1u);
  // Only time constant 166 yields this rate: 165 gives 10989 and 167 gives 11235. A constant read
  // from another byte would therefore show here.
  EXPECT_EQ(rig.audio.sounds()[0].rate, 11111u);
  // 0.2 s at 11,111 Hz is 2222 samples, less the 12 that share the header's bytes, plus the end mark.
  EXPECT_NEAR(static_cast<double>(rig.audio.sounds()[0].samples.size()), 2222 - 12 + 1, 2);
}

}  // namespace
}  // namespace wrf
