// The tagline guessing game of Alt-G: a tagline with its letters hidden, guessed a letter at a time against a gallows
// of seven stages.
#include "selector/hangman.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "testing/program_rig.h"
#include "testing/screen_dump.h"
#include "testing/tune_notes.h"

namespace wrf {
namespace {

using testing::ProgramRig;
using testing::ScreenText;

// The window's interior is columns 2-79 of rows 11-19; its line n is screen row 10 + n.
constexpr testing::ScreenRect kSecretLine{2, 11, 79, 11};
constexpr testing::ScreenRect kGallows{51, 13, 57, 17};
constexpr std::uint8_t kOnBlue = 0x10;

struct GameRig : ProgramRig {
  void Snapshot() {
    keyboard.Do([this] { snapshots.push_back(video); });
  }
  // Columns 1-49 of the window's line: the texts, left of the gallows.
  std::string Line(const Video& shot, int line) const { return ScreenText(shot, {2, 10 + line, 50, 10 + line})[0]; }
  // The sounds heard: "click" for the key clicks, the first note's index for a tune.
  std::vector<std::string> Heard() const {
    std::vector<std::string> heard;
    for (const CaptureAudio::Sound& sound : audio.sounds()) {
      if (sound.tones.size() == 1 && sound.tones[0].hertz == 1500 && sound.tones[0].milliseconds == 50) {
        heard.push_back("click");
        continue;
      }
      std::string notes = "tune";
      for (std::size_t t = 0; t < 2 && t < sound.tones.size(); ++t)
        notes += " " + std::to_string(testing::NoteOf(sound.tones[t].hertz));
      heard.push_back(notes);
    }
    return heard;
  }
  SoundDevices sound{audio, clock, keyboard};
  std::vector<Video> snapshots;
};

std::string Padded(std::string text) {
  text.resize(49, ' ');
  return text;
}

// The won tune opens on G and D of octave 2, the lost one on C and D.
const std::string kWonTune = "tune 31 26";
const std::string kLostTune = "tune 24 26";

TEST(Hangman, AGuessRevealsEveryPlaceInItsOwnCase) {
  GameRig rig;
  rig.Snapshot();
  rig.keyboard.Type("a");
  rig.Snapshot();
  rig.keyboard.Type("nA");  // the second A was guessed already: not even a click
  rig.Snapshot();
  rig.keyboard.Type("tebB");
  PlayHangman("Anna ate a banana!", rig.dialogs, rig.sound);
  ASSERT_EQ(rig.snapshots.size(), 3u);
  EXPECT_EQ(rig.Line(rig.snapshots[0], 1), Padded(" ____ ___ _ ______!"));
  EXPECT_EQ(rig.Line(rig.snapshots[1], 1), Padded(" A__a a__ a _a_a_a!"));
  EXPECT_EQ(rig.Line(rig.snapshots[2], 1), Padded(" Anna a__ a _anana!"));
  EXPECT_EQ(rig.Heard(), (std::vector<std::string>{"click", "click", "click", "click", "click", kWonTune}));
  // The window has closed: the screen under it is back.
  EXPECT_EQ(ScreenText(rig.video, kSecretLine)[0], std::string(78, ' '));
}

// The last screen shows as the closing tune ends: keys typed meanwhile are thrown away then.
TEST(Hangman, TheWinningTextAndTune) {
  GameRig rig;
  rig.keyboard.Type("hop");
  rig.Snapshot();
  rig.keyboard.Type("z");
  PlayHangman("Hop, hop.", rig.dialogs, rig.sound);
  ASSERT_EQ(rig.snapshots.size(), 1u);
  const Video& end = rig.snapshots[0];
  EXPECT_EQ(rig.Line(end, 1), Padded(" Hop, hop."));
  EXPECT_EQ(rig.Line(end, 2), Padded(" Yes! You DID IT! So you ARE a tagline master!"));
  EXPECT_EQ(rig.Line(end, 3), Padded(""));
  EXPECT_EQ(end.At(3, 12).attribute, kOnBlue | 10);  // light green
  EXPECT_EQ(rig.keyboard.pending(), 0u);
  EXPECT_EQ(rig.Heard(), (std::vector<std::string>{"click", "click", "click", kWonTune}));
}

TEST(Hangman, TheSeventhMissLoses) {
  GameRig rig;
  rig.keyboard.Type("xyzwvk");
  rig.Snapshot();
  rig.keyboard.Type("j");
  rig.Snapshot();
  PlayHangman("Quiet!", rig.dialogs, rig.sound);

  ASSERT_EQ(rig.snapshots.size(), 2u);
  // Six misses: the gallows without the second leg, the wrong letters on line 5, the game still on.
  const Video& six = rig.snapshots[0];
  EXPECT_EQ(ScreenText(six, kGallows),
            (std::vector<std::string>{" \xDA\xC4\xC4\xC4\xBF ", " \x01   \xB3 ", "\xDA\xC5\xBF  \xB3 ",
                                      "\xDA\xC1   \xB3 ", "    \xC4\xC1\xC4"}));
  EXPECT_EQ(rig.Line(six, 5), Padded(" X Y Z W V K"));
  EXPECT_EQ(rig.Line(six, 2), Padded(""));

  const Video& end = rig.snapshots[1];
  EXPECT_EQ(ScreenText(end, kGallows)[3], "\xDA\xC1\xBF  \xB3 ");
  EXPECT_EQ(rig.Line(end, 5), Padded(" X Y Z W V K J"));
  EXPECT_EQ(rig.Line(end, 1), Padded(" Quiet!"));
  EXPECT_EQ(rig.Line(end, 2), Padded(" You failed!! You are not a tagline master!"));
  EXPECT_EQ(rig.Line(end, 3), Padded(" You deserved to be HANG!"));
  EXPECT_EQ(end.At(3, 12).attribute, kOnBlue | 10);   // light green
  EXPECT_EQ(end.At(3, 13).attribute, kOnBlue | 12);   // light red
  EXPECT_EQ(end.At(52, 14).attribute, kOnBlue | 15);  // the gallows in white
  std::vector<std::string> expected(7, "click");
  expected.push_back(kLostTune);
  EXPECT_EQ(rig.Heard(), expected);
}

TEST(Hangman, ATaglineWithoutLettersIsWonByTheFirstGuess) {
  GameRig rig;
  rig.Snapshot();
  rig.keyboard.Type("q");
  PlayHangman("12:30, 4 > 3", rig.dialogs, rig.sound);
  EXPECT_EQ(rig.Line(rig.snapshots[0], 1), Padded(" 12:30, 4 > 3"));
  EXPECT_EQ(rig.Heard(), (std::vector<std::string>{"click", kWonTune}));
}

TEST(Hangman, KeysTheGameDoesNotTake) {
  GameRig rig;
  // Digits, blanks and extended keys (Up arrives as 0 and 48h, the code of H) are no guesses.
  rig.keyboard.Type("1 ?").Extended(0x48).Type("\r");
  rig.Snapshot();
  rig.keyboard.Type("\x1b");
  PlayHangman("Hi", rig.dialogs, rig.sound);
  EXPECT_EQ(rig.Line(rig.snapshots[0], 1), Padded(" __"));
  EXPECT_EQ(ScreenText(rig.snapshots[0], kGallows)[1], "     \xB3 ");
  // Esc clicks and leaves without a tune.
  EXPECT_EQ(rig.Heard(), (std::vector<std::string>{"click"}));
}

TEST(Hangman, TheWindow) {
  GameRig rig;
  rig.Snapshot();
  rig.keyboard.Type("\x1b");
  PlayHangman("Go", rig.dialogs, rig.sound);
  const Video& shot = rig.snapshots[0];
  const std::string top = ScreenText(shot, {1, 10, 80, 10})[0];
  EXPECT_EQ(top.front(), '\xC9');
  EXPECT_EQ(top.back(), '\xBB');
  EXPECT_NE(top.find("Guess that tagline"), std::string::npos) << top;
  EXPECT_EQ(ScreenText(shot, {1, 20, 1, 20})[0], "\xC8");
  EXPECT_EQ(shot.At(40, 15).attribute, kOnBlue | 15);
  EXPECT_EQ(ScreenText(shot, kGallows)[0], " \xDA\xC4\xC4\xC4\xBF ");
  EXPECT_EQ(ScreenText(shot, kGallows)[4], "    \xC4\xC1\xC4");
}

struct Entry {
  std::string text;
  TaglineKind kind;
};

TaglineList ListOf(const std::vector<Entry>& entries) {
  TaglineList list;
  for (const Entry& entry : entries) list.Add(entry.text, entry.kind);
  return list;
}

TEST(QualifiesForHangman, WhichEntriesCanBeTheSecret) {
  const std::string longest(76, 'x'), tooLong(77, 'x');
  const TaglineList list = ListOf({{"followed by a comment", TaglineKind::kNormal},
                                   {"a comment", TaglineKind::kComment},
                                   {"an alternate list", TaglineKind::kAltList},
                                   {longest, TaglineKind::kNormal},
                                   {tooLong, TaglineKind::kNormal},
                                   {"followed by a merge", TaglineKind::kNormal},
                                   {"a merge", TaglineKind::kMerge},
                                   {"followed by a normal one", TaglineKind::kNormal},
                                   {"the last", TaglineKind::kNormal}});
  const bool expected[] = {false, false, false, true, false, false, false, true, true};
  for (std::size_t i = 1; i <= list.count(); ++i)
    EXPECT_EQ(QualifiesForHangman(list, i), expected[i - 1]) << list.entries[i - 1].text;
}

TEST(StartHangman, PlaysOnlyATaglineThatQualifies) {
  for (std::uint32_t seed = 1; seed <= 5; ++seed) {
    GameRig rig;
    rig.random = Random(seed);
    rig.Snapshot();
    rig.keyboard.Type("\x1b");
    StartHangman(ListOf({{std::string(90, 'y'), TaglineKind::kNormal},
                         {"Not this", TaglineKind::kNormal},
                         {"one", TaglineKind::kComment},
                         {"Ok, go", TaglineKind::kNormal}}),
                 rig.dialogs, rig.sound);
    EXPECT_EQ(rig.Line(rig.snapshots[0], 1), Padded(" __, __")) << seed;
  }
}

TEST(StartHangman, AListWithoutOneGivesTheErrorBox) {
  const std::vector<TaglineList> lists = {
      ListOf({}),
      ListOf({{std::string(77, 'z'), TaglineKind::kNormal}, {std::string(100, 'z'), TaglineKind::kNormal}}),
      ListOf({{"comment", TaglineKind::kComment}, {"other file", TaglineKind::kAltList}}),
  };
  for (const TaglineList& list : lists) {
    GameRig rig;
    std::vector<SoundEvent> events;
    rig.dialogs.SetSoundHook([&](SoundEvent e) { events.push_back(e); });
    rig.Snapshot();
    rig.keyboard.Type(" ");
    StartHangman(list, rig.dialogs, rig.sound);
    ASSERT_EQ(rig.snapshots.size(), 1u);
    std::string screen;
    for (const std::string& row : ScreenText(rig.snapshots[0])) screen += row + "\n";
    EXPECT_NE(screen.find("Cannot find matching tagline for playing HangMan"), std::string::npos) << screen;
    EXPECT_EQ(events, std::vector<SoundEvent>{SoundEvent::kError});
    EXPECT_TRUE(rig.audio.sounds().empty());
  }
}

}  // namespace
}  // namespace wrf
