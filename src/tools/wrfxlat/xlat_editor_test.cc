// The table editor as a user meets it, headless: the keys, the moves and paging on the screen, editing, the dialogs,
// saving and loading, the end.
#include "tools/wrfxlat/xlat_editor.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "platform/clock.h"
#include "platform/display_headless.h"
#include "testing/screen_dump.h"
#include "testing/temp_dir.h"
#include "testing/toolkit_rig.h"
#include "text/key_codes.h"

namespace wrf {
namespace {

using testing::ReadFile;
using testing::ScreenText;
using testing::ScriptedKeyboard;
using testing::TempDir;
using testing::WriteFile;

// Plays whole editor sessions without a terminal: a test queues its keys on a rig of headless
// devices, runs the program to its end and then checks the table, the cursor, the files and the
// screen. All keys must be queued before the run, with an Esc at the page last, because the run
// returns only when that Esc is read. Callbacks queued between keys take snapshots of dialogs that
// are gone by the end. After the run the video memory holds the restored user screen, so the page
// is checked on the display's copy.
constexpr const char* kEsc = "\x1b";
constexpr const char* kEnter = "\r";
// Spelled out in full rather than built from the header's constants, so a change to the marker
// lines fails the save test.
const std::string kSavedBlock =
    ";========= BEGIN OF WRENFLD XLAT DEFINITION =========\r\nXLATCHAR 142 65\r\n"
    ";========== END OF WRENFLD XLAT DEFINITION ==========\r\n";

// The program's machine without a terminal. The keyboard flushes the display
// at every look, so the display holds the screen as the last key found it.
template <typename DisplayType>
struct BasicXlatRig {
  BasicXlatRig() {
    // The callback holds this rig's address, so the rig must stay where it was built.
    crt.SetBell([this] { ++rings; });
  }
  XlatDevices devices() { return {video, crt, display, keyboard, memory, standIns}; }
  ScriptedKeyboard& Keys() { return keyboard; }
  // Queues the same key several times and returns the keyboard, so further keys can be chained.
  ScriptedKeyboard& Arrow(unsigned char scanCode, int times) {
    for (int i = 0; i < times; ++i) keyboard.Extended(scanCode);
    return keyboard;
  }
  // The screen row as the program showed it when it last looked at the keyboard.
  std::string Shown(int row, int left = 1, int right = 80) const {
    // Reads the display, not the video memory, which has the user's screen back once the program
    // has ended.
    return ScreenText(display.screen(), {left, row, right, row})[0];
  }
  // Runs the program to its end on what was typed; its exit code.
  int Run(const std::vector<std::string>& parameters = {}) { return RunWrfxlat(parameters, devices()); }

  // The order matters: members are built from top to bottom, and the console, display and keyboard
  // take earlier members by reference or address.
  Video video;
  CapturedConsole terminal;
  Crt crt{video, terminal};
  FakeMemory memory{1 << 30};
  StandIns standIns;
  DisplayType display{video};
  FakeClock clock;
  ScriptedKeyboard keyboard{&display, &clock};
  int rings = 0;
};
using XlatRig = BasicXlatRig<HeadlessDisplay>;

// Runs an editor on the keys and gives it back for a look at its state.
struct EditorRun {
  // The constructor runs the whole session, so the rig's keys must be queued before. The editor
  // refers to the rig's devices, which must outlive it.
  explicit EditorRun(XlatRig& rig, std::string_view fileName = {}, bool autoLoad = false)
      : editor(rig.devices(), fileName, autoLoad) {
    ran = editor.Run();
  }
  XlatEditor editor;
  bool ran = false;
};

// The 1-based screen cell where the selected field starts, from its blue background.
std::pair<int, int> SelectedField(const Video::Page& page) {
  // Eight blocks of three rows fill rows 1 to 24. The fields are four cells apart from column 5
  // on, so the last one starts at 5 + 17 * 4 = 73. A cell's index is (row - 1) * 80 + column - 1.
  for (int row = 1; row <= 24; ++row)
    for (int column = 1; column <= 78; ++column)
      if (page[(row - 1) * 80 + column - 1].attribute == 0x1A) return {column, row};
  // No cell has these coordinates, so a page without a selection fails the comparison.
  return {0, 0};
}

TEST(XlatEditor, MovesAndPagesOnTheScreen) {
  struct Case {
    const char* name;
    std::function<void(XlatRig&)> keys;
    XlatCursor cursor;
    const char* firstRow;       // the page's first block as the screen shows it
    const char* lastRow;        // and its last
    std::pair<int, int> field;  // where the selection is shown
  };
  // Each row gives keys and the page they must lead to. For 250 times down, 14 moves reach 14 * 18
  // = 252 and the rest do nothing; the page then starts at 252 - 7 * 18 = 126. Code 250 is 13 * 18
  // + 16, so its field starts at column 5 + 16 * 4 = 69.
  const Case cases[] = {
      {"the start", [](XlatRig&) {}, {0, 0}, "Num: 000 001", "Num: 126 127", {5, 1}},
      {"right along the first row",
       [](XlatRig& r) { r.Arrow(keys::kRight, 17); },
       {17, 0},
       "Num: 000 001",
       "Num: 126 127",
       {73, 1}},
      {"down to the last row",
       [](XlatRig& r) { r.Arrow(keys::kDown, 7); },
       {126, 0},
       "Num: 000 001",
       "Num: 126 127",
       {5, 22}},
      {"down past the last row pages one block",
       [](XlatRig& r) { r.Arrow(keys::kDown, 8); },
       {144, 18},
       "Num: 018 019",
       "Num: 144 145",
       {5, 22}},
      {"and up past the first row pages back",
       [](XlatRig& r) { r.Arrow(keys::kDown, 8).Extended(keys::kUp); },
       {126, 18},
       "Num: 018 019",
       "Num: 144 145",
       {5, 19}},
      {"up to the start again",
       [](XlatRig& r) {
         // Eight down end at 144 on a page from 18. Seven up reach 18 on the first row, and the
         // eighth scrolls the page back to 0.
         r.Arrow(keys::kDown, 8);
         r.Arrow(keys::kUp, 8);
       },
       {0, 0},
       "Num: 000 001",
       "Num: 126 127",
       {5, 1}},
      {"250 times down stops at 252 with 252-255 on the last row",
       [](XlatRig& r) { r.Arrow(keys::kDown, 250); },
       {252, 126},
       "Num: 126 127",
       "Num: 252 253 254 255     ",
       {5, 22}},
      {"from 250 on the last row, down scrolls 252-255 into view",
       [](XlatRig& r) { r.Arrow(keys::kRight, 250).Extended(keys::kDown); },
       {250, 126},
       "Num: 126 127",
       "Num: 252 253 254 255     ",
       {69, 19}},
      {"and a second down does nothing",
       [](XlatRig& r) { r.Arrow(keys::kRight, 250).Extended(keys::kDown).Extended(keys::kDown); },
       {250, 126},
       "Num: 126 127",
       "Num: 252 253 254 255     ",
       {69, 19}},
      {"left wraps to the row above",
       [](XlatRig& r) { r.Arrow(keys::kDown, 1).Extended(keys::kLeft); },
       {17, 0},
       "Num: 000 001",
       "Num: 126 127",
       {73, 1}},
      {"other extended keys do nothing",
       [](XlatRig& r) { r.Keys().Extended(keys::kPageDown).Extended(keys::kEnd).Extended(keys::kF1 + 1); },
       {0, 0},
       "Num: 000 001",
       "Num: 126 127",
       {5, 1}},
  };
  for (const Case& c : cases) {
    XlatRig rig;
    c.keys(rig);
    // Ends the loop in Run; the moves alone would leave it waiting for keys.
    rig.Keys().Type(kEsc);
    EditorRun run(rig);
    EXPECT_EQ(run.editor.cursor(), c.cursor) << c.name;
    const std::string first = c.firstRow, last = c.lastRow;
    // Only as many columns as the expected text has are compared.
    EXPECT_EQ(rig.Shown(1, 1, static_cast<int>(first.size())), first) << c.name;
    // Row 22 is the number row of the eighth block, 1 + 7 * 3. The blanks expected after 255 show
    // that no codes past the table are drawn.
    EXPECT_EQ(rig.Shown(22, 1, static_cast<int>(last.size())), last) << c.name;
    EXPECT_EQ(SelectedField(rig.display.screen()), c.field) << c.name;
  }
}

// Moving to 142: seven rows down, sixteen codes right.
void To142(XlatRig& rig) {
  // 7 * 18 = 126, the first code of the last block row; 16 more make 142. The page does not
  // scroll, so the field is in block row 8.
  rig.Arrow(keys::kDown, 7);
  rig.Arrow(keys::kRight, 16);
}

TEST(XlatEditor, EnterEditsTheSelectedEntry) {
  struct Case {
    const char* name;
    std::string typed;  // into the field, which starts as "142" with the cursor behind it
    int entry;
    int rings;
  };
  const Case cases[] = {
      {"a new value", "\b\b\b65\r", 65, 0},
      {"the largest", "\b\b\b255\r", 255, 0},
      {"256 only rings the bell", "\b\b\b256\r", 142, 1},
      {"999 too", "\b\b\b999\r", 142, 1},
      {"an empty field changes nothing", "\b\b\b\r", 142, 0},
      {"Esc changes nothing", "\b\b\b65\x1b", 142, 0},
      {"only digits are taken", "\b\b\bA-6 5\r", 65, 0},
      {"three digits at most", "\b\b\b1234\r", 123, 0},
      {"leading zeros", "\b\b\b007\r", 7, 0},
  };
  for (const Case& c : cases) {
    XlatRig rig;
    To142(rig);
    // The first Enter opens the field, the typed text brings its own Enter or Esc, and the last
    // Esc quits the program.
    rig.Keys().Type(kEnter).Type(c.typed).Type(kEsc);
    EditorRun run(rig);
    EXPECT_EQ(run.editor.xlatTable()[142], c.entry) << c.name;
    EXPECT_EQ(rig.rings, c.rings) << c.name;
    // With entry 142 set back to its own code, the table equals the identity only if no other
    // entry was touched.
    XlatTable others = run.editor.xlatTable();
    others[142] = 142;
    EXPECT_EQ(others, IdentityXlatTable()) << c.name << ": another entry changed";
  }
}

TEST(XlatEditor, TheFieldIsEditedOnTheNewRowInBlackOnCyan) {
  XlatRig rig;
  To142(rig);
  std::string field;
  Cell cell;
  int cursorColumn = 0, cursorRow = 0;
  // Taken after the backspace was handled and while the field is still open, so it sees the
  // shortened value and the live cursor. It reads the video memory directly.
  rig.Keys().Type(kEnter).Type("\b").Do([&] {
    field = ScreenText(rig.video, {70, 24, 72, 24})[0];
    cell = rig.video.At(70, 24);
    cursorColumn = rig.video.cursorColumn();
    cursorRow = rig.video.cursorRow();
  });
  // The first Esc leaves the field, the second the program.
  rig.Keys().Type("\x1b\x1b");
  EditorRun run(rig);
  // Field 16 of block row 8 starts at column 69; the value one column right of it.
  EXPECT_EQ(field, "14\xB0");
  // The high four bits are the background, cyan 3, and the low four the text, black 0.
  EXPECT_EQ(cell.attribute, 0x30);
  // The field covers columns 70 to 72; with "14" left in it the cursor stands on the third cell.
  EXPECT_EQ(cursorColumn, 72);
  EXPECT_EQ(cursorRow, 24);
}

TEST(XlatEditor, LettersInEitherCase) {
  struct Case {
    const char* name;
    std::string keys;  // after 142 was set to 65
    int entry;
  };
  // Entry 142 holds 65 beforehand, so 142 means it was reset and 65 that it was kept. In the
  // two-letter cases the first letter opens the question and the second answers it.
  const Case cases[] = {
      {"D sets the entry back", "D", 142},
      {"d too", "d", 142},
      {"N and Y erase the table", "Ny", 142},
      {"n and y too, other keys wait", "nxq\ry", 142},
      {"N and N keep it", "NN", 65},
      {"n and n too", "nn", 65},
      {"unknown letters do nothing", "QZ1 ", 65},
  };
  for (const Case& c : cases) {
    XlatRig rig;
    To142(rig);
    rig.Keys().Type(kEnter).Type("\b\b\b65\r").Type(c.keys).Type(kEsc);
    EditorRun run(rig);
    EXPECT_EQ(run.editor.xlatTable()[142], c.entry) << c.name;
  }
}

TEST(XlatEditor, EraseAsksInItsWindow) {
  XlatRig rig;
  std::vector<std::string> shown;
  std::uint8_t textColour = 0, frameColour = 0;
  rig.Keys().Type("N").Do([&] {
    shown = ScreenText(rig.video, {20, 10, 60, 12});
    // The frame is column 20 and five blanks follow it, so column 26 holds the first letter of the
    // question.
    textColour = rig.video.At(26, 11).attribute;
    frameColour = rig.video.At(20, 11).attribute;
  });
  rig.Keys().Type("N").Type(kEsc);
  EditorRun run(rig);
  ASSERT_EQ(shown.size(), 3u);
  // The dialog is 41 cells wide, columns 20 to 60: two corners, 17 and 15 line cells, and the
  // title with its two end pieces, 7 cells.
  EXPECT_EQ(shown[0], "\xD5" + std::string(17, '\xCD') + "\xB5 New \xC6" + std::string(15, '\xCD') + "\xB8");
  EXPECT_EQ(shown[1], "\xB3     Erase current table [Y/N]?" + std::string(8, ' ') + "\xB3");
  EXPECT_EQ(textColour, 0x09) << "light blue";
  EXPECT_EQ(frameColour, 0x0C) << "light red";
  // Closed again: the page is back where the window was.
  EXPECT_EQ(rig.Shown(10, 1, 8), "Num: 054");
}

TEST(XlatEditor, SaveWritesOnlyTheChangedEntries) {
  TempDir dir;
  XlatRig rig;
  To142(rig);
  std::string dialog;
  // Typed in lower case, but the dialog turns it into upper case, so the file is OUT.XLT.
  rig.Keys().Type(kEnter).Type("\b\b\b65\r").Type("s").Type("out.xlt").Do([&] {
    dialog = ScreenText(rig.video, {5, 10, 75, 12})[1];
  });
  std::string done;
  // The snapshot is taken while Save waits for a key after its message; the blank then closes the
  // dialog and Esc quits.
  rig.Keys().Type(kEnter).Do([&] { done = ScreenText(rig.video, {6, 11, 74, 11})[0]; }).Type(" ").Type(kEsc);
  EXPECT_EQ(rig.Run(), 0);
  EXPECT_EQ(ReadFile(dir / "OUT.XLT"), kSavedBlock);
  EXPECT_EQ(testing::ListNames(dir.path()), "OUT.XLT");
  // 71 cells, columns 5 to 75: a frame and a blank on either side of the field, in which 7 letters
  // and 60 filler cells make 67.
  EXPECT_EQ(dialog, "\xB3 OUT.XLT" + std::string(60, '\xB0') + " \xB3") << "the name in upper case in a 67-cell field";
  // Inside the frame there are 69 cells, columns 6 to 74; the message takes 7, and 62 blanks show
  // that the name was cleared away.
  EXPECT_EQ(done, "  Done." + std::string(62, ' '));
}

// The dialog's one row of text, as it stood when the program waited for the key after it.
TEST(XlatEditor, SaveDialogs) {
  struct Case {
    const char* name;
    bool change;          // 142 set to 65 first
    std::string answer;   // typed into the dialog
    std::string message;  // shown, when it waits for a key
    std::string files;    // in the directory afterwards
  };
  const Case cases[] = {
      {"nothing changed", false, "", "             No changes were made in the XLAT table!", "A.DIR"},
      {"Esc", true, "OUT.XLT\x1b", "", "A.DIR"},
      {"an empty name", true, "\r", "", "A.DIR"},
      {"a directory", true, "a.dir\r", "  Error opening A.DIR for output.", "A.DIR"},
      {"a name in lower case", true, "mine.cfg\r", "  Done.", "A.DIR MINE.CFG"},
  };
  for (const Case& c : cases) {
    TempDir dir;
    // Present in every case, so that a save under a directory's name can be tried and must leave
    // it there.
    std::filesystem::create_directory(dir / "A.DIR");
    XlatRig rig;
    if (c.change) {
      To142(rig);
      rig.Keys().Type(kEnter).Type("\b\b\b65\r");
    }
    std::string shown;
    rig.Keys().Type("S").Type(c.answer);
    // Only a message waits for a key. After Esc or an empty name the dialog closes at once, so no
    // extra key is queued.
    if (!c.message.empty()) rig.Keys().Do([&] { shown = ScreenText(rig.video, {6, 11, 74, 11})[0]; }).Type(" ");
    rig.Keys().Type(kEsc);
    EXPECT_EQ(rig.Run(), 0) << c.name;
    EXPECT_EQ(shown.substr(0, c.message.size()), c.message) << c.name;
    EXPECT_EQ(testing::ListNames(dir.path()), c.files) << c.name;
    // Keys left over would mean that the program ended at an earlier Esc than the one meant to
    // quit it.
    EXPECT_EQ(rig.keyboard.pending(), 0u) << c.name << ": the keys were not all read";
  }
}

TEST(XlatEditor, LoadSetsTheEntriesItsLinesName) {
  TempDir dir;
  // 322 is 256 + 66, and an entry keeps the low eight bits, so 65 becomes 66, the letter B.
  WriteFile(dir / "TABLE.XLT", "; mine\r\nXLATCHAR 65 322\r\n");
  XlatRig rig;
  To142(rig);
  rig.Keys().Type(kEnter).Type("\b\b\b65\r");  // kept: a load does not reset the table first
  rig.Keys().Type("l").Type("table.xlt\r").Type(kEsc);
  EditorRun run(rig);
  XlatTable expected = IdentityXlatTable();
  expected[65] = 66;
  expected[142] = 65;
  EXPECT_EQ(run.editor.xlatTable(), expected);
  // On the screen: block row 4 holds 54 to 71; 65 is its twelfth code.
  EXPECT_EQ(rig.Shown(12, 1, 51), "New:  6   7   8   9   :   ;   <   =   >   ?   @   B");
}

TEST(XlatEditor, LoadErrorsKeepTheTable) {
  TempDir dir;
  std::filesystem::create_directory(dir / "A.DIR");
  struct Case {
    const char* answer;
    const char* message;
  };
  // The first two answers name something that cannot be read and bring a message; the last two
  // cancel, by an empty name and by Esc, and bring none.
  const Case cases[] = {
      {"nope.xlt\r", "  Error reading NOPE.XLT."},
      {"a.dir\r", "  Error reading A.DIR."},
      {"\r", ""},
      {"x\x1b", ""},
  };
  for (const Case& c : cases) {
    XlatRig rig;
    std::string shown;
    rig.Keys().Type("L").Type(c.answer);
    if (*c.message) rig.Keys().Do([&] { shown = ScreenText(rig.video, {6, 11, 74, 11})[0]; }).Type(" ");
    rig.Keys().Type(kEsc);
    EditorRun run(rig);
    EXPECT_EQ(run.editor.xlatTable(), IdentityXlatTable()) << c.answer;
    EXPECT_EQ(shown.substr(0, std::string(c.message).size()), c.message) << c.answer;
    EXPECT_EQ(rig.keyboard.pending(), 0u) << c.answer;
  }
}

TEST(XlatEditor, AFileNameOnTheCommandLineOpensTheLoadDialogWithIt) {
  TempDir dir;
  std::filesystem::create_directory(dir / "Sub");
  // The two files differ in their value for 142, so the entry shows which one was loaded.
  WriteFile(dir / "start.xlt", "XLATCHAR 142 65\r\n");
  WriteFile(dir / "Sub/Start.Xlt", "XLATCHAR 142 66\r\n");
  struct Case {
    const char* parameter;
    const char* shown;  // in the dialog, upper case; found in any case
    int entry;
  };
  const Case cases[] = {{"start.xlt", "START.XLT", 65}, {"sub/start.xlt", "SUB/START.XLT", 66}};
  for (const Case& c : cases) {
    XlatRig rig;
    std::vector<std::string> dialog;
    // No L is typed: the first look at the keyboard already happens inside the Load dialog, and
    // Enter accepts the name it offers.
    rig.Keys().Do([&] { dialog = ScreenText(rig.video, {5, 10, 75, 11}); }).Type(kEnter).Type(kEsc);
    EditorRun run(rig, c.parameter, true);
    ASSERT_EQ(dialog.size(), 2u);
    EXPECT_NE(dialog[0].find("\xB5 Load, enter file name \xC6"), std::string::npos) << dialog[0];
    const std::string shown = c.shown;
    EXPECT_EQ(dialog[1], "\xB3 " + shown + std::string(67 - shown.size(), '\xB0') + " \xB3");
    EXPECT_EQ(run.editor.xlatTable()[142], c.entry) << c.parameter;
    // Enter takes the name over from the field, so it is kept in upper case.
    EXPECT_EQ(run.editor.xlatFileName(), shown);
  }
}

TEST(XlatEditor, CommandLineNameIsCutTo67Characters) {
  XlatRig rig;
  rig.Keys().Type(kEsc).Type(kEsc);  // Esc in the Load dialog, then Esc to quit
  EditorRun run(rig, std::string(80, 'a'), true);
  // Still in lower case: Esc brings back the name the field was given, not its upper-case form.
  EXPECT_EQ(run.editor.xlatFileName(), std::string(67, 'a')) << "Esc gives the name back as it was";
}

TEST(XlatEditor, F1ShowsTheAsciiTableUntilAKey) {
  XlatRig rig;
  std::string header, code65;
  Video::Page before{}, after{};
  // The first snapshot is taken at the page before F1 is read, the second while the table waits
  // for its key.
  rig.Keys().Do([&] { before = rig.video.page(0); }).Extended(keys::kF1).Do([&] {
    header = ScreenText(rig.video, {1, 1, 80, 1})[0];
    code65 = ScreenText(rig.video, {13, 21, 17, 21})[0];
  });
  // An arrow is used to end the table because it would change the cursor if it were passed on to
  // the page.
  rig.Keys().Extended(keys::kDown).Do([&] { after = rig.video.page(0); }).Type(kEsc);
  EditorRun run(rig);
  EXPECT_EQ(header.substr(0, 60), "                     ASCII table (characters from 0 to 255):");
  EXPECT_EQ(code65, " 65-A");
  EXPECT_EQ(run.editor.cursor(), (XlatCursor{0, 0})) << "the key that ends the table is not a move";
  EXPECT_TRUE(before == after) << "the page came back as it was";
}

TEST(XlatEditor, EscGivesTheUsersScreenBack) {
  XlatRig rig;
  // Every cell gets a letter and colours the editor's page does not start with, so the comparison
  // after the run covers the whole screen.
  for (Cell& cell : rig.video.page(0)) cell = Cell{'u', 0x1E};
  rig.crt.GotoXY(7, 9);
  rig.crt.SetTextAttr(0x2F);
  rig.video.SetCursorStyle(0);
  const Video::Page user = rig.video.page(0);
  To142(rig);
  rig.Keys().Type(kEnter).Type("\b\b\b65\r").Type(kEsc);
  EXPECT_EQ(rig.Run(), 0);
  EXPECT_TRUE(rig.video.page(0) == user);
  EXPECT_EQ(rig.crt.WhereX(), 7);
  EXPECT_EQ(rig.crt.WhereY(), 9);
  EXPECT_EQ(rig.crt.textAttr(), 0x2F);
  // The style was set to 0 above, yet 1 is expected: the end of the program turns the cursor on
  // whatever it was before.
  EXPECT_EQ(rig.video.cursorStyle(), 1) << "the normal cursor";
  EXPECT_FALSE(rig.display.active()) << "the terminal was given back";
  EXPECT_FALSE(rig.crt.fullScreen());
  // While it ran, the editor's own screen was shown, cursor hidden.
  EXPECT_EQ(rig.Shown(1, 1, 8), "Num: 000");
  // The style the display last showed, not the one set in the video memory at the end.
  EXPECT_EQ(rig.display.cursorStyle(), 0);
}

// A display that finds no terminal to take.
class NoTerminal : public HeadlessDisplay {
 public:
  using HeadlessDisplay::HeadlessDisplay;
  // Makes Start return false, so Run ends before anything is drawn.
  bool Resume() override { return false; }
};

TEST(XlatEditor, WithoutATerminalItSaysSoAndFails) {
  BasicXlatRig<NoTerminal> rig;
  // No keys are queued, and the file name must not matter: Start fails before the Load dialog
  // could open.
  EXPECT_EQ(rig.Run({"TABLE.XLT"}), 1);
  EXPECT_EQ(rig.terminal.diagnostics(), std::vector<std::string>{"no terminal to show the translation table on."});
}

}  // namespace
}  // namespace wrf
