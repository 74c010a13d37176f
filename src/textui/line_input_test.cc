// The field editor: exit codes, editing keys, allowed characters, case modes, cut and paste, wrapping and drawing.
#include "textui/line_input.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <optional>
#include <string>

#include "testing/recording_display.h"
#include "testing/screen_dump.h"
#include "testing/scripted_keyboard.h"
#include "text/charset.h"
#include "text/key_codes.h"

namespace wrf {
namespace {

using testing::ScreenRect;
using testing::ScreenText;

// Scripts keystrokes, runs a field edit on them and checks the returned text along with exit
// codes, buffers, recorded frames or the live screen. Extended keys are spelled as a zero byte
// followed by a scan code, so one string can mix them with plain characters. Most tests go through
// the fixture's Edit, which places the cursor, runs the editor and expects the script to be used
// up. An edit lasts until an enabled exit, so a script has to finish with a key that triggers one.
// Settings and buffers outlast an edit, so table rows sharing an editor must set what they depend
// on or start with NewEditor.
std::string Ext(unsigned char scanCode) { return std::string{'\0', static_cast<char>(scanCode)}; }

// These are std::string and not character arrays because their first byte is zero: read as a C
// string, such a key would be empty.
const std::string kLeft = Ext(keys::kLeft);
const std::string kRight = Ext(keys::kRight);
const std::string kHome = Ext(keys::kHome);
const std::string kEnd = Ext(keys::kEnd);
const std::string kDel = Ext(keys::kDelete);
const std::string kIns = Ext(keys::kInsert);
const std::string kCtrlLeft = Ext(keys::kCtrlLeft);
const std::string kCtrlRight = Ext(keys::kCtrlRight);
// Plain arrays are enough for keys of one non-zero byte. Two arrays cannot be joined with +, so
// scripts wrap one of them in std::string unless a neighbour already is one.
constexpr char kEnterKey[] = "\r";
constexpr char kEscKey[] = "\x1b";
constexpr char kBackspaceKey[] = "\b";
constexpr char kCtrlYKey[] = "\x19";
constexpr char kCtrlTKey[] = "\x14";
constexpr char kCtrlUKey[] = "\x15";

// The field starts at column 5 of row 3.
class LineInputTest : public ::testing::Test {
 protected:
  LineInputTest() { crt.SetFullScreen(true); }

  // Returns the text of one edit. The start position is 1-based, and the defaults give a 20-cell
  // field that takes every character from 32 up and leaves case alone.
  std::string Edit(std::string_view keys, std::string_view initial, int start = 1, int maxLength = 20,
                   std::string_view allowed = "", int caseMode = kCaseAsTyped) {
    keyboard.Type(keys);
    // The field begins wherever the cursor stands, so the cursor is put back before each edit; the
    // screen checks rely on column 5, row 3.
    crt.GotoXY(5, 3);
    // A marker instead of an empty string, so an edit that left the result untouched could not
    // pass where "" is expected.
    std::string result = "not written";
    editor().LineInput(result, initial, allowed, start, maxLength, caseMode);
    // Leftover keys would mean an exit fired too early, and they could feed the next edit. This
    // has to be an EXPECT, since the ASSERT macros need a function that returns void.
    EXPECT_EQ(keyboard.pending(), 0u) << "the edit ended before every key was read";
    return result;
  }

  void Enable(std::initializer_list<int> codes) {
    for (int code : codes) editor().settings().exitEnabled[code] = true;
  }

  // Leaves "old" in SplitRemainder, as a wrap of "x old" does.
  void LeaveOldRemainder() {
    // A reference into the live settings, so the assignments below switch the real flag; the old
    // value goes back afterwards so that the caller's own choice holds for its edit.
    bool& wrap = editor().settings().exitEnabled[kExitWordWrap];
    const bool wasOn = wrap;
    wrap = true;
    // The text "x ol" has four characters and the field five cells, so "d" lands in the last cell
    // and wraps: "x" stays and "old" becomes the remainder. The wrap itself ends the edit, which
    // is why no Enter follows.
    Edit("d", "x ol", 5, 5);
    wrap = wasOn;
    ASSERT_EQ(editor().SplitRemainder(), "old");
  }

  // Reads the live page, not a recorded frame. The rectangle includes both ends: width 7 covers
  // columns 5 to 11.
  std::string FieldOnScreen(int width) { return ScreenText(video, ScreenRect{5, 3, 4 + width, 3})[0]; }

  // Declaration order matters from here on: crt and display are built on video, and the editor
  // keeps references to the objects above it, so they must be constructed before it and destroyed
  // after it.
  Video video;
  CapturedConsole terminal;
  Crt crt{video, terminal};
  testing::ScriptedKeyboard keyboard;
  testing::RecordingDisplay display{video};
  StandIns standIns;
  // A new editor with the defaults, as each program makes its one.
  void NewEditor() { editor_.emplace(crt, video, keyboard, display, standIns); }
  LineEditor& editor() { return *editor_; }
  // Held in an optional so that NewEditor can destroy and rebuild it in place; the editor has
  // reference members and cannot be assigned. References taken from the old editor's settings must
  // not be used after that.
  std::optional<LineEditor> editor_{std::in_place, crt, video, keyboard, display, standIns};
};

TEST_F(LineInputTest, ExitKeysEndTheEditWithTheirCode) {
  struct Case {
    const char* name;
    std::string keys;
    std::uint8_t exit;
    std::string result;
  };
  // Esc and Enter get the same typing to show the difference: "xy" overwrites "st", Enter returns
  // "xyart" and Esc gives back "start". The function keys count up from F1, so F3 is scan code F1
  // + 2 and exit 11 + 2 = 13.
  const Case cases[] = {
      {"Esc", "xy" + std::string(kEscKey), kExitEsc, "start"},
      {"Enter", "xy" + std::string(kEnterKey), kExitEnter, "xyart"},
      {"Backspace at position 1", std::string(kBackspaceKey), kExitBackspaceAtStart, "start"},
      {"Up", Ext(keys::kUp), kExitUp, "start"},
      {"Down", Ext(keys::kDown), kExitDown, "start"},
      {"PgUp", Ext(keys::kPageUp), kExitPgUp, "start"},
      {"PgDn", Ext(keys::kPageDown), kExitPgDn, "start"},
      {"Ctrl-Y cuts the line first", kCtrlYKey, kExitCutLine, ""},
      {"F1", Ext(keys::kF1), kExitF1, "start"},
      {"F3", Ext(keys::kF1 + 2), kExitF1 + 2, "start"},
      {"F10", Ext(keys::kF10), kExitF10, "start"},
      {"Ctrl-Home", Ext(keys::kCtrlHome), kExitCtrlHome, "start"},
      {"Ctrl-End", Ext(keys::kCtrlEnd), kExitCtrlEnd, "start"},
      {"Ctrl-PgUp", Ext(keys::kCtrlPageUp), kExitCtrlPgUp, "start"},
      {"Ctrl-PgDn", Ext(keys::kCtrlPageDown), kExitCtrlPgDn, "start"},
  };
  for (const Case& c : cases) {
    editor().settings().exitEnabled.fill(true);
    // Split stays off so that the Enter row yields the plain Enter code whatever the insert mode.
    editor().settings().exitEnabled[kExitSplit] = false;
    EXPECT_EQ(Edit(c.keys, "start"), c.result) << c.name;
    EXPECT_EQ(editor().lineInputExit(), c.exit) << c.name;
  }
}

TEST_F(LineInputTest, KeysWhoseExitIsOffOnlyEdit) {
  struct Case {
    const char* name;
    std::string keys;  // followed by Enter, the only exit on
    std::string result;
  };
  // The "x" after a key without effect shows where the cursor was left: "xtart" means that the
  // text was intact and the cursor still at position 1. After Ctrl-Y the field is empty, so "x" is
  // all that remains.
  const Case cases[] = {
      {"Esc", std::string(kEscKey) + "x", "xtart"},
      {"Backspace at position 1", std::string(kBackspaceKey) + "x", "xtart"},
      {"Up, Down, PgUp and PgDn", Ext(keys::kUp) + Ext(keys::kDown) + Ext(keys::kPageUp) + Ext(keys::kPageDown),
       "start"},
      {"F1 to F10",
       Ext(0x3B) + Ext(0x3C) + Ext(0x3D) + Ext(0x3E) + Ext(0x3F) + Ext(0x40) + Ext(0x41) + Ext(0x42) + Ext(0x43) +
           Ext(0x44),
       "start"},
      {"Ctrl-Y still cuts", std::string(kCtrlYKey) + "x", "x"},
      {"Ctrl keys with exits",
       Ext(keys::kCtrlHome) + Ext(keys::kCtrlEnd) + Ext(keys::kCtrlPageUp) + Ext(keys::kCtrlPageDown), "start"},
      {"extended keys without a use", Ext(0x85) + Ext(0x10) + "x", "xtart"},
      {"control characters without a use", "\x01\x7\x9x", "xtart"},
  };
  editor().settings().exitEnabled.fill(false);
  editor().settings().exitEnabled[kExitEnter] = true;
  for (const Case& c : cases) {
    EXPECT_EQ(Edit(c.keys + kEnterKey, "start"), c.result) << c.name;
    EXPECT_EQ(editor().lineInputExit(), kExitEnter) << c.name;
  }
}

TEST_F(LineInputTest, EnterInInsertModeSplitsWhenThatExitIsOn) {
  struct Case {
    const char* name;
    bool insert;
    bool split;
    std::uint8_t exit;
    std::string result;
    std::string remainder;
  };
  // Position 7 is the "w", so a split returns the six characters of "hello " and moves "world" to
  // the remainder. The other rows expect "old" because a plain Enter must leave the earlier
  // remainder alone.
  const Case cases[] = {
      {"insert mode with split", true, true, kExitSplit, "hello ", "world"},
      {"insert mode without split", true, false, kExitEnter, "hello world", "old"},
      {"overwrite mode ignores split", false, true, kExitEnter, "hello world", "old"},
  };
  for (const Case& c : cases) {
    // A new editor per row keeps the previous row's remainder and mode from hiding a failure.
    NewEditor();
    editor().settings().insertMode = c.insert;
    editor().settings().exitEnabled[kExitSplit] = c.split;
    editor().settings().exitEnabled[kExitWordWrap] = true;
    LeaveOldRemainder();
    EXPECT_EQ(Edit(kEnterKey, "hello world", 7), c.result) << c.name;
    EXPECT_EQ(editor().lineInputExit(), c.exit) << c.name;
    EXPECT_EQ(editor().SplitRemainder(), c.remainder) << c.name;
  }
}

TEST_F(LineInputTest, InsertAndOverwrite) {
  struct Case {
    const char* name;
    bool insert;
    std::string initial;
    int start;
    std::string keys;
    std::string result;
  };
  // The field is 8 cells wide in every row. In the full-field row, X turns "abcdefgh" into
  // "aXbcdefg" and Y turns that into "aXYbcdef", losing one character from the end each time. The
  // two backspace rows with X reach "abXdef" differently: overwrite steps back onto "c" and
  // replaces it, insert deletes "c" and then inserts.
  const Case cases[] = {
      {"overwrite replaces", false, "abcdef", 3, "XY", "abXYef"},
      {"overwrite appends behind the end", false, "abc", 4, "XY", "abcXY"},
      {"insert pushes the rest right", true, "abcdef", 3, "XY", "abXYcdef"},
      {"insert into a full field drops the last character", true, "abcdefgh", 2, "XY", "aXYbcdef"},
      {"overwrite backspace only moves", false, "abcdef", 4, std::string(kBackspaceKey) + "X", "abXdef"},
      {"insert backspace deletes before the cursor", true, "abcdef", 4, std::string(kBackspaceKey) + "X", "abXdef"},
      {"insert backspace twice", true, "abcdef", 4, std::string(kBackspaceKey) + kBackspaceKey, "adef"},
      {"delete takes the character at the cursor", false, "abcdef", 2, kDel + kDel, "adef"},
      {"delete behind the end does nothing", true, "abc", 4, kDel, "abc"},
      {"Ins switches to insert", false, "abcdef", 2, kIns + "X", "aXbcdef"},
      {"Ins switches to overwrite", true, "abcdef", 2, kIns + "X", "aXcdef"},
      {"left and right", false, "abcdef", 1, kRight + kRight + kRight + kLeft + "X", "abXdef"},
      {"left stops at 1", false, "abc", 1, kLeft + "X", "Xbc"},
      {"right stops behind the end", false, "abc", 3, kRight + kRight + kRight + "X", "abcX"},
      {"home and end", true, "abc", 2, kEnd + "X" + kHome + "Y", "YabcX"},
      {"start below 1 is 1", false, "abc", 0, "X", "Xbc"},
      {"start beyond the text is behind its end", false, "abc", 40, "X", "abcX"},
      {"typing past the maximum is refused", false, "abcdefgh", 9, "XY", "abcdefgh"},
  };
  for (const Case& c : cases) {
    // Set for each row because the Ins rows leave the shared editor in the other mode.
    editor().settings().insertMode = c.insert;
    EXPECT_EQ(Edit(c.keys + kEnterKey, c.initial, c.start, 8), c.result) << c.name;
  }
}

TEST_F(LineInputTest, InsModeLastsBeyondTheEdit) {
  Edit(kIns + kEnterKey, "abc");
  EXPECT_TRUE(editor().settings().insertMode);
  // The "X" pushes "abc" right without another Ins; in overwrite mode the result would be "Xbc".
  EXPECT_EQ(Edit("X" + std::string(kEnterKey), "abc"), "Xabc");
}

TEST_F(LineInputTest, AllowedCharactersAreComparedInUpperCase) {
  struct Case {
    const char* name;
    std::string allowed;
    int caseMode;
    std::string result;
  };
  // The typed character is raised before the comparison but the list is not, so "ABZ" takes "a"
  // while "abz" takes nothing. The hyphen in "1-~" stands for itself: as a range from "1" to "~"
  // it would also have let in "a", "B" and "z".
  const Case cases[] = {
      {"every character from 32 up", "", kCaseAsTyped, "aB-1 z~"},
      {"upper-case letters take lower-case ones", "ABZ", kCaseAsTyped, "aBz"},
      {"shown and returned in upper case", "ABZ", kCaseUpper, "ABZ"},
      {"digits and signs", "1-~", kCaseAsTyped, "-1~"},
      {"lower-case allowed letters match nothing typed", "abz", kCaseAsTyped, ""},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Edit("aB-1 z~" + std::string(kEnterKey), "", 1, 20, c.allowed, c.caseMode), c.result) << c.name;
  }
}

TEST_F(LineInputTest, CaseModes) {
  struct Case {
    int mode;
    std::string text;
    std::string expected;
  };
  // Bytes above 127 keep their value in the upper and lower modes. In word mode a letter after a
  // blank, tab, hyphen, dot, comma or bracket starts a word, but one after an apostrophe does not,
  // hence "It's".
  const Case cases[] = {
      {kCaseAsTyped, "mIxed Case", "mIxed Case"},
      {kCaseUpper, "mIxed case \x84z", "MIXED CASE \x84Z"},
      {kCaseLower, "MiXED CASE \x8E", "mixed case \x8E"},
      {kCaseWords, "hELLO wORLD-foo bar.baz(qux", "Hello World-Foo Bar.Baz(Qux"},
      {kCaseWords, "tab\tsplit, end ", "Tab\tSplit, End "},
      {kCaseWords, "  two blanks", "  Two Blanks"},
      {kCaseWords, "", ""},
      {kCaseWords, "it's", "It's"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ApplyCaseMode(c.text, c.mode), c.expected) << c.mode << ": " << c.text;
    // Enter is the sole key, so this also shows that the case mode applies to the initial value
    // and not just to typed characters.
    EXPECT_EQ(Edit(kEnterKey, c.text, 1, 40, "", c.mode), c.expected) << "in the editor, " << c.mode << ": " << c.text;
  }
}

TEST_F(LineInputTest, EscRestoresTheValueExactlyAsPassed) {
  editor().settings().insertMode = true;
  // The field works on an upper-case copy, yet Esc must return the caller's mixed-case value, so
  // the original has to be kept apart from the edited text.
  EXPECT_EQ(Edit("xyz" + kHome + kDel + kEscKey, "MiXeD value", 1, 20, "", kCaseUpper), "MiXeD value");
  EXPECT_EQ(editor().lineInputExit(), kExitEsc);
  editor().settings().escRestores = false;
  // With restoring off, Esc hands back the edited text in upper case; "xyz" goes in front because
  // insert mode is still on from above.
  EXPECT_EQ(Edit("xyz" + std::string(kEscKey), "MiXeD", 1, 20, "", kCaseUpper), "XYZMIXED");
}

TEST_F(LineInputTest, YankBufferCutsAndPastes) {
  struct Case {
    const char* name;
    bool insert;
    std::string initial;
    int start;
    std::string keys;
    std::string result;
    std::string yank;
  };
  // Ctrl-T cuts from the cursor up to where a word move right would land. From position 8 of
  // "hello big world" that is position 11, so "ig " goes to the buffer and "hello bworld" stays.
  const Case cases[] = {
      {"Ctrl-T cuts to the next word", false, "hello big world", 1, kCtrlTKey, "big world", "hello "},
      {"Ctrl-T in the middle of a word", false, "hello big world", 8, kCtrlTKey, "hello bworld", "ig "},
      {"Ctrl-T in the last word cuts to the end", false, "hello big world", 12, kCtrlTKey, "hello big w", "orld"},
      {"Ctrl-T behind the end empties the buffer", false, "hello", 6, kCtrlTKey, "hello", ""},
      {"Ctrl-U pastes in overwrite mode too", false, "ab", 2, std::string(kCtrlUKey), "aPASTEb", "PASTE"},
      {"Ctrl-T then Ctrl-U moves a word", true, "one two", 1, kCtrlTKey + kEnd + kCtrlUKey, "twoone ", "one "},
      {"Ctrl-Y then Ctrl-U puts the line back", false, "whole", 3, std::string(kCtrlYKey) + kCtrlUKey + "!", "whole!",
       "whole"},
  };
  for (const Case& c : cases) {
    NewEditor();
    editor().settings().insertMode = c.insert;
    // Seeding the buffer makes a replaced or emptied one visible: the row behind the end expects
    // "", which an unused buffer would hold anyway.
    Edit(std::string(kCtrlYKey) + kEnterKey, "PASTE");  // fills the buffer
    EXPECT_EQ(Edit(c.keys + kEnterKey, c.initial, c.start), c.result) << c.name;
    EXPECT_EQ(editor().YankBuffer(), c.yank) << c.name;
  }
}

TEST_F(LineInputTest, PastingPastTheFieldIsCutAndHidesTheCursor) {
  Edit(std::string(kCtrlYKey) + kEnterKey, "123456");
  display.Forget();
  // Pasting six characters at position 7 moves the cursor to 13 although the text is cut at 8.
  // Overwrite backspace then steps to 12 without deleting, and Del finds nothing there, so the
  // last position is 12, beyond the field.
  EXPECT_EQ(Edit(kCtrlUKey + std::string(kBackspaceKey) + kDel + kEnterKey, "abcdef", 7, 8), "abcdef12");
  EXPECT_EQ(display.frames().back().cursorStyle, 0);
  EXPECT_EQ(editor().settings().lastPosition, 12);
}

TEST_F(LineInputTest, WordMoves) {
  struct Case {
    std::string text;
    int position;
    int left;
    int right;
  };
  // Positions are 1-based and a right move with no further word ends behind the text: 12 for the
  // eleven characters of "hello world". A start beyond the end, such as 40, gives the same answers
  // as 12, and empty text gives 1.
  const Case cases[] = {
      {"", 1, 1, 1},
      {"", 5, 1, 1},
      {"hello world", 1, 1, 7},
      {"hello world", 7, 1, 12},
      {"hello world", 9, 7, 12},
      {"hello world", 12, 7, 12},
      {"hello world", 40, 7, 12},
      {"hello  , world", 10, 1, 15},
      {"a(b)c", 5, 3, 6},
      {"one", 2, 1, 4},
      {"a b", 1, 1, 4},
      {"  lead", 4, 3, 7},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(WordLeft(c.text, c.position), c.left) << "\"" << c.text << "\" from " << c.position;
    EXPECT_EQ(WordRight(c.text, c.position), c.right) << "\"" << c.text << "\" from " << c.position;
  }
}

TEST_F(LineInputTest, CtrlLeftAndCtrlRightMoveByWords) {
  EXPECT_EQ(Edit(kCtrlRight + "X" + kEnterKey, "one two three", 1), "one Xwo three");
  // Position 14 is behind the thirteen characters; the first move left reaches "three" at 9 and
  // the second "two" at 5, where X overwrites the "t".
  EXPECT_EQ(Edit(kCtrlLeft + kCtrlLeft + "X" + kEnterKey, "one two three", 14), "one Xwo three");
  editor().settings().insertMode = true;
  EXPECT_EQ(Edit(kCtrlLeft + "X" + kCtrlRight + "Y" + kEnterKey, "", 1), "XY");
}

TEST_F(LineInputTest, WordWrapAtTheLastCell) {
  struct Case {
    const char* name;
    std::string initial;
    std::string typed;
    int caseMode;
    std::string result;
    std::string remainder;
  };
  // Blanks at the break are dropped, but another separator stays with the first part, as in "to
  // say:". When there is no word to move, the exit is still word wrap and the old remainder
  // survives.
  const Case cases[] = {
      {"the last word moves on", "hello worl", "d", kCaseAsTyped, "hello", "world"},
      {"blanks before it are dropped", "hi   worl", "d", kCaseAsTyped, "hi", "world"},
      {"a single word stays", "helloworl", "d", kCaseAsTyped, "helloworld", "old"},
      {"a blank at the end stays", "hello wor", " ", kCaseAsTyped, "hello wor ", "old"},
      {"the key that wraps takes the case", "hello worl", "d", kCaseUpper, "HELLO", "WORLD"},
      {"a separator ends a word", "to say:yo", "u", kCaseAsTyped, "to say:", "you"},
  };
  for (const Case& c : cases) {
    NewEditor();
    editor().settings().exitEnabled[kExitWordWrap] = true;
    LeaveOldRemainder();
    // One cell more than the initial text, so the cursor starts on the last cell and a single
    // typed character triggers the wrap.
    int maxLength = static_cast<int>(c.initial.size()) + 1;
    EXPECT_EQ(Edit(c.typed, c.initial, maxLength, maxLength, "", c.caseMode), c.result) << c.name;
    EXPECT_EQ(editor().lineInputExit(), kExitWordWrap) << c.name;
    EXPECT_EQ(editor().SplitRemainder(), c.remainder) << c.name;
  }
}

TEST_F(LineInputTest, WithoutTheWrapExitTheLastCellTakesATypedCharacter) {
  // The "d" fills the fourth cell and the edit goes on; "X" then finds the field full and is
  // refused, leaving Enter to end it.
  EXPECT_EQ(Edit("dX" + std::string(kEnterKey), "abc", 4, 4), "abcd");
  EXPECT_EQ(editor().lineInputExit(), kExitEnter);
}

TEST_F(LineInputTest, AnInitialValueLongerThanTheFieldIsCut) {
  EXPECT_EQ(Edit(kEnterKey, "abcdefghij", 1, 6), "abcdef");
  // Frame 0 is drawn before the first key is read. Eight columns are compared for a six-cell
  // field, so the two blanks prove that nothing was drawn past its edge.
  EXPECT_EQ(ScreenText(display.frames()[0].page, ScreenRect{5, 3, 12, 3})[0], "abcdef  ");
}

TEST_F(LineInputTest, FieldIsDrawnInFieldColoursThenInTheCallersColours) {
  crt.SetTextAttr(0x1E);
  keyboard.Type("X" + kLeft + kEnterKey);
  crt.GotoXY(5, 3);
  std::string result;
  editor().LineInput(result, "ab", "", 3, 6, kCaseAsTyped);

  const auto& frames = display.frames();
  // One frame is drawn ahead of each of the three keys. The closing redraw in the caller's colours
  // is not among them and is checked on the live page below.
  ASSERT_EQ(frames.size(), 3u);
  auto frameText = [](const testing::RecordingDisplay::Frame& frame) {
    return ScreenText(frame.page, ScreenRect{5, 3, 10, 3})[0];
  };
  EXPECT_EQ(frameText(frames[0]), "ab\xB0\xB0\xB0\xB0");
  // The page is indexed from 0, so row 3, column 5 is 2 * 80 + 4. The attribute is background 5 *
  // 16 + foreground 15 = 0x5F.
  EXPECT_EQ(frames[0].page[2 * 80 + 4].attribute, 0x5F) << "white on magenta while editing";
  // Position 3 in a field starting at column 5 is column 5 + 3 - 1 = 7.
  EXPECT_EQ(frames[0].cursorColumn, 7);
  EXPECT_EQ(frames[0].cursorStyle, 1) << "overwrite mode shows an underline";
  EXPECT_EQ(frameText(frames[1]), "abX\xB0\xB0\xB0");
  EXPECT_EQ(frames[2].cursorColumn, 7);

  // The fill characters must turn to blanks once the edit is over; the seventh column lies just
  // outside the field.
  EXPECT_EQ(FieldOnScreen(7), "abX    ");
  EXPECT_EQ(video.At(5, 3).attribute, 0x1E);
  EXPECT_EQ(video.At(10, 3).attribute, 0x1E);
  EXPECT_EQ(crt.textAttr(), 0x1E);
  EXPECT_EQ(video.cursorColumn(), 5);
  EXPECT_EQ(video.cursorRow(), 3);
  EXPECT_EQ(video.cursorStyle(), 0);
  // The position within the text is kept here even though the screen cursor has gone back to the
  // start of the field.
  EXPECT_EQ(editor().settings().lastPosition, 3);
}

TEST_F(LineInputTest, CursorShapeFollowsTheModeAndHidesPastTheField) {
  editor().settings().insertMode = true;
  Edit("ab" + kIns + kEnterKey, "", 1, 2);
  const auto& frames = display.frames();
  // The keys are a, b, Ins and Enter. After "ab" the cursor is at position 3 of a two-cell field,
  // so it is hidden, and switching the mode with Ins does not bring it back.
  ASSERT_EQ(frames.size(), 4u);
  EXPECT_EQ(frames[0].cursorStyle, 2) << "insert mode shows the lower half block";
  EXPECT_EQ(frames[1].cursorStyle, 2);
  EXPECT_EQ(frames[2].cursorStyle, 0) << "behind the last cell of a full field";
  EXPECT_EQ(frames[3].cursorStyle, 0);
}

TEST_F(LineInputTest, InputCharFillsTheEmptyPart) {
  editor().settings().inputChar = '_';
  Edit(kEnterKey, "ab", 1, 5);
  EXPECT_EQ(ScreenText(display.frames()[0].page, ScreenRect{5, 3, 10, 3})[0], "ab___ ");
}

TEST_F(LineInputTest, ControlBytesInTheFieldAreDrawnAsGlyphs) {
  crt.Window(1, 1, 80, 25);
  // Six bytes that a terminal would partly act on. As an initial value they are kept, although
  // control characters cannot be typed into the field.
  const std::string value = "a\x1b\r\n\bz";
  EXPECT_EQ(Edit(kEnd + kEnterKey, value, 1, 8), value);
  EXPECT_EQ(FieldOnScreen(8), value + "  ");
  EXPECT_EQ(ScreenText(display.frames()[0].page, ScreenRect{5, 3, 12, 3})[0], value + "\xB0\xB0");
  // A line feed carried out instead of drawn could have put the "z" or the filling on this row.
  EXPECT_EQ(video.At(5, 4).character, ' ') << "nothing moved to the next row";
}

TEST_F(LineInputTest, ANewEditorHasTheDefaults) {
  editor().settings().exitEnabled.fill(true);
  editor().settings().insertMode = true;
  editor().settings().escRestores = false;
  editor().settings().inputChar = ' ';
  editor().settings().foreground = 0;
  // All exits are on, so Ctrl-Y ends this edit without Enter and leaves "cut" in the yank buffer
  // for the new editor to be checked against.
  Edit(std::string(kCtrlYKey), "cut");
  NewEditor();
  const LineInputSettings& s = editor().settings();
  // Walks all 30 slots, including codes without a name. The settings struct itself starts with
  // every flag off, so Esc and Enter have to be switched on by the editor.
  for (int code = 0; code < kLineInputExitCount; ++code)
    EXPECT_EQ(s.exitEnabled[code], code == kExitEsc || code == kExitEnter) << code;
  EXPECT_EQ(s.inputChar, 0xB0);
  EXPECT_FALSE(s.insertMode);
  EXPECT_TRUE(s.escRestores);
  EXPECT_EQ(s.lastPosition, 1);
  EXPECT_EQ(s.foreground, 15);
  EXPECT_EQ(s.background, 5);
  EXPECT_EQ(editor().YankBuffer(), "");
  EXPECT_EQ(editor().SplitRemainder(), "");
}

// A character outside code page 437 is a stand-in pair of two bytes: typed in
// as one key, stepped over, erased and deleted as one character.
TEST_F(LineInputTest, StandInPairsAreOneCharacter) {
  const std::string dash = standIns.Intern(U'\u2014');
  const std::string typed = Ext(keys::kTypedStandIn);
  const std::string left = Ext(keys::kLeft), right = Ext(keys::kRight);
  struct Case {
    const char* name;
    std::string keys;
    std::string initial;
    std::string allowed;
    std::string expected;
  };
  // Text positions count bytes: in "a", pair, "b" the "b" is at 4, and the next step left lands on
  // 2, where X replaces both bytes. The backspace row presses Ins a second time to return the
  // shared editor to overwrite mode for the rows after it.
  const Case cases[] = {
      {"typed at the end", typed + "x" + kEnterKey, "a", "", "a" + dash + "x"},
      {"typed in overwrite mode replaces one character", kHome + typed + kEnterKey, "abc", "", dash + "bc"},
      {"a free-text field of every byte from 32 takes it", typed + kEnterKey, "", std::string(1, '\x80'), dash},
      {"a file name field does not", typed + kEnterKey, "A", "ABC", "A"},
      {"backspace erases the pair in insert mode", kIns + kEnd + kBackspaceKey + kIns + kEnterKey, "a" + dash, "", "a"},
      {"delete takes the pair", kHome + right + kDel + kEnterKey, "a" + dash + "b", "", "ab"},
      {"left steps over the pair, a letter typed over it replaces it", kEnd + left + left + "X" + kEnterKey,
       "a" + dash + "b", "", "aXb"},
  };
  for (const Case& c : cases) {
    standIns.SetTyped(dash);
    EXPECT_EQ(Edit(c.keys, c.initial, static_cast<int>(c.initial.size()) + 1, 20, c.allowed), c.expected) << c.name;
  }
}

}  // namespace
}  // namespace wrf
