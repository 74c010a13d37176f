// The one assembly of the interactive program: its devices and the run's records in, the whole screen side out.
#include "wrenfld/interactive_program.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "testing/program_rig.h"
#include "testing/screen_dump.h"
#include "testing/tune_notes.h"
#include "text/key_codes.h"

namespace wrf {
namespace {

using testing::ScreenText;

constexpr TaglineKind N = TaglineKind::kNormal;
constexpr TaglineKind C = TaglineKind::kComment;

struct ProgramRig : testing::ProgramRig {
  void Snapshot() {
    keyboard.Do([this] { snapshots.push_back(video); });
  }
  std::string Row(std::size_t shot, int row, std::size_t length) const {
    return ScreenText(snapshots.at(shot), {2, row, 79, row})[0].substr(0, length);
  }
  // The note index of the first tone of each sound heard; kNoNote for a click.
  std::vector<int> FirstNotes() const {
    std::vector<int> notes;
    for (const CaptureAudio::Sound& sound : audio.sounds())
      notes.push_back(sound.tones.empty() ? testing::kNoNote : testing::NoteOf(sound.tones[0].hertz));
    return notes;
  }
  std::vector<Video> snapshots;
};

// Alt-G in the selector: the game over it, its clicks and closing tune, then the selector again.
TEST(InteractiveProgram, AltGPlaysTheGameWithItsTunes) {
  struct Case {
    const char* keys;
    std::string verdict;
    int tuneNote;  // the closing tune opens on G (won) or C (lost) of octave 2
  };
  const Case cases[] = {
      {"ab", " Yes! You DID IT! So you ARE a tagline master!", 31},
      {"cdefghi", " You failed!! You are not a tagline master!", 24},
  };
  for (const Case& c : cases) {
    ProgramRig rig;
    rig.run.list.entries = {{"Ab", N}};
    rig.keyboard.Extended(keys::kAltG).Type(c.keys);
    // The game's last screen shows as its tune ends; a moment later the selector waits again.
    rig.Snapshot();
    rig.keyboard.Wait(1);
    rig.Snapshot();
    rig.keyboard.Type("\x1b");
    const SelectorOutcome outcome = rig.program.RunSelector(rig.run);
    EXPECT_EQ(rig.Row(0, 11, 3), " Ab") << c.keys;
    EXPECT_EQ(rig.Row(0, 12, c.verdict.size()), c.verdict) << c.keys;
    // The window has gone: the selector's list again.
    EXPECT_EQ(ScreenText(rig.snapshots[1], {1, 10, 80, 10})[0].find("Guess that tagline"), std::string::npos);
    EXPECT_EQ(ScreenText(rig.snapshots[1], {3, 4, 76, 4})[0].substr(0, 3), "Ab ") << c.keys;
    std::vector<int> heard(std::string(c.keys).size(), testing::kNoNote);
    heard.push_back(c.tuneNote);
    EXPECT_EQ(rig.FirstNotes(), heard) << c.keys;
    EXPECT_EQ(rig.run.list.entries.size(), 1u);
    EXPECT_EQ(outcome.kind, SelectorOutcome::Kind::kLeft);
  }
}

// The comment, help and error events play their tunes through the assembly's sound hook.
TEST(InteractiveProgram, EventSoundsPlayTheirTunes) {
  ProgramRig rig;
  rig.settings.tunes[kSoundComment] = "N10";
  rig.settings.tunes[kSoundHelp] = "N20";
  rig.settings.tunes[kSoundError] = "N30";
  // No tagline can be the game's: the one Normal entry is followed by a comment.
  rig.run.list.entries = {{"A comment", C}, {"Followed by a comment", N}, {"Another", C}};
  // Keys typed while a tune plays are dropped: each waits for the sound before it.
  rig.keyboard.Type("\r").Wait(1).Extended(keys::kF1).Wait(1).Type("\x1b").Extended(keys::kAltG).Wait(1);
  rig.keyboard.Type(" ").Wait(1).Type("\x1b");
  rig.program.RunSelector(rig.run);
  EXPECT_EQ(rig.FirstNotes(), (std::vector<int>{9, 19, 29}));
}

}  // namespace
}  // namespace wrf
