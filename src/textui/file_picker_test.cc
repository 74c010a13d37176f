// Tests of the file picker on temporary directory trees: the list, every key and mouse rule, directories, empty
// listings.
#include "textui/file_picker.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "base/path_ops.h"
#include "platform/files.h"
#include "testing/screen_dump.h"
#include "testing/temp_dir.h"
#include "testing/toolkit_rig.h"
#include "text/key_codes.h"

namespace wrf {
namespace {

using testing::ScreenText;
using testing::TempDir;
using testing::ToolkitRig;
using testing::WriteFile;

constexpr int kListColumn = 11;  // first column of the list
constexpr int kListRow = 13;     // screen row of list line 1

// The nine list lines as the display last showed them, trailing blanks dropped.
std::vector<std::string> ListLines(const ToolkitRig& rig) {
  // The tests call this after the picker has returned, so they rely on the last frame still
  // showing the open window.
  std::vector<std::string> lines = ScreenText(rig.display.frames().back().page, {kListColumn, kListRow, 26, 21});
  // On a blank line the search returns npos, and npos + 1 wraps to 0, so the whole line is erased.
  for (std::string& line : lines) line.erase(line.find_last_not_of(' ') + 1);
  return lines;
}

// The list line shown in white on red (0 when none is).
int HighlightedLine(const ToolkitRig& rig) {
  const Video::Page& page = rig.display.frames().back().page;
  int found = 0;
  for (int line = 1; line <= 9; ++line) {
    // The full width of 16 cells must be red, so the padding behind a short name is checked too.
    bool red = true;
    for (int column = kListColumn; column <= 26; ++column)
      red = red && page[(kListRow + line - 2) * Video::kColumns + column - 1].attribute == 0x4F;
    if (red) found = line;
  }
  return found;
}

// FileName(3) is "f03.tag" and FileName(12) is "f12.tag"; two digits keep name order the same as
// number order.
std::string FileName(int i) { return std::string(i < 10 ? "f0" : "f") + std::to_string(i) + ".tag"; }

// Files f01.tag ... so that with ".." the list holds `entries` entries, entry k being f(k-1).
void MakeFiles(const TempDir& dir, int entries) {
  for (int i = 1; i < entries; ++i) WriteFile(dir / FileName(i), "");
}

std::string EntryName(int entry) { return entry == 1 ? "<..>" : FileName(entry - 1); }

// The full path the picker gives for `name` in `dir`.
std::string PickedPath(const TempDir& dir, const std::string& name) { return ExpandPath(dir.path() + "/", "/") + name; }

TEST(FilePicker, ListsTheWayUpAndDirectoriesBeforeMatchingFiles) {
  TempDir dir;
  for (const char* name : {"old", "new"}) std::filesystem::create_directory(dir / name);
  for (const char* name : {"b.tag", "a.tag", "c.TAG", "notes.txt"}) WriteFile(dir / name, "");
  ToolkitRig rig;
  // The picker does not return until its loop ends, so the input is queued before the call and has
  // to end it, here with Esc.
  rig.keyboard.Type("\x1b");
  // The mask has no directory part, so the current directory is listed; the test counts on that
  // being `dir`.
  EXPECT_EQ(FilePicker(rig.dialogs, "*.tag"), "");

  const Video::Page& shown = rig.display.frames().back().page;
  EXPECT_EQ(ScreenText(shown, {10, 12, 27, 12})[0], "\xDA\xC4\xC4\xC4\xC4\xB4 List: \xC3\xC4\xC4\xC4\xBF");
  EXPECT_EQ(ScreenText(shown, {27, 13, 27, 13})[0], "\x18");
  EXPECT_EQ(ScreenText(shown, {27, 21, 27, 21})[0], "\x19");
  EXPECT_EQ(ScreenText(shown, {10, 22, 10, 22})[0], "\xC0");
  EXPECT_EQ(ListLines(rig),
            (std::vector<std::string>{"<..>", "<new>", "<old>", "a.tag", "b.tag", "c.TAG", "", "", ""}));
  EXPECT_EQ(HighlightedLine(rig), 1);
  EXPECT_EQ(shown[(kListRow)*Video::kColumns + kListColumn - 1].attribute, 0x1F);
  // Closed again, with the cursor hidden.
  EXPECT_EQ(rig.windows.count(), 0);
  EXPECT_EQ(rig.video.cursorStyle(), 0);
}

TEST(FilePicker, KeysMoveTheHighlightAndScrollTheList) {
  struct Case {
    const char* name;
    int entries;
    std::vector<unsigned char> keys;  // scan codes
    int firstShown;                   // the entry on line 1
    int highlightedLine;
  };
  using namespace keys;
  const Case cases[] = {
      {"PgDn, 12 entries, from entry 5", 12, {kDown, kDown, kDown, kDown, kPageDown}, 5, 8},
      {"PgDn, 30 entries, from entry 3", 30, {kDown, kDown, kPageDown}, 9, 3},
      {"End, 30 entries", 30, {kEnd}, 23, 8},
      {"End, 5 entries", 5, {kEnd}, 1, 5},
      {"Home after End", 30, {kEnd, kHome}, 1, 1},
      {"PgUp after End", 30, {kEnd, kPageUp}, 15, 8},
      {"PgUp near the top", 30, {kDown, kDown, kDown, kDown, kPageUp}, 1, 1},
      {"PgUp to the first page", 30, {kPageDown, kPageDown, kUp, kUp, kPageUp}, 1, 7},
      {"PgDn on the last entry", 12, {kEnd, kPageDown}, 5, 8},
      {"Down past the ninth line", 12, {kDown, kDown, kDown, kDown, kDown, kDown, kDown, kDown, kDown}, 2, 9},
      {"Up from the first line", 12, {kEnd, kUp, kUp, kUp, kUp, kUp, kUp, kUp, kUp}, 4, 1},
      {"Up on the first entry", 12, {kUp}, 1, 1},
      {"Down on the last entry", 3, {kDown, kDown, kDown, kDown}, 1, 3},
      {"other extended keys", 12, {kF1, kInsert, kLeft}, 1, 1},
      {"a wheel notch down moves three lines", 12, {kWheelDown}, 1, 4},
      {"wheel notches scroll past the ninth line", 12, {kWheelDown, kWheelDown, kWheelDown}, 2, 9},
      {"a wheel notch up", 12, {kWheelDown, kWheelDown, kWheelUp}, 1, 4},
      {"a wheel notch stops at the last entry", 5, {kWheelDown, kWheelDown}, 1, 5},
  };
  for (const Case& c : cases) {
    // Each case gets its own tree and rig, so no files or unread keys carry over from the one
    // before.
    TempDir dir;
    MakeFiles(dir, c.entries);
    ToolkitRig rig;
    for (unsigned char key : c.keys) rig.keyboard.Extended(key);
    rig.keyboard.Type("\x1b");
    EXPECT_EQ(FilePicker(rig.dialogs, "*.TAG"), "") << c.name;

    std::vector<std::string> expected;
    for (int line = 1; line <= 9; ++line) {
      int entry = c.firstShown + line - 1;
      expected.push_back(entry <= c.entries ? EntryName(entry) : "");
    }
    EXPECT_EQ(ListLines(rig), expected) << c.name;
    EXPECT_EQ(HighlightedLine(rig), c.highlightedLine) << c.name;
  }
}

TEST(FilePicker, EnterOnAFileGivesItsFullPath) {
  TempDir dir;
  MakeFiles(dir, 4);
  ToolkitRig rig;
  // Two Downs lead from ".." to f02.tag. The "x" means nothing to the picker and must not disturb
  // the Enter behind it.
  rig.keyboard.Extended(keys::kDown).Extended(keys::kDown).Type("x\r");
  std::string picked = FilePicker(rig.dialogs, "*.TAG");
  EXPECT_EQ(picked, PickedPath(dir, "f02.tag"));
  EXPECT_TRUE(files::Exists(picked));
  EXPECT_EQ(rig.windows.count(), 0);
}

TEST(FilePicker, AGivenPathSetsTheDirectoryAndItsNamePartTheMask) {
  TempDir dir;
  std::filesystem::create_directory(dir / "Tags");
  WriteFile(dir / "Tags/jokes.tag", "");
  WriteFile(dir / "Tags/jokes.txt", "");
  ToolkitRig rig;
  rig.keyboard.Extended(keys::kDown).Type("\r");
  // The directory comes back as given but in upper case, the file name as the listing has it.
  // jokes.txt fails the mask.
  EXPECT_EQ(FilePicker(rig.dialogs, "tags/j*.t?g"), ExpandPath(dir.path() + "/TAGS/", "/") + "jokes.tag");
  EXPECT_EQ(ListLines(rig)[1], "jokes.tag");
  EXPECT_EQ(ListLines(rig)[2], "");
}

TEST(FilePicker, MouseClicks) {
  struct Click {
    int column, row;
  };
  struct Case {
    const char* name;
    std::vector<Click> clicks;
    const char* picked;  // empty: nothing chosen, the picker ended with Esc
    int highlightedLine;
  };
  const Case cases[] = {
      {"a click moves the highlight", {{15, 17}}, "", 5},
      {"a click on the highlighted line chooses it", {{15, 16}, {20, 16}}, "f03.tag", 0},
      {"a click below the last entry changes nothing", {{15, 19}}, "", 1},
      {"a click on the frame changes nothing", {{10, 15}}, "", 1},
      {"the down arrow", {{27, 21}}, "", 2},
      {"the up arrow", {{27, 21}, {27, 21}, {27, 21}, {27, 13}}, "", 3},
  };
  for (const Case& c : cases) {
    TempDir dir;
    MakeFiles(dir, 6);
    ToolkitRig rig;
    for (const Click& click : c.clicks) rig.mouseDevice.Press(click.column, click.row).Pause(2);
    // Esc comes once the clicks are over.
    rig.keyboard.Wait(50).Type("\x1b");
    std::string picked = FilePicker(rig.dialogs, "*.TAG");
    EXPECT_EQ(picked, *c.picked ? PickedPath(dir, c.picked) : "") << c.name;
    // Zero marks the case that chooses a file, where the highlight is not checked.
    if (c.highlightedLine) {
      EXPECT_EQ(HighlightedLine(rig), c.highlightedLine) << c.name;
    }
  }
}

TEST(FilePicker, AHeldArrowRepeatsTwentyTimesASecond) {
  TempDir dir;
  MakeFiles(dir, 6);
  ToolkitRig rig;
  rig.mouseDevice.Press(27, 21, 4);
  rig.keyboard.Type("\x1b");
  FilePicker(rig.dialogs, "*.TAG");
  // Two moves take the highlight from 1 to 3, and each is followed by a 50 ms pause, which makes
  // the 100 below.
  EXPECT_EQ(HighlightedLine(rig), 3);
  EXPECT_EQ(rig.clock.delayedMilliseconds(), 100u);
}

TEST(FilePicker, DirectoriesAreEnteredAndLeft) {
  TempDir dir;
  std::filesystem::create_directories(dir / "tags/old");
  WriteFile(dir / "tags/fresh.tag", "");
  WriteFile(dir / "tags/old/stale.tag", "");
  struct Case {
    const char* name;
    const char* start;                // relative to the temporary directory
    std::vector<unsigned char> keys;  // 0 for Enter, else a scan code
    const char* picked;               // relative to the temporary directory
  };
  using namespace keys;
  // A directory just entered has its highlight on "..", so Enter alone goes up. In "up from old"
  // the next listing is "..", old, fresh.tag, and two Downs reach the file. TAGS in the results
  // comes from the start path in upper case; "up twice" drops that part and enters the directory
  // again under its listed name.
  const Case cases[] = {
      {"up from old", "tags/old/*.TAG", {0, kDown, kDown, 0}, "TAGS/fresh.tag"},
      {"down into old", "tags/*.TAG", {kDown, 0, kDown, 0}, "TAGS/old/stale.tag"},
      {"down and up again", "tags/*.TAG", {kDown, 0, 0, kDown, kDown, 0}, "TAGS/fresh.tag"},
      // An entered directory keeps the name as the listing gave it.
      {"up twice", "tags/old/*.TAG", {0, 0, kDown, 0, kDown, kDown, 0}, "tags/fresh.tag"},
  };
  for (const Case& c : cases) {
    ToolkitRig rig;
    // The casts give both branches the type void, as the calls are made only for their effect.
    for (unsigned char key : c.keys) key ? (void)rig.keyboard.Extended(key) : (void)rig.keyboard.Type("\r");
    EXPECT_EQ(FilePicker(rig.dialogs, c.start), ExpandPath(dir.path() + "/", "/") + c.picked) << c.name;
  }
}

TEST(FilePicker, TheWayUpKeepsTheMask) {
  TempDir dir;
  std::filesystem::create_directories(dir / "tags/old");
  WriteFile(dir / "tags/fresh.tag", "");
  WriteFile(dir / "tags/fresh.sig", "");
  ToolkitRig rig;
  rig.keyboard.Type("\r\x1b");
  FilePicker(rig.dialogs, dir.path() + "/tags/old/*.sig");
  // fresh.tag must stay out: the mask of the first listing holds in the parent directory too.
  EXPECT_EQ(ListLines(rig), (std::vector<std::string>{"<..>", "<old>", "fresh.sig", "", "", "", "", "", ""}));
  EXPECT_EQ(HighlightedLine(rig), 1);
}

TEST(FilePicker, NothingToListReturnsAtOnceWithoutAWindow) {
  TempDir dir;
  ToolkitRig rig;
  rig.keyboard.Type("\r");
  EXPECT_EQ(FilePicker(rig.dialogs, "nowhere/*.TAG"), "");
  EXPECT_TRUE(rig.display.frames().empty());
  // The Enter typed beforehand is still waiting, so the picker left without reading a key.
  EXPECT_EQ(rig.keyboard.pending(), 1u);
  EXPECT_EQ(rig.windows.count(), 0);
}

TEST(FilePicker, AnEmptyLaterListingIsSafe) {
  TempDir dir;
  std::filesystem::create_directory(dir / "going");
  WriteFile(dir / "going/a.tag", "");
  ToolkitRig rig;
  using namespace keys;
  // The directory goes away after it was listed and before it is entered.
  rig.keyboard.Extended(kDown).Do([&] { std::filesystem::remove_all(dir / "going"); }).Type("\r");
  // Each of these must leave the empty list alone, where `current_` is 1 but there is no entry 1.
  for (unsigned char key : {kDown, kUp, kEnd, kPageDown, kPageUp, kHome}) rig.keyboard.Extended(key);
  rig.keyboard.Type("\r");
  rig.mouseDevice.Pause(9).Press(15, 13, 1);
  rig.keyboard.Type("\x1b");
  EXPECT_EQ(FilePicker(rig.dialogs, "*.TAG"), "");
  EXPECT_EQ(ListLines(rig), std::vector<std::string>(9, ""));
  EXPECT_EQ(HighlightedLine(rig), 0);
  EXPECT_EQ(rig.windows.count(), 0);
}

TEST(FilePicker, LongNamesAreCutToTheList) {
  TempDir dir;
  WriteFile(dir / "a_rather_long_file_name.tag", "");
  std::filesystem::create_directory(dir / "a_long_directory_name");
  ToolkitRig rig;
  rig.keyboard.Extended(keys::kDown).Extended(keys::kDown).Type("\r");
  // Only the shown lines are cut; the result has the whole name.
  EXPECT_EQ(FilePicker(rig.dialogs, "*.TAG"), PickedPath(dir, "a_rather_long_file_name.tag"));
  // The 16 columns hold "<" and 15 characters of the name, so the closing ">" is lost.
  EXPECT_EQ(ListLines(rig)[1], "<a_long_director");
  EXPECT_EQ(ListLines(rig)[2], "a_rather_long_fi");
  EXPECT_EQ(ListLines(rig)[3], "");
}

}  // namespace
}  // namespace wrf
