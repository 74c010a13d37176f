// The music-string player: notes, lengths, tempo, octaves and modes, one step every 83 milliseconds on the speaker.
#include "sound/tune_player.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "testing/scripted_keyboard.h"
#include "testing/tune_notes.h"

namespace wrf {
namespace {

constexpr int kSilence = -2;

// A stretch of what the speaker did: a note index (or silence) for some steps.
struct Stretch {
  int index;
  unsigned steps;
  bool operator==(const Stretch&) const = default;
};

std::ostream& operator<<(std::ostream& out, const Stretch& s) {
  return out << "{" << (s.index == kSilence ? std::string("silence") : std::to_string(s.index)) << ", " << s.steps
             << "}";
}

struct Played {
  std::vector<Stretch> stretches;
  unsigned milliseconds = 0;  // the time the clock was told to pass
};

// The note index whose tone has this frequency.
int IndexOf(double hertz) {
  if (hertz == 0) return kSilence;
  const int note = testing::NoteOf(hertz);
  EXPECT_NE(note, testing::kNoNote) << "a tone of " << hertz << " Hz is no note of the table";
  return note;
}

// What a tune plays on: a capturing sink, a clock that moves when told, scripted keys.
struct TuneRig {
  CaptureAudio audio;
  FakeClock clock;
  testing::ScriptedKeyboard keyboard;
  SoundDevices devices{audio, clock, keyboard};
};

Played Play(std::string_view tune) {
  TuneRig rig;
  PlayTune(tune, rig.devices);
  Played played;
  played.milliseconds = rig.clock.delayedMilliseconds();
  EXPECT_LE(rig.audio.sounds().size(), 1u) << tune;
  if (rig.audio.sounds().empty()) return played;
  for (const CaptureAudio::PlayedTone& tone : rig.audio.sounds()[0].tones) {
    EXPECT_EQ(tone.milliseconds % kTuneStepMilliseconds, 0u) << tune;
    played.stretches.push_back({IndexOf(tone.hertz), tone.milliseconds / kTuneStepMilliseconds});
  }
  return played;
}

TEST(DivisorTable, TellingRows) {
  const DivisorTable table = BuildDivisorTable();
  const std::pair<std::size_t, std::uint16_t> rows[] = {{0, 18019}, {9, 10714}, {45, 1339},
                                                        {48, 1126}, {57, 670},  {83, 149}};
  for (auto [index, divisor] : rows) EXPECT_EQ(table[index], divisor) << index;
}

// Each tune ends with the step that finds the string's end, silent.
TEST(PlayTune, WhatTheSpeakerPlays) {
  struct Case {
    const char* tune;
    std::vector<Stretch> expected;
  };
  const Case cases[] = {
      // 9 steps of C4: 8 sounding, 1 silent (normal mode), then the end.
      {"T120L4C", {{48, 8}, {kSilence, 2}}},
      {"t120l4c", {{48, 8}, {kSilence, 2}}},
      // A dotted quarter is 12 steps.
      {"C.", {{48, 11}, {kSilence, 2}}},
      {"C..", {{48, 14}, {kSilence, 3}}},
      {"C8", {{48, 5}, {kSilence, 1}}},
      {"L8C4", {{48, 8}, {kSilence, 2}}},
      {"L8C", {{48, 5}, {kSilence, 1}}},
      {"MLC", {{48, 9}, {kSilence, 1}}},
      {"MSC", {{48, 7}, {kSilence, 3}}},
      // M takes the next character whatever it is: the B is no note.
      {"MBC", {{48, 8}, {kSilence, 2}}},
      {"OC", {{0, 8}, {kSilence, 2}}},
      {"O9C", {{48, 8}, {kSilence, 2}}},
      {"O2G", {{31, 8}, {kSilence, 2}}},
      {">CC", {{60, 8}, {kSilence, 1}, {48, 8}, {kSilence, 2}}},
      {"<C", {{36, 8}, {kSilence, 2}}},
      {"O6>C", {{72, 8}, {kSilence, 2}}},
      {"O0<C", {{0, 8}, {kSilence, 2}}},
      {"> C", {{48, 8}, {kSilence, 2}}},
      {"C#D+E-", {{49, 8}, {kSilence, 1}, {51, 8}, {kSilence, 1}, {51, 8}, {kSilence, 2}}},
      {"O0C-", {{0, 8}, {kSilence, 2}}},
      {"O6B#", {{83, 8}, {kSilence, 2}}},
      // Octave 7 lies above the table and sounds an octave lower.
      {"O7C", {{72, 8}, {kSilence, 2}}},
      {"O7B", {{83, 8}, {kSilence, 2}}},
      {"O7<C", {{72, 8}, {kSilence, 2}}},
      {"N49", {{48, 1}, {kSilence, 1}}},
      {"N49N61", {{48, 1}, {60, 1}, {kSilence, 1}}},
      {"N0", {{kSilence, 2}}},
      {"N85", {{kSilence, 2}}},
      {"P4C", {{kSilence, 9}, {48, 8}, {kSilence, 2}}},
      {"P99C", {{kSilence, 9}, {48, 8}, {kSilence, 2}}},
      // Settings alone play nothing: two silent steps.
      {"T200", {{kSilence, 2}}},
      {"XC;C", {{48, 8}, {kSilence, 2}}},
      {"XCCC", {{kSilence, 2}}},
      // A reference counts as a missing number.
      {"L8L=size;C", {{48, 8}, {kSilence, 2}}},
      {"O=pitch;C", {{0, 8}, {kSilence, 2}}},
      {"T=speed;C", {{48, 8}, {kSilence, 2}}},
      {"L0C", {{48, 8}, {kSilence, 2}}},
      {"T31C", {{48, 8}, {kSilence, 2}}},
      {"T255C", {{48, 4}, {kSilence, 1}}},
      // Digits wrap in 16 bits: 65656 is 120.
      {"T65656L1C", {{48, 32}, {kSilence, 5}}},
      {"C Z?9D", {{48, 8}, {kSilence, 1}, {50, 8}, {kSilence, 2}}},
  };
  for (const Case& c : cases) {
    const Played played = Play(c.tune);
    EXPECT_EQ(played.stretches, c.expected) << c.tune;
    unsigned steps = 0;
    for (const Stretch& s : c.expected) steps += s.steps;
    EXPECT_EQ(played.milliseconds, steps * kTuneStepMilliseconds) << c.tune;
  }
}

TEST(PlayTune, AnEmptyTuneReturnsAtOnce) {
  TuneRig rig;
  rig.keyboard.Type("x");
  PlayTune("", rig.devices);
  EXPECT_TRUE(rig.audio.sounds().empty());
  EXPECT_EQ(rig.clock.delayedMilliseconds(), 0u);
  EXPECT_EQ(rig.keyboard.pending(), 1u);
}

TEST(PlayTune, KeysPressedMeanwhileAreThrownAway) {
  TuneRig rig;
  rig.keyboard.Type("ab").Extended(0x48);
  PlayTune("C", rig.devices);
  EXPECT_EQ(rig.keyboard.pending(), 0u);
}

TEST(PlayTune, OnlyTheFirst255CharactersPlay) {
  const std::string noise(255, 'Q');
  EXPECT_EQ(Play(noise + "C").stretches, (std::vector<Stretch>{{kSilence, 2}}));
  const Played many = Play(std::string(300, 'C'));
  EXPECT_EQ(many.milliseconds, (255 * 9 + 1) * kTuneStepMilliseconds);
}

// Whatever the string, it ends: every command moves on, and no note is longer than L1 at T32.
TEST(PlayTune, HostileStringsEnd) {
  std::mt19937 random(18);
  const std::string alphabet = "ABCDEFGNOPLTMX<>#+-.=;0123456789 Zz\x01\xFF";
  for (int round = 0; round < 200; ++round) {
    std::string tune;
    const std::size_t length = 1 + random() % 255;
    for (std::size_t i = 0; i < length; ++i) tune += alphabet[random() % alphabet.size()];
    const Played played = Play(tune);
    EXPECT_LE(played.milliseconds, (length * 137 + 2) * kTuneStepMilliseconds) << tune;
  }
}

TEST(PlayTone, SoundsThenStops) {
  TuneRig rig;
  PlayTone(1500, 50, rig.devices);
  ASSERT_EQ(rig.audio.sounds().size(), 1u);
  ASSERT_EQ(rig.audio.sounds()[0].tones.size(), 1u);
  EXPECT_EQ(rig.audio.sounds()[0].tones[0].hertz, 1500);
  EXPECT_EQ(rig.audio.sounds()[0].tones[0].milliseconds, 50u);
  EXPECT_EQ(rig.clock.delayedMilliseconds(), 50u);
}

}  // namespace
}  // namespace wrf
