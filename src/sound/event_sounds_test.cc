// The sounds of the five events (error, comment, save, read, help): the configured voice file, then the configured
// tune.
#include "sound/event_sounds.h"

#include <gtest/gtest.h>

#include "testing/scripted_keyboard.h"
#include "testing/temp_dir.h"

namespace wrf {
namespace {

// Checks that PlayEventSound plays the voice file before the tune, does without either one, and
// takes both from the slot of its event. Each case builds a new rig with a small voice file and a
// card already set up, fills in settings, plays one event and looks at what the capturing sink
// recorded. The voice player and the devices refer to the rig's own members, so settings changed
// after construction still count, and a copied rig would refer back to the first one.
struct EventRig {
  EventRig() {
    std::string file(kVoiceSamplesAt, '\0');
    file[kVoiceTimeConstantAt] = static_cast<char>(166);
    testing::WriteFile("ding.voc", file + std::string(50, '\x90'));
    // PlayVoiceFile only asks that this is not 0; with 0 each voice case would be silent.
    settings.soundBlasterVector = 7 + 8;
    voice.ResetSoundBlaster(0x220);
  }
  // What each sound was: "voice" or "tune".
  std::vector<std::string> Heard() const {
    std::vector<std::string> heard;
    // Samples are recorded without tones, while a whole tune is one sound with its tones inside.
    for (const CaptureAudio::Sound& s : audio.sounds()) heard.push_back(s.tones.empty() ? "voice" : "tune");
    return heard;
  }
  testing::TempDir dir;
  CaptureAudio audio;
  FakeClock clock;
  testing::ScriptedKeyboard keyboard;
  FakeMemory memory{1 << 30};
  Settings settings;
  VoicePlayer voice{audio, memory, settings};
  SoundDevices devices{audio, clock, keyboard};
};

TEST(PlayEventSound, VoiceFirstThenTune) {
  struct Case {
    const char* what;
    const char* voc;
    const char* tune;
    std::vector<std::string> heard;
  };
  const Case cases[] = {
      {"both", "DING.VOC", "C", {"voice", "tune"}},
      {"the tune alone", "", "C", {"tune"}},
      {"the voice alone", "DING.VOC", "", {"voice"}},
      {"a missing voice file: the tune still plays", "GONE.VOC", "C", {"tune"}},
      {"neither", "", "", {}},
  };
  for (const Case& c : cases) {
    EventRig rig;
    rig.settings.vocFiles[kSoundSave] = c.voc;
    rig.settings.tunes[kSoundSave] = c.tune;
    PlayEventSound(SoundEvent::kSave, rig.settings, rig.voice, rig.devices);
    EXPECT_EQ(rig.Heard(), c.heard) << c.what;
  }
}

TEST(PlayEventSound, EachEventPlaysItsOwnSetting) {
  const SoundEvent events[] = {SoundEvent::kError, SoundEvent::kComment, SoundEvent::kSave, SoundEvent::kRead,
                               SoundEvent::kHelp};
  // Tune "N1" sounds index 0 of the divisor table, "N2" index 1 and so on, so the pitch tells
  // which slot was read. Both arrays hold five entries and must grow with kSoundEventCount.
  const char* tunes[] = {"N1", "N2", "N3", "N4", "N5"};
  for (int e = 0; e < kSoundEventCount; ++e) {
    EventRig rig;
    for (int slot = 0; slot < kSoundEventCount; ++slot) rig.settings.tunes[slot] = tunes[slot];
    PlayEventSound(events[e], rig.settings, rig.voice, rig.devices);
    ASSERT_EQ(rig.audio.sounds().size(), 1u) << e;
    const DivisorTable table = BuildDivisorTable();
    // The first tone is the note; the silent step that ends the tune comes after it. For event 0
    // this is 1193180 / 18019, about 66.2 Hz.
    EXPECT_EQ(rig.audio.sounds()[0].tones[0].hertz, kTimerClockHertz / table[static_cast<std::size_t>(e)]) << e;
  }
}

}  // namespace
}  // namespace wrf
