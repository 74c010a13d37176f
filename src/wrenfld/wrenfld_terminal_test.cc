// The real wrenfld on a terminal: the user's keys and clicks, the screen as libvterm shows it, the files it leaves.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <functional>
#include <sstream>
#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "base/short_string.h"
#include "text/cp437.h"
#include "testing/program_runner.h"
#include "testing/pty_harness.h"
#include "testing/temp_dir.h"
#include "testing/wrenfld_scene.h"

namespace wrf {
namespace {

using testing::AppendedBlock;
using testing::PtyHarness;
using testing::PtyRun;
using testing::TextLines;
using testing::WrenfldScene;

// What the user's terminal showed before the mail reader started wrenfld.
const std::string kUserLine = "robin@desk:~/mail$ wrenfld REPLY.MSG";
// The tests compare the whole reply file with this text, alone or with the appended block after
// it, so one stray or lost byte fails them. It is plain ASCII with CRLF line ends; tests that need
// LF ends or a tearline put their own reply.
constexpr const char* kReply = "Hello Alex,\r\nSee you on Sunday.\r\n";
constexpr int kAnsiGreen = 2;  // the selector's highlight, DOS green 2

// The sequences a terminal sends for these keys.
constexpr const char* kEnter = "\r";
// A lone Esc is also the first byte of the longer key sequences here, so the program can tell them
// apart only by waiting for what follows. SlowLinksKeepEscapeSequencesWhole measures that wait.
constexpr const char* kEsc = "\x1b";
constexpr const char* kF1 = "\x1bOP";
constexpr const char* kF9 = "\x1b[20~";
constexpr const char* kF10 = "\x1b[21~";
constexpr const char* kPgUp = "\x1b[5~";
constexpr const char* kPgDn = "\x1b[6~";
constexpr const char* kF3 = "\x1bOR";
// The literal is split because f is a hexadecimal digit: written as one piece, the escape would
// read on into it and no longer mean Esc followed by the letter.
constexpr const char* kAltF = "\x1b" "f";
constexpr const char* kAltL = "\x1b" "l";
constexpr const char* kLeft = "\x1b[D";
constexpr const char* kDown = "\x1b[B";
constexpr const char* kEnd = "\x1b[F";
// The byte 7F, which terminals commonly send for the Backspace key; the program has to take it as
// deleting backwards.
constexpr const char* kBackspace = "\x7f";
// Y is the 25th letter, so Ctrl-Y is byte 25, hexadecimal 19. The tests send it in the Alt-L
// prompt to empty the field before F3.
constexpr const char* kCtrlY = "\x19";
// DOS and ANSI number colours with the red and blue bits swapped: DOS 12 is 8 + 4 (bright, red),
// which in ANSI is 8 + 1 = 9. Green is 2 in both, so kAnsiGreen needs no such change.
constexpr int kAnsiLightRed = 9;  // DOS light red 12

// "Saying 01 of thirty" to "Saying 30 of thirty".
std::string Saying(int n) { return "Saying " + std::string(n < 10 ? "0" : "") + std::to_string(n) + " of thirty"; }

// Line n of the file is Saying(n), so the text under the highlight tells which tagline was
// reached. The numbers have two digits throughout, which HighlightedSaying relies on when it cuts
// them out.
std::string ThirtySayings() {
  std::string file;
  for (int n = 1; n <= 30; ++n) file += Saying(n) + "\r\n";
  return file;
}

// The list line (1 to 18) that shows the highlight; 0 when none does.
int HighlightedLine(const PtyHarness& terminal) {
  for (int line = 1; line <= 18; ++line)
    if (terminal.Cell(3, 3 + line).background == kAnsiGreen) return line;
  return 0;
}

// The number of the saying the highlight is on; 0 when none is highlighted.
int HighlightedSaying(const PtyHarness& terminal) {
  const int line = HighlightedLine(terminal);
  if (line == 0) return 0;
  // For a highlight on "Saying 07 of thirty", the two characters after "Saying " are "07", which
  // become 7. A highlighted line with other text, such as the long tagline of the settings test,
  // gives 0 just like no highlight.
  const std::string row = terminal.Row(3 + line);
  const std::size_t at = row.find("Saying ");
  return at == std::string::npos ? 0 : std::stoi(row.substr(at + 7, 2));
}

// The text of `length` cells from (column, row).
std::string CellsText(const PtyHarness& terminal, int column, int row, int length) {
  // The text is gathered cell by cell because a cell can hold a character of several UTF-8 bytes,
  // such as the shade that fills empty fields. Cutting bytes out of a row would miss the column.
  std::string text;
  for (int c = column; c < column + length; ++c) text += terminal.Cell(c, row).text;
  return text;
}

// Counts over the output collected since the harness started, not since the last call. A test that
// wants the bells of one step takes a count before it and subtracts.
int BellsSent(const PtyHarness& terminal) {
  return static_cast<int>(std::count(terminal.output().begin(), terminal.output().end(), '\a'));
}

// The lowest row of the terminal that is not blank.
std::string LastLineShown(const PtyHarness& terminal) {
  for (int row = 25; row >= 1; --row)
    if (std::string text = terminal.Row(row); text.find_first_not_of(' ') != std::string::npos) return text;
  // A blank terminal gives an empty string, so the starts_with checks on "Done. " and "Aborted. "
  // fail rather than pass by accident.
  return {};
}

// Holds the scene and starts the real program in it. The constructor writes a configuration that
// names TAGS.TAG and a default reply, but no taglines: a test puts TAGS.TAG itself before it calls
// Start or StartSelector. GoogleTest makes a new fixture for each test, so files carry over
// between the cases of one test but not between tests.
class WrenfldTerminal : public ::testing::Test {
 protected:
  WrenfldTerminal() {
    scene.Put("WRENFLD.CFG", "DEFAULTTAGFILE TAGS.TAG\r\n");
    scene.Put("REPLY.MSG", kReply);
  }

  std::unique_ptr<PtyHarness> Start(const TextLines& arguments = {"REPLY.MSG"}) {
    PtyRun run;
    run.arguments = arguments;
    run.environment = scene.Environment();
    // The line is on the terminal before the program takes the full screen. ExpectDone later looks
    // for it in row 1, which shows that the user's screen came back.
    run.userScreen = kUserLine + "\r\n";
    return std::make_unique<PtyHarness>(testing::BuiltProgram("wrenfld"), run);
  }

  // Starts a plain run and waits for the selector with its first tagline highlighted.
  std::unique_ptr<PtyHarness> StartSelector(int count) {
    auto terminal = Start();
    // The space at the end keeps a count from matching a longer one: "Number of lines: 3 " is not
    // found in "Number of lines: 30 ".
    const std::string lines = "Number of lines: " + std::to_string(count) + " ";
    // Both the count and the highlight are awaited, so a test does not send keys to a half-drawn
    // selector. It is an EXPECT because ASSERT macros need a function returning void; after a
    // failure the caller still gets the terminal and goes on.
    EXPECT_TRUE(terminal->WaitFor([&] { return terminal->Shows(lines) && HighlightedLine(*terminal) == 1; }))
        << terminal->Screen();
    return terminal;
  }

  // The run has ended and given the terminal back: the user's lines, then "Done.".
  static void ExpectDone(PtyHarness& terminal, const std::string& name) {
    // An ASSERT here leaves only this helper, not the test that called it, so the caller's later
    // checks still run after a failure.
    ASSERT_TRUE(terminal.WaitForExit()) << name << "\n" << terminal.Screen();
    EXPECT_EQ(terminal.exitCode(), 0) << name;
    EXPECT_FALSE(terminal.altScreen()) << name;
    EXPECT_EQ(terminal.mouseMode(), 0) << name;
    EXPECT_TRUE(terminal.cursorVisible()) << name;
    // The blank after the command line matters: Row gives the cells to the right as spaces, so
    // leftovers of the full screen directly behind the user's text would be noticed.
    EXPECT_TRUE(terminal.Row(1).starts_with(kUserLine + " ")) << name << "\n" << terminal.Screen();
    EXPECT_TRUE(LastLineShown(terminal).starts_with("Done. ")) << name << "\n" << terminal.Screen();
  }

  // Declared in the fixture, so it outlives the harnesses that the tests hold as local variables.
  WrenfldScene scene;
};

TEST_F(WrenfldTerminal, RandomRunOffersToDropDuplicatesFirst) {
  // A case gives the file before, the keys and the file after. Where the answer is yes, the later
  // copy of a line goes and the order of the others stays.
  struct Case {
    const char* name;
    std::string taglines;
    std::string answer;  // the keys typed at the question
    std::string taglinesAfter;
  };
  // "Milk first." is the duplicate. The line that begins with a semicolon must survive the
  // clean-up, and it must not be picked as a tagline: it is missing from the list of accepted
  // taglines below.
  const std::string crlf = "; tea\r\nMilk first.\r\nMilk last.\r\nMilk first.\r\nNo milk.\r\n";
  const std::string lf = "Kettle on.\nKettle off.\nKettle on.\n";
  const Case cases[] = {
      {"yes", crlf, "Y", "; tea\r\nMilk first.\r\nMilk last.\r\nNo milk.\r\n"},
      {"no", crlf, "N", crlf},
      {"other keys wait, lower-case y answers", crlf, "xq y", "; tea\r\nMilk first.\r\nMilk last.\r\nNo milk.\r\n"},
      {"a file with LF line ends keeps them", lf, "y", "Kettle on.\nKettle off.\n"},
  };
  // Both files are written again for each case, since a run changes the reply and may change the
  // taglines.
  for (const Case& c : cases) {
    scene.Put("TAGS.TAG", c.taglines);
    scene.Put("REPLY.MSG", kReply);
    auto terminal = Start({"REPLY.MSG", "/R"});
    ASSERT_TRUE(terminal->WaitForText("  Duplicates taglines were found!  ")) << c.name << "\n" << terminal->Screen();
    // The wait above ends as soon as the first line of the box is there. Settling lets the rest be
    // drawn before the following lines are checked without waiting.
    terminal->Settle();
    EXPECT_TRUE(terminal->Shows("  In file: TAGS.TAG ")) << c.name;
    EXPECT_TRUE(terminal->Shows("  Would you like to correct that?  ")) << c.name;
    EXPECT_TRUE(terminal->Shows("         [Y]es    [N]o  ?          ")) << c.name;
    terminal->Send(c.answer);
    ExpectDone(*terminal, c.name);
    EXPECT_EQ(scene.Get("TAGS.TAG"), c.taglinesAfter) << c.name;

    // The reply ends with one of the file's taglines.
    std::string reply = scene.Get("REPLY.MSG");
    // The pick is random, so the reply has to equal one of the possible results. Whole files are
    // compared, so a second block or a changed reply text does not pass.
    bool tagged = false;
    for (const char* tagline : {"Milk first.", "Milk last.", "No milk.", "Kettle on.", "Kettle off."})
      tagged = tagged || reply == kReply + AppendedBlock({tagline});
    EXPECT_TRUE(tagged) << c.name << "\n" << reply;
  }
}

TEST_F(WrenfldTerminal, KeysAndAClickMoveTheHighlightAndEnterWritesTheTagline) {
  scene.Put("TAGS.TAG", ThirtySayings());
  const std::string reply = "Hi Sam,\nThe parcel came.\n";  // the reader wrote LF line ends
  scene.Put("REPLY.MSG", reply);
  auto terminal = StartSelector(30);
  EXPECT_NE(terminal->mouseMode(), 0);

  // The steps build on one another: each starts from the highlight the step before left. Moving or
  // removing one changes the expected numbers of those after it.
  struct Step {
    const char* name;
    std::string bytes;  // empty: a click on `clickLine`
    int clickLine;
    int tagline;  // highlighted afterwards
    int line;     // on this list line
  };
  const Step steps[] = {
      {"Down", "\x1b[B", 0, 2, 2},
      {"Down in application mode", "\x1bOB", 0, 3, 3},
      {"PgDn", kPgDn, 0, 20, 3},
      {"Up", "\x1b[A", 0, 19, 2},
      {"End, the last tagline already shown", "\x1b[F", 0, 30, 13},
      {"PgUp", kPgUp, 0, 13, 13},
      {"Home", "\x1b[H", 0, 1, 1},
      {"PgDn twice", std::string(kPgDn) + kPgDn, 0, 30, 13},
      {"a click on list line 5", "", 5, 22, 5},
  };
  for (const Step& step : steps) {
    if (step.bytes.empty()) terminal->SendClick(30, 3 + step.clickLine);
    else terminal->Send(step.bytes);
    const std::string text = Saying(step.tagline);
    ASSERT_TRUE(terminal->WaitFor([&] {
      return HighlightedLine(*terminal) == step.line && terminal->Row(3 + step.line).find(text) != std::string::npos;
    })) << step.name << "\n" << terminal->Screen();
  }
  terminal->Send(kEnter);
  ExpectDone(*terminal, "Enter");
  // The block is built with LF because the reply has LF ends: the appended lines must follow the
  // file they go into.
  EXPECT_EQ(scene.Get("REPLY.MSG"), reply + AppendedBlock({Saying(22)}, "\n"));
  EXPECT_EQ(scene.Get("TAGS.TAG"), ThirtySayings());
}

TEST_F(WrenfldTerminal, EscLeavesTheReplyAsItWas) {
  scene.Put("TAGS.TAG", ThirtySayings());
  auto terminal = StartSelector(30);
  EXPECT_TRUE(terminal->altScreen());
  // While the alternate screen is up, the user's own line must not show through; ExpectDone sees
  // it again after the end.
  EXPECT_FALSE(terminal->Shows(kUserLine));
  terminal->Send("\x1b[B");
  // Waiting for the move before sending Esc does two things: it proves the selector was taking
  // keys, and it keeps the Esc apart from the arrow's sequence.
  ASSERT_TRUE(terminal->WaitFor([&] { return HighlightedLine(*terminal) == 2; })) << terminal->Screen();
  terminal->Send(kEsc);
  ExpectDone(*terminal, "Esc");
  EXPECT_EQ(scene.Get("REPLY.MSG"), kReply);
  // An empty list means that leaving with Esc adds no file to the scene either, neither a report
  // nor a leftover work file. A new file would appear with a plus sign before its name.
  EXPECT_EQ(scene.Changes(), TextLines{});
}

TEST_F(WrenfldTerminal, F10AddsATagline) {
  const std::string taglines = "Cats nap.\r\nDogs dig.\r\n";
  // Typed on a UTF-8 terminal, kept in code page 437.
  const std::string typed = "Ferrets hide socks, caf\u00e9 \u00bd off";
  // The same text as `typed` in code page 437, where the accented e is byte 82 and the half sign
  // is byte AB. The spaces after the escapes also end them; a hexadecimal letter there would be
  // read as part of the number.
  const std::string stored = "Ferrets hide socks, caf\x82 \xab off";
  // The exit key alone decides where the new tagline goes. The two flags are independent: Enter
  // uses it without storing it, F9 stores it without using it, F10 does both.
  struct Case {
    const char* name;
    std::string exitKey;  // ends the edit in the "Enter tag:" prompt
    bool inFile;          // the taglines file gets the new line
    bool inReply;         // the run uses the new tagline at once
  };
  const Case cases[] = {
      {"Enter: memory only, used now", kEnter, false, true},
      {"F10: file and message", kF10, true, true},
      {"F9: file only, the selector stays", kF9, true, false},
  };
  for (const Case& c : cases) {
    scene.Put("TAGS.TAG", taglines);
    scene.Put("REPLY.MSG", kReply);
    auto terminal = StartSelector(2);
    // F10 has two meanings here: in the selector it opens the prompt, and in the prompt it ends
    // the edit, which is the second case.
    terminal->Send(kF10);
    ASSERT_TRUE(terminal->WaitForText("Enter tag:")) << c.name << "\n" << terminal->Screen();
    EXPECT_TRUE(terminal->WaitForText(" [ENTER] to use now, [F10] to message and file, [F9] only file "))
        << c.name << "\n" << terminal->Screen();
    terminal->Send(typed);
    // The typed text must be on the screen before the exit key goes out, which shows that the
    // prompt took the UTF-8 characters as typed.
    ASSERT_TRUE(terminal->WaitForText(typed)) << c.name << "\n" << terminal->Screen();
    terminal->Send(c.exitKey);
    if (!c.inReply) {
      // Back in the selector with the new tagline as the list's last line.
      ASSERT_TRUE(terminal->WaitFor([&] {
        return terminal->Shows("Number of lines: 3 ") && !terminal->Shows("Enter tag:");
      })) << c.name << "\n" << terminal->Screen();
      EXPECT_NE(terminal->Row(6).find(typed), std::string::npos) << c.name << "\n" << terminal->Screen();
      EXPECT_EQ(HighlightedLine(*terminal), 1) << c.name;
      terminal->Send(kEsc);
    }
    ExpectDone(*terminal, c.name);
    EXPECT_EQ(scene.Get("TAGS.TAG"), c.inFile ? taglines + stored + "\r\n" : taglines) << c.name;
    // The terminal's locale is UTF-8, so the ASCII reply takes the tagline in UTF-8.
    EXPECT_EQ(scene.Get("REPLY.MSG"), c.inReply ? kReply + AppendedBlock({Cp437ToUtf8(stored)}) : kReply) << c.name;
  }
}

TEST_F(WrenfldTerminal, HelpPagesTurnWithPgDnAndPgUp) {
  scene.Put("TAGS.TAG", ThirtySayings());
  auto terminal = StartSelector(30);
  // The pages are walked in order, with keys at both ends that must not turn any further. The
  // bottom frame tells which ways are open: page 1 offers just PgDn, page 2 both keys, page 3 just
  // PgUp.
  struct Page {
    const char* name;
    const char* keys;
    const char* shows;  // a line of the page
    const char* hints;  // the bottom frame from column 61 to 72: the paging hints or the frame's line
  };
  const Page pages[] = {
      {"F1 opens page 1", kF1, "                F1  - This help screen", "──────[PgDn]"},
      {"PgUp on page 1 stays", kPgUp, "      [ESC]                 - Exit without choosing tagline", "──────[PgDn]"},
      {"PgDn to page 2", kPgDn, "  Alt-F3  - Make greek characters  Alt-F4  - Mixedcase tagline", "[PgUp][PgDn]"},
      {"PgDn to page 3", kPgDn, "    Alt-X - Immiedate exit", "[PgUp]──────"},
      {"PgDn on page 3 stays", kPgDn, "    Alt-0..9 - Load alternate lists", "[PgUp]──────"},
      {"PgUp back to page 2", kPgUp, "  Ctrl-F5 - Right tagline          Ctrl-F6 - Left tagline", "[PgUp][PgDn]"},
      {"PgUp back to page 1", kPgUp, "      ↑↓/PgUp/PgDn/Home/End - Move to select tagline", "──────[PgDn]"},
  };
  // The text stands at the start of the window's interior, just after its left frame line.
  auto pageShows = [&](const std::string& text) {
    // Rows 5 to 21 are the inside of the help window and row 22 is its bottom frame. Looking for
    // the frame line in front of the text also pins the column where the text starts.
    for (int row = 5; row <= 21; ++row)
      if (terminal->Row(row).find("│" + text) != std::string::npos) return true;
    return false;
  };
  for (const Page& page : pages) {
    terminal->Send(page.keys);
    ASSERT_TRUE(terminal->WaitFor([&] { return pageShows(page.shows); })) << page.name << "\n" << terminal->Screen();
    // When a key must leave the page as it is, the wait above can succeed before the key was
    // handled at all. Settling gives a wrong page turn the time to show, and the hints are read
    // after that.
    terminal->Settle();
    std::string hints;
    // These are twelve cells: six for the first hint or the frame's line and six for the second.
    // The line-drawing characters take several bytes, so they are read as cells.
    for (int column = 61; column <= 72; ++column) hints += terminal->Cell(column, 22).text;
    EXPECT_EQ(hints, page.hints) << page.name;
    EXPECT_TRUE(terminal->Shows("─ REPLY.MSG ─")) << page.name << "\n" << terminal->Screen();
  }
  terminal->Send(kEsc);
  ASSERT_TRUE(terminal->WaitFor([&] { return !terminal->Shows("Help:") && terminal->Shows(Saying(1)); }))
      << terminal->Screen();
  EXPECT_EQ(HighlightedLine(*terminal), 1);
  terminal->Send(kEsc);
  ExpectDone(*terminal, "Esc");
  EXPECT_EQ(scene.Get("REPLY.MSG"), kReply);
}

TEST_F(WrenfldTerminal, ClicksOpenAndPageTheHelpScrollAndChoose) {
  scene.Put("TAGS.TAG", ThirtySayings());
  auto terminal = StartSelector(30);
  // Like the steps of the keyboard test, the clicks form one sequence. `gone` names text of the
  // page before, so that a click that does nothing is noticed.
  struct Click {
    const char* name;
    int column, row, button;  // button 0 left, 2 right
    std::string shows;
    std::string gone;  // empty: not checked
    int line;          // the highlight's list line, which shows `shows`; 0: not checked
  };
  const Click clicks[] = {
      {"the right button opens the help", 40, 12, 2, "F1  - This help screen", "", 0},
      {"a click anywhere turns to page 2", 40, 12, 0, "Alt-F1  - Upcase tagline", "This help screen", 0},
      {"a click turns to page 3", 10, 24, 0, "Alt-X - Immiedate exit", "Upcase tagline", 0},
      {"a click on page 3 closes the help", 40, 12, 0, Saying(1), "Help:", 1},
      {"the scroll bar's fourth cell", 77, 8, 0, Saying(7), "", 1},
      {"a list line", 30, 6, 0, Saying(9), "", 3},
  };
  for (const Click& click : clicks) {
    terminal->SendClick(click.column, click.row, click.button);
    ASSERT_TRUE(terminal->WaitFor([&] {
      // The new text must be there and the old text gone at the same moment. During a redraw both
      // can be on the screen for a short while, which is why this is waited for and not checked
      // once.
      if (!terminal->Shows(click.shows) || (!click.gone.empty() && terminal->Shows(click.gone))) return false;
      return click.line == 0 || (HighlightedLine(*terminal) == click.line &&
                                 terminal->Row(3 + click.line).find(click.shows) != std::string::npos);
    })) << click.name << "\n" << terminal->Screen();
  }
  // The column differs from the click before (50 instead of 30): only the list line counts, and
  // any second click on the highlighted line chooses it.
  terminal->SendClick(50, 6);  // on the highlighted line again: that chooses it
  ExpectDone(*terminal, "a click on the highlight");
  EXPECT_EQ(scene.Get("REPLY.MSG"), kReply + AppendedBlock({Saying(9)}));
}

// On the full screen a script's errors wait in the error window: a script
// error then ends the run, a script that cannot be read only goes unrun.
// BEEP rings the terminal's bell.
TEST_F(WrenfldTerminal, ScriptErrorsWaitInTheErrorWindow) {
  // With a single tagline in the file the random pick of /R is known, so the reply can be compared
  // exactly.
  scene.Put("TAGS.TAG", "The only quip.\r\n");
  scene.Put("evening.scr", "; after six\r\nIF CURTIME=\"18:00\"\r\nTAGFILE NIGHT.TAG\r\nENDIF\r\n");
  auto terminal = Start({"REPLY.MSG", "/R", "/Uevening.scr"});
  ASSERT_TRUE(terminal->WaitForText("  Script Error in line 2: Operand mismatches.")) << terminal->Screen();
  terminal->Send(kEnter);
  ASSERT_TRUE(terminal->WaitForExit()) << terminal->Screen();
  EXPECT_FALSE(terminal->altScreen());
  EXPECT_TRUE(LastLineShown(*terminal).starts_with("Aborted. ")) << terminal->Screen();
  // A script error ends the run before anything is written: the reply keeps its text and no
  // tagline is added.
  EXPECT_EQ(scene.Changes(), TextLines{});

  // The first run has ended by now, so its harness can be replaced. This script does not exist,
  // and after Enter the run must still put a tagline under the reply.
  terminal = Start({"REPLY.MSG", "/R", "/Unosuch.scr"});
  ASSERT_TRUE(terminal->WaitForText("  Cannot read script file.")) << terminal->Screen();
  terminal->Send(kEnter);
  ExpectDone(*terminal, "no script");
  EXPECT_EQ(scene.Get("REPLY.MSG"), kReply + AppendedBlock({"The only quip."}));

  // The second line is in lower case and has a word after the command; it must ring just like the
  // first.
  scene.Put("beeps.scr", "BEEP\r\nbeep again\r\n");
  scene.Put("REPLY.MSG", kReply);
  terminal = Start({"REPLY.MSG", "/R", "/Ubeeps.scr"});
  ExpectDone(*terminal, "two bells");
  // The count covers the whole run, so a bell from anywhere else in it would also fail this check.
  EXPECT_EQ(BellsSent(*terminal), 2);
}

// A terminal row with what differs between two runs blanked: the corner clock
// (screen row 1, columns 1-9) and the free memory field (row 25, columns 58-76), whose figure may change width.
std::string ComparableRow(const PtyHarness& terminal, int row, int screenRow) {
  std::string text;
  for (int column = 1; column <= 80; ++column) {
    // The fields are placed by screen row, not by terminal row. On 24 rows the memory field is
    // read from terminal row 24, which is screen row 25; going by `row` would leave it unblanked
    // and the comparison would fail at random.
    bool varies = (screenRow == 1 && column <= 9) || (screenRow == 25 && column >= 58 && column <= 76);
    text += varies ? " " : terminal.Cell(column, row).text;
  }
  return text;
}

// The screen row a 24-row terminal shows on `row`: row 2 is left out.
int ScreenRowOn24(int row) { return row < 2 ? row : row + 1; }

TEST_F(WrenfldTerminal, On24RowsEveryWindowShowsAsOn25WithoutRowTwo) {
  scene.Put("TAGS.TAG", ThirtySayings());
  // A case opens one kind of window. The same keys go to a terminal of 25 and one of 24 rows, and
  // the two screens are then compared row by row.
  struct Case {
    const char* name;
    std::string configuration;  // added to the scene's
    std::string keys;           // typed in the selector
    const char* shows;          // what the window shows once it is open
  };
  const std::string selector = "Number of lines: 30 ";
  const Case cases[] = {
      {"the selector", "", "", "Number of lines: 30 "},
      {"the password prompt", "PASSWORD kestrel\r\n", "", " Password "},
      {"the help pages", "", kF1, "F1  - This help screen"},
      {"the expand window", "", "\t", "Times used"},
      {"an error box", "", "\x1b[17~", "No keywords are defined!"},  // F6 without keyword rules
      {"a prompt", "", kF10, "Enter tag:"},
      {"a question", "", "\x1b[3~", "Would you like to delete from:"},  // Del
      {"the file picker", "", std::string("\x1bl") + "\x1bOR", "List:"},   // Alt-L, then F3
  };
  for (const Case& c : cases) {
    scene.Put("WRENFLD.CFG", "DEFAULTTAGFILE TAGS.TAG\r\n" + c.configuration);
    // Index 25 - rows puts the 25-row terminal in place 0 and the 24-row one in place 1. Both
    // harnesses live until the comparison below.
    std::unique_ptr<PtyHarness> terminals[2];
    for (int rows : {25, 24}) {
      PtyRun run;
      run.arguments = {"REPLY.MSG"};
      run.environment = scene.Environment();
      run.rows = rows;
      auto& terminal = terminals[25 - rows];
      terminal = std::make_unique<PtyHarness>(testing::BuiltProgram("wrenfld"), run);
      // The password prompt comes before the selector, so that case has no keys and must not wait
      // for the list, which would not appear.
      if (!c.keys.empty()) {
        ASSERT_TRUE(terminal->WaitForText(selector)) << c.name << " " << rows << "\n" << terminal->Screen();
        terminal->Settle();
        terminal->Send(c.keys);
      }
      ASSERT_TRUE(terminal->WaitForText(c.shows)) << c.name << " " << rows << "\n" << terminal->Screen();
      terminal->Settle();
      // Its screen is kept; the run goes, so that the next one is not kept waiting for the reply.
      if (rows == 25) terminal->Signal(SIGKILL);
    }
    const PtyHarness& on25 = *terminals[0];
    const PtyHarness& on24 = *terminals[1];
    for (int row = 1; row <= 24; ++row) {
      // For example, terminal row 2 on 24 rows is compared with row 3 on 25, and row 24 with row
      // 25. Row 1 is the same on both.
      const int screenRow = ScreenRowOn24(row);
      EXPECT_EQ(ComparableRow(on24, row, screenRow), ComparableRow(on25, screenRow, screenRow))
          << c.name << ", row " << row << "\n" << on24.Screen();
      // Text alone would not show a lost highlight or a wrong window colour. Two columns are
      // sampled: 3, where the list text and its highlight begin, and 40 in the middle.
      for (int column : {3, 40})
        EXPECT_EQ(on24.Cell(column, row).background, on25.Cell(column, screenRow).background)
            << c.name << ", row " << row << " column " << column;
    }
  }
}

TEST_F(WrenfldTerminal, On24RowsAClickHitsTheLineItShows) {
  scene.Put("TAGS.TAG", ThirtySayings());
  PtyRun run;
  run.arguments = {"REPLY.MSG"};
  run.environment = scene.Environment();
  run.rows = 24;
  PtyHarness terminal(testing::BuiltProgram("wrenfld"), run);
  ASSERT_TRUE(terminal.WaitForText("Number of lines: 30 ")) << terminal.Screen();
  // List line 5 is screen row 8, terminal row 7 here.
  terminal.SendClick(30, 7);
  ASSERT_TRUE(terminal.WaitFor([&] { return terminal.Cell(3, 7).background == kAnsiGreen; })) << terminal.Screen();
  EXPECT_NE(terminal.Row(7).find(Saying(5)), std::string::npos);
  terminal.SendClick(30, 7);
  ASSERT_TRUE(terminal.WaitForExit()) << terminal.Screen();
  EXPECT_EQ(scene.Get("REPLY.MSG"), kReply + AppendedBlock({Saying(5)}));
}

TEST_F(WrenfldTerminal, BelowEightyByTwentyFourKeysAtTheNoticeAreDropped) {
  scene.Put("TAGS.TAG", ThirtySayings());
  // The three cases are the ways on from the notice: enlarge the terminal, leave with Esc, or
  // interrupt. The exit code -1 is a marker that is not compared with a real one.
  struct Case {
    const char* name;
    std::string keys;  // typed while the notice shows
    bool resize;       // then the terminal is made 80 x 25
    int exitCode;      // -1: the run goes on in the selector
  };
  const Case cases[] = {
      {"Down and Enter are not replayed", std::string("\x1b[B") + kEnter, true, -1},
      {"Esc leaves without a tagline", kEsc, false, 0},
      {"Ctrl-C ends as an interrupt", "\x03", false, 255},
  };
  for (const Case& c : cases) {
    scene.Put("REPLY.MSG", kReply);
    PtyRun run;
    run.arguments = {"REPLY.MSG"};
    run.environment = scene.Environment();
    run.columns = 70;
    run.rows = 20;
    PtyHarness terminal(testing::BuiltProgram("wrenfld"), run);
    ASSERT_TRUE(terminal.WaitForText("at least 80 x 24; this one is 70 x 20.")) << c.name << "\n" << terminal.Screen();
    terminal.Send(c.keys);
    // The keys get time to be read while the notice still shows. Without the pause the resize
    // could come first, and the keys would rightly belong to the selector.
    terminal.Settle(200);
    if (c.resize) {
      terminal.Resize(80, 25);
      ASSERT_TRUE(terminal.WaitFor([&] { return terminal.Shows("Number of lines: 30 ") && HighlightedLine(terminal) == 1; }))
          << c.name << "\n" << terminal.Screen();
      terminal.Settle(200);
      EXPECT_EQ(HighlightedLine(terminal), 1) << c.name;
      terminal.Send(kEsc);
    }
    ASSERT_TRUE(terminal.WaitForExit()) << c.name << "\n" << terminal.Screen();
    // After a resize the run is ended by the Esc sent above, so 0 is expected there whatever the
    // case's own marker says.
    EXPECT_EQ(terminal.exitCode(), c.resize ? 0 : c.exitCode) << c.name;
    EXPECT_FALSE(terminal.altScreen()) << c.name;
    EXPECT_EQ(scene.Get("REPLY.MSG"), kReply) << c.name;
    // Only the Esc case gets here: the resized case carries -1 and the interrupt 255, and an
    // interrupted run is not expected to say "Done.".
    if (c.exitCode == 0) {
      EXPECT_TRUE(LastLineShown(terminal).starts_with("Done. ")) << c.name << "\n" << terminal.Screen();
    }
  }
}

TEST_F(WrenfldTerminal, ATerminalThatCannotBeDrivenPicksAtRandomAndSaysWhy) {
  // One tagline makes the random pick certain, so the reply shows that the run went on without
  // windows and did its work.
  scene.Put("TAGS.TAG", "Only one saying.\r\n");
  struct Case {
    const char* term;
    const char* line;
  };
  // TerminalProblem names the reason, and MakeTerminalScreen adds "; picking at random" and
  // returns null. The three cases are a known type that cannot place the cursor, an unknown type,
  // and none at all.
  const Case cases[] = {
      {"TERM=dumb", "terminal type dumb cannot place the cursor; picking at random"},
      {"TERM=xterm-of-the-future", "terminal type xterm-of-the-future is not known; picking at random"},
      {"TERM=", "the terminal type (TERM) is not set; picking at random"},
  };
  for (const Case& c : cases) {
    scene.Put("REPLY.MSG", kReply);
    PtyRun run;
    run.arguments = {"REPLY.MSG"};
    run.environment = scene.Environment();
    run.environment.push_back(c.term);
    PtyHarness terminal(testing::BuiltProgram("wrenfld"), run);
    ASSERT_TRUE(terminal.WaitForExit()) << c.term << "\n" << terminal.Screen();
    EXPECT_EQ(terminal.exitCode(), 0) << c.term;
    EXPECT_FALSE(terminal.altScreen()) << c.term;
    const std::string screen = terminal.Screen();
    std::size_t at = screen.find(c.line);
    EXPECT_NE(at, std::string::npos) << c.term << "\n" << screen;
    // The expected line itself ends in "picking at random", so the search for a second message has
    // to start behind it.
    EXPECT_EQ(screen.find("picking at random", at + std::strlen(c.line)), std::string::npos) << c.term << ": one line";
    // The bottom row of the background screen must not have been drawn.
    EXPECT_FALSE(terminal.Shows("F1 Help")) << c.term;
    EXPECT_EQ(scene.Get("REPLY.MSG"), kReply + AppendedBlock({"Only one saying."})) << c.term;
  }
}

TEST_F(WrenfldTerminal, SlowLinksKeepEscapeSequencesWhole) {
  scene.Put("TAGS.TAG", ThirtySayings());
  struct Case {
    const char* name;
    const char* escDelay;  // as the environment gives it; empty: not set
    int gapMs;             // between the parts of the key: far from the delay, so a busy machine keeps the case
    bool downTaken;        // the split Down moves the highlight; else its Esc closes the selector
  };
  // The gap and the delay decide what the bytes mean. Pauses of 30 ms lie within the default
  // delay, so Esc, [ and B become one Down. With a delay of 25 ms and pauses of 150 ms, the Esc is
  // given up as lone before the [ arrives.
  const Case cases[] = {
      {"the default delay", "ESCDELAY=", 30, true},
      {"ESCDELAY=25 overrides it", "ESCDELAY=25", 150, false},
  };
  for (const Case& c : cases) {
    PtyRun run;
    run.arguments = {"REPLY.MSG"};
    run.environment = scene.Environment();
    run.environment.push_back(c.escDelay);
    run.userScreen = kUserLine + "\r\n";
    PtyHarness terminal(testing::BuiltProgram("wrenfld"), run);
    ASSERT_TRUE(terminal.WaitFor([&] { return HighlightedLine(terminal) == 1; })) << c.name << "\n" << terminal.Screen();
    terminal.Settle();
    // The three bytes of Down go out one at a time with a pause after each, as a slow connection
    // might deliver them.
    for (const char* part : {"\x1b", "[", "B"}) {
      terminal.Send(part);
      ::usleep(static_cast<useconds_t>(c.gapMs) * 1000);
    }
    if (!c.downTaken) {
      // The Esc alone closed the selector; the rest of the key came too late.
      ASSERT_TRUE(terminal.WaitForExit()) << c.name << "\n" << terminal.Screen();
      EXPECT_EQ(terminal.exitCode(), 0) << c.name;
      EXPECT_EQ(scene.Get("REPLY.MSG"), kReply) << c.name;
      continue;
    }
    ASSERT_TRUE(terminal.WaitFor([&] { return HighlightedLine(terminal) == 2; })) << c.name << "\n" << terminal.Screen();
    // A lone Esc still acts soon: the time from the key to the end of the selector.
    auto sent = std::chrono::steady_clock::now();
    terminal.Send(kEsc);
    // The count line disappears when the selector closes, which is nearer to the key than the end
    // of the process and leaves the closing work out of the time.
    ASSERT_TRUE(terminal.WaitFor([&] { return !terminal.Shows("Number of lines"); })) << c.name;
    auto took = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - sent);
    std::printf("lone Esc with the default delay: the selector closed after %lld ms\n",
                static_cast<long long>(took.count()));
    // The lower limit shows that the program really held the Esc back for a possible sequence; the
    // upper one keeps the wait short for the user. Both include the time to redraw and to notice
    // it, so they are kept wide.
    EXPECT_GE(took.count(), 100) << "the Esc waited for the rest of a key";
    EXPECT_LT(took.count(), 400) << "and not much longer";
    ExpectDone(terminal, c.name);
    EXPECT_EQ(scene.Get("REPLY.MSG"), kReply) << c.name;
    EXPECT_FALSE(terminal.Shows("[B")) << c.name << ": nothing leaks to the shell\n" << terminal.Screen();
  }
}

TEST_F(WrenfldTerminal, WithoutColoursTheHighlightStandsOutAndDoneStandsAlone) {
  std::string taglines = "[COMMENT]Sayings of the week\r\n" + Saying(1) + "\r\n[MERGE]and a second line\r\n";
  for (int n = 2; n <= 4; ++n) taglines += Saying(n) + "\r\n";
  scene.Put("TAGS.TAG", taglines);
  PtyRun run;
  run.arguments = {"REPLY.MSG"};
  run.environment = scene.Environment();
  run.environment.push_back("TERM=vt100");
  run.userScreen = kUserLine + "\r\n";
  PtyHarness terminal(testing::BuiltProgram("wrenfld"), run);
  ASSERT_TRUE(terminal.WaitForText("Number of lines: 6 ")) << terminal.Screen();
  terminal.Send("\x1b[B");  // the highlight to the first saying
  // Gives the look of a list line as words, always in the order reverse, bold, underline, taken
  // from its first text cell. "plain" stands for not reversed.
  auto looks = [&](int line) {
    testing::TerminalCell cell = terminal.Cell(3, 3 + line);
    return std::string(cell.reverse ? "reverse" : "plain") + (cell.bold ? " bold" : "") +
           (cell.underline ? " underline" : "");
  };
  // Without colours the list is drawn in reverse, so the highlight is the line that is not.
  // Waiting for this look also proves that Down was handled.
  ASSERT_TRUE(terminal.WaitFor([&] { return looks(2) == "plain bold"; })) << terminal.Screen();
  terminal.Settle();
  EXPECT_EQ(looks(1), "reverse bold") << "the comment";
  EXPECT_EQ(looks(2), "plain bold") << "the highlight";
  EXPECT_EQ(looks(3), "reverse underline") << "the merge line";
  EXPECT_EQ(looks(4), "reverse") << "a plain tagline";
  // -1 is the terminal's default colour, so no colour was set for this cell.
  EXPECT_EQ(terminal.Cell(3, 4).foreground, -1) << "no colours are sent";
  terminal.Send(kEnter);
  ASSERT_TRUE(terminal.WaitForExit()) << terminal.Screen();
  EXPECT_EQ(terminal.exitCode(), 0);
  // All 80 cells are compared, 5 for the word and 75 blanks, so remains of the program's bottom
  // row beside "Done." would fail.
  EXPECT_EQ(LastLineShown(terminal), "Done." + std::string(75, ' ')) << terminal.Screen();
  EXPECT_FALSE(terminal.Shows("Help")) << terminal.Screen();
  // The merge line belongs to the tagline above it: choosing saying 1 puts both lines into the
  // same block, without the [MERGE] mark.
  EXPECT_EQ(scene.Get("REPLY.MSG"), kReply + AppendedBlock({Saying(1), "and a second line"}));
}

TEST_F(WrenfldTerminal, HangUpAndTerminateEndTheRunWithTheReplyWhole) {
  // The tearline and the origin line end the message. With CHECKTEARLINE they are cut off while
  // the run works, so a run that ended without putting them back would leave a shorter reply.
  const std::string reply = "Hi Jo,\r\nThe boat is ready.\r\n--- Reader 2.1\r\n * Origin: the harbour\r\n";
  scene.Put("TAGS.TAG", ThirtySayings());
  // A signature "file" that is a directory: the run stops at an error box with the tearline block cut off.
  scene.MakeDirectory("SIG");
  scene.Put("WRENFLD.CFG", "DEFAULTTAGFILE TAGS.TAG\r\nCHECKTEARLINE\r\nSIGNFILE SIG\r\n");
  struct Case {
    const char* name;
    int signal;
    const char* waitFor;  // the screen the signal comes to
  };
  // The signal meets the run in two states: in the selector, with nothing written yet, and at the
  // signature error box, with the reply in the middle of its change.
  const Case cases[] = {
      {"SIGHUP in the selector", SIGHUP, "Number of lines: 30 "},
      {"SIGTERM in the selector", SIGTERM, "Number of lines: 30 "},
      {"SIGHUP with the tearline cut", SIGHUP, "Cannot open signature file!"},
      {"SIGTERM with the tearline cut, twice", SIGTERM, "Cannot open signature file!"},
  };
  for (const Case& c : cases) {
    scene.Put("REPLY.MSG", reply);
    auto terminal = Start();
    ASSERT_TRUE(terminal->WaitForText("Number of lines: 30 ")) << c.name << "\n" << terminal->Screen();
    if (std::string_view(c.waitFor).starts_with("Cannot")) {
      // Choosing a tagline starts the writing, which stops at the directory given as signature
      // file. The box then holds the run in that state until the signal arrives.
      terminal->Send(kEnter);
      ASSERT_TRUE(terminal->WaitForText(c.waitFor)) << c.name << "\n" << terminal->Screen();
    }
    terminal->Settle();
    terminal->Signal(c.signal);
    // A second signal right behind the first must not cut the orderly end short: the reply and the
    // terminal are expected to be as good as after one.
    if (std::string_view(c.name).ends_with("twice")) terminal->Signal(c.signal);
    ASSERT_TRUE(terminal->WaitForExit()) << c.name << "\n" << terminal->Screen();
    EXPECT_EQ(terminal->exitCode(), 255) << c.name;
    EXPECT_EQ(scene.Get("REPLY.MSG"), reply) << c.name;
    // The report is the one new file allowed. A work file from the replacement would be listed
    // beside it.
    EXPECT_EQ(scene.Changes(), TextLines{"+REPORT.ERR"}) << c.name << ": no work file is left";
    EXPECT_FALSE(terminal->altScreen()) << c.name;
    EXPECT_EQ(terminal->mouseMode(), 0) << c.name;
    EXPECT_TRUE(terminal->cursorVisible()) << c.name;
    EXPECT_TRUE(terminal->Shows("Runtime error 255 at 0000:0000.")) << c.name << "\n" << terminal->Screen();
    EXPECT_TRUE(terminal->Row(1).starts_with(kUserLine)) << c.name << "\n" << terminal->Screen();
    // Without this the report of one case would still be there in the next, which would then pass
    // even if its run wrote none.
    std::filesystem::remove(scene.Path("REPORT.ERR"));
  }
}

TEST_F(WrenfldTerminal, ARunStuckWhereItNeverChecksEndsAtALaterSecondSignal) {
  scene.Put("TAGS.TAG", "One saying.\r\n");
  // A reply that another run holds: the quiet run waits for its lock, and never checks for signals there.
  const int held = ::open(scene.Path("REPLY.MSG").c_str(), O_RDONLY | O_CLOEXEC);
  // An flock lock belongs to the open file it was taken on, so this process blocks the program's
  // own lock on the same reply. The descriptor stays open until the end of the test to keep it
  // that way.
  ASSERT_EQ(::flock(held, LOCK_EX), 0);
  auto terminal = Start({"REPLY.MSG", "/Q"});
  ASSERT_TRUE(terminal->WaitForText("Waiting for another run on REPLY.MSG to finish...")) << terminal->Screen();
  terminal->Settle(200);
  terminal->Signal(SIGTERM);
  // The run is blocked waiting for the lock, so half a second after the first signal it must still
  // be there.
  EXPECT_FALSE(terminal->WaitForExit(500)) << "the first signal waits for the run to notice it";
  ::usleep(2'000'000);
  // The pause before this is what counts. The test above sends its second signal at once and still
  // expects an orderly end; here one that comes two seconds later must end a run that did not
  // react.
  terminal->Signal(SIGTERM);
  ASSERT_TRUE(terminal->WaitForExit()) << terminal->Screen();
  EXPECT_EQ(terminal->exitCode(), 255);
  EXPECT_TRUE(terminal->Shows("Runtime error 255 at 0000:0000.")) << terminal->Screen();
  ::close(held);
}

TEST_F(WrenfldTerminal, TheWheelMovesTheSelectorsHighlightAndTurnsTheHelpPages) {
  scene.Put("TAGS.TAG", ThirtySayings());
  auto terminal = StartSelector(30);
  // Mouse reports in the terminal's SGR form: button code, column, row. Code 65 is a notch down
  // and 64 a notch up, here over column 30, row 10, inside both the list and the help window.
  const std::string wheelDown = "\x1b[<65;30;10M", wheelUp = "\x1b[<64;30;10M";
  struct Step {
    const char* name;
    std::string bytes;
    std::function<bool()> shows;
  };
  // Makes a check for one highlight position. The two numbers are captured by value because the
  // check runs long after this call has returned; the terminal lives as long as the test and is
  // captured by reference.
  auto highlight = [&](int line, int tagline) {
    return [&terminal, line, tagline] {
      return HighlightedLine(*terminal) == line && terminal->Row(3 + line).find(Saying(tagline)) != std::string::npos;
    };
  };
  // The highlight goes 1 + 3 = 4, then 4 + 3 + 3 = 10, then 10 - 3 = 7. The list does not scroll,
  // so line and tagline number are the same. With the help open the same notches turn pages.
  const Step steps[] = {
      {"a notch down moves three lines", wheelDown, highlight(4, 4)},
      {"two more notches", wheelDown + wheelDown, highlight(10, 10)},
      {"a notch up", wheelUp, highlight(7, 7)},
      {"F1 opens the help", kF1, [&] { return terminal->Shows("F1  - This help screen"); }},
      {"a notch down turns the page", wheelDown, [&] { return terminal->Shows("Alt-F1  - Upcase tagline"); }},
      {"a notch up turns it back", wheelUp, [&] { return terminal->Shows("F1  - This help screen"); }},
  };
  for (const Step& step : steps) {
    terminal->Send(step.bytes);
    ASSERT_TRUE(terminal->WaitFor(step.shows)) << step.name << "\n" << terminal->Screen();
  }
  terminal->Send(kEsc);
  // The highlight is still on 7, so the notches given to the help did not also move the list
  // behind it.
  ASSERT_TRUE(terminal->WaitFor(highlight(7, 7))) << terminal->Screen();
  terminal->Send(kEsc);
  ExpectDone(*terminal, "Esc");
}

// WRFTRACE: what the terminal sent and what it became, the size, the steps and the
// reply's replacement, in a file and never on the screen; the password typed is not in it.
TEST_F(WrenfldTerminal, TraceHoldsTheBytesAndKeysAndTheReplysReplacement) {
  // The unknown keyword stands in the third line, which the trace must name as ":3:". The run goes
  // on despite it.
  scene.Put("WRENFLD.CFG", "DEFAULTTAGFILE TAGS.TAG\r\nPASSWORD qz\r\nSHADWIN\r\n");
  scene.Put("TAGS.TAG", ThirtySayings());
  const std::string tracePath = scene.Path("trace.log");
  PtyRun run;
  run.arguments = {"REPLY.MSG"};
  run.environment = scene.Environment();
  run.environment.push_back("WRFTRACE=" + tracePath);
  run.userScreen = kUserLine + "\r\n";
  PtyHarness terminal(testing::BuiltProgram("wrenfld"), run);
  ASSERT_TRUE(terminal.WaitForText(" Password ")) << terminal.Screen();
  // The password and its Enter go out at once. The letters q and z occur in no other input of this
  // test, so finding them in the trace would mean that the password was recorded.
  terminal.Send("qz\r");
  ASSERT_TRUE(terminal.WaitFor([&] { return HighlightedLine(terminal) == 1; })) << terminal.Screen();
  terminal.Send("\x1b[B");
  ASSERT_TRUE(terminal.WaitFor([&] { return HighlightedLine(terminal) == 2; })) << terminal.Screen();
  EXPECT_FALSE(terminal.Shows("key Down"));
  terminal.Resize(100, 30);
  // The size line is awaited before Enter is sent, so the resize is handled while the selector is
  // still open and cannot get lost in the end of the run.
  EXPECT_TRUE(terminal.WaitFor([&] { return scene.Get("trace.log").find(" size 100x30\n") != std::string::npos; }))
      << scene.Get("trace.log");
  terminal.Send(kEnter);
  ExpectDone(terminal, "Enter");
  EXPECT_EQ(scene.Get("REPLY.MSG"), kReply + AppendedBlock({Saying(2)}));

  // Only the event words: the time that opens each line varies.
  std::vector<std::string> events;
  std::istringstream trace(scene.Get("trace.log"));
  // Cuts the line after its first space, which removes the time. A line without a space stays
  // whole, since npos + 1 wraps to 0.
  for (std::string line; std::getline(trace, line);) events.push_back(line.substr(line.find(' ') + 1));
  auto has = [&](const std::string& event) { return std::find(events.begin(), events.end(), event) != events.end(); };
  // The place of the first such event, or the number of events when there is none. The list of
  // required events is checked first, so the comparisons below rest on events known to be there.
  auto position = [&](const std::string& event) { return std::find(events.begin(), events.end(), event) - events.begin(); };
  auto hasEnding = [&](const std::string& start, const std::string& end) {
    return std::any_of(events.begin(), events.end(),
                       [&](const std::string& e) { return e.starts_with(start) && e.ends_with(end); });
  };
  EXPECT_TRUE(hasEnding("config /", "/WRENFLD.CFG:3: unknown keyword SHADWIN")) << scene.Get("trace.log");
  const std::string reply = "REPLY.MSG";  // as the mail reader named it
  for (const std::string& event :
       {std::string("step configuration"), std::string("size 80x25"), std::string("input (hidden)"), std::string("key (hidden)"),
        std::string("input 1b 5b 42"), std::string("key Down"), std::string("key Enter"),
        std::string("step write tagline 2"), "replace commit " + reply, std::string("step end"),
        std::string("exit 0")})
    EXPECT_TRUE(has(event)) << event << "\n" << scene.Get("trace.log");
  // The bytes come first and the key they became directly after them, with no event between.
  EXPECT_EQ(position("input 1b 5b 42") + 1, position("key Down"));
  // 71 and 7a are the bytes of q and z. They may have been read one by one or together, so both
  // forms are looked for, besides the key names.
  EXPECT_FALSE(has("key q") || has("key z") || has("input 71") || has("input 71 7a")) << scene.Get("trace.log");
  // The reply is replaced after the tagline was chosen: begun, then committed.
  auto begun = std::find_if(events.begin() + position("step write tagline 2"), events.end(),
                            [&](const std::string& e) { return e.starts_with("replace begin " + reply + " through "); });
  // An ASSERT, because the next line computes a position from this iterator. The search began at
  // the write step, so a replacement begun before the choice does not count.
  ASSERT_NE(begun, events.end()) << scene.Get("trace.log");
  EXPECT_LT(begun - events.begin(), position("replace commit " + reply));
}

// What a user does in one case: bytes as the terminal sends them, or the left
// button pressed on a cell, held for 100 ms and released there.
struct UserInput {
  // Decides the kind of input: when it is not empty it is sent as it is and the position is
  // ignored.
  std::string bytes;
  int column = 0, row = 0;  // with empty bytes: the held click
};
UserInput Keys(std::string bytes) { return {std::move(bytes)}; }
UserInput HeldClick(int column, int row) { return {"", column, row}; }

void Give(PtyHarness& terminal, const UserInput& input) {
  if (!input.bytes.empty()) {
    terminal.Send(input.bytes);
    return;
  }
  // A left button report, code 0, with column and row. The same text serves twice: a closing M
  // means pressed and a closing m released.
  const std::string at = "0;" + std::to_string(input.column) + ";" + std::to_string(input.row);
  terminal.Send("\x1b[<" + at + "M");
  // The condition is never true, so the call lasts its full 100 ms. In that time the program sees
  // a button that stays down, which is what makes a scroll arrow repeat.
  terminal.WaitFor([] { return false; }, 100);  // the button held down
  terminal.Send("\x1b[<" + at + "m");
}

// A configuration line, keys and clicks, and what the screen (or the bytes
// sent to the terminal) must show; the program must then still answer: the
// closing keys end the run with "Done.".
TEST_F(WrenfldTerminal, SettingsKeysAndClicksAsTheUserMeetsThem) {
  // `shows` may look at text, colours or the cursor. `closingKeys` must match what is still open:
  // one key for each window above the selector and an Esc for the selector itself. The picker case
  // therefore ends with three.
  struct Case {
    const char* name;
    std::string configuration;  // lines after DEFAULTTAGFILE
    std::vector<UserInput> inputs;
    std::function<bool(const PtyHarness&)> shows;
    std::string closingKeys;  // back to the selector and out of it
  };
  const std::string longSaying = "A tagline long enough to run past the column where the more sign stands";
  // The first case traced: "abd", then Left puts the cursor before d, and c makes "abcd". Left
  // again stands before c, and Backspace takes the b. "acd" remains with the cursor behind a,
  // which is column 4, as the field starts in column 3.
  const Case cases[] = {
      {"typed text goes in before the cursor; Backspace takes the character before it", "",
       {Keys(kF10), Keys("abd"), Keys(kLeft), Keys("c"), Keys(std::string(kLeft) + kBackspace)},
       [](const PtyHarness& t) { return CellsText(t, 3, 13, 5) == "acd░░" && t.cursorColumn() == 4; },
       std::string(kEsc) + kEsc},
      {"INPUTCHAR fills the empty part of a field", "INPUTCHAR _\r\n", {Keys(kF10), Keys("ab")},
       [](const PtyHarness& t) { return CellsText(t, 3, 13, 6) == "ab____"; }, std::string(kEsc) + kEsc},
      {"MOREMESSAGE marks a tagline that does not fit", "MOREMESSAGE [more]\r\n", {Keys(kDown)},
       [&](const PtyHarness& t) {
         return CellsText(t, 3, 5, 73) == longSaying.substr(0, 67) + "[more]" &&
                t.Cell(3 + 67, 5).foreground == kAnsiLightRed;
       },
       kEsc},
      {"a held click on the down arrow scrolls and stops at the release", "", {HeldClick(77, 21)},
       [](const PtyHarness& t) {
         // How often the arrow repeats in 100 ms depends on timing, so a range is accepted. It
         // must have moved, but an arrow that went on after the release would run past 15 towards
         // the end of the list.
         const int saying = HighlightedSaying(t);
         return saying >= 2 && saying <= 15;
       },
       kEsc},
      {"a held click on the up arrow scrolls and stops at the release", "", {Keys(kEnd), HeldClick(77, 4)},
       [](const PtyHarness& t) {
         // The mirror of the case before: End puts the highlight on 30, and the arrow moves it up
         // from there without getting near the top.
         const int saying = HighlightedSaying(t);
         return saying >= 16 && saying <= 29;
       },
       kEsc},
      {"F9 without EXTRNEDITOR", "", {Keys(kF9)},
       [](const PtyHarness& t) { return t.Shows("  No error is defined!  "); }, std::string(" ") + kEsc},
      {"Alt-F left with Esc shows no error", "", {Keys(kAltF), Keys(kEsc)},
       [](const PtyHarness& t) { return !t.Shows("Search tagline-text:") && !t.Shows("Cannot found"); }, kEsc},
      {"Alt-F finding nothing", "", {Keys(kAltF), Keys("nowhere\r")},
       [](const PtyHarness& t) { return t.Shows("Cannot found matching tagline!"); }, std::string(" ") + kEsc},
      {"Ctrl-Alt-A is no Esc", "", {Keys("\x1b\x01"), Keys(kDown)},
       [](const PtyHarness& t) { return HighlightedLine(t) == 2; }, kEsc},
      {"F3 on an empty field opens the picker on *.TAG and leaves the mask in the field", "",
       {Keys(kAltL), Keys(kCtrlY), Keys(kF3), Keys(kEsc)},
       [](const PtyHarness& t) { return t.Shows("Load File:") && CellsText(t, 3, 13, 6) == "*.TAG░"; },
       std::string(kEsc) + kEsc},
      {"a held click on the picker's down arrow scrolls and stops at the release", "",
       {Keys(kAltL), Keys(kCtrlY), Keys(kF3), HeldClick(27, 21)},
       [](const PtyHarness& t) { return t.Shows("List:") && t.Cell(11, 13).background != 1 && t.Shows("F1 Help"); },
       std::string(kEsc) + kEsc + kEsc},
  };
  for (const Case& c : cases) {
    std::string sayings = ThirtySayings();
    sayings.replace(sayings.find(Saying(2)), Saying(2).size(), longSaying);
    scene.Put("TAGS.TAG", sayings);
    scene.Put("WRENFLD.CFG", "DEFAULTTAGFILE TAGS.TAG\r\n" + c.configuration);
    // The empty files make the picker's list longer than its nine lines, so its down arrow has
    // something to scroll.
    for (int n = 1; n <= 12; ++n) scene.Put("LIST" + std::to_string(n) + ".TAG", "");
    auto terminal = StartSelector(30);
    for (const UserInput& input : c.inputs) {
      Give(*terminal, input);
      // Each input is handled before the next is sent. An Esc followed at once by other bytes
      // could otherwise be read as the start of a key sequence.
      terminal->Settle();
    }
    EXPECT_TRUE(terminal->WaitFor([&] { return c.shows(*terminal); })) << c.name << "\n" << terminal->Screen();
    terminal->Send(c.closingKeys);
    ExpectDone(*terminal, c.name);
    // The cases end with Esc in the selector, so whatever was typed or scrolled, the reply must be
    // as it was.
    EXPECT_EQ(scene.Get("REPLY.MSG"), kReply) << c.name;
  }
}

// Each wrong password rings the terminal's bell once; the third ends the run.
TEST_F(WrenfldTerminal, WrongPasswordsRingTheBell) {
  scene.Put("TAGS.TAG", ThirtySayings());
  // The password contains a space and takes the rest of the configuration line: neither "open" nor
  // "sesame" alone is enough.
  scene.Put("WRENFLD.CFG", "DEFAULTTAGFILE TAGS.TAG\r\nPASSWORD Open sesame\r\n");
  struct Case {
    const char* name;
    std::vector<std::string> tries;
    int bells;
    bool opens;
  };
  // An empty try counts as wrong and rings too, so the second case has two bells before the right
  // answer opens the selector.
  const Case cases[] = {
      {"three wrong tries", {"open\r", "sesame\r", "x\r"}, 3, false},
      {"right at the third try", {"open\r", "\r", "Open sesame\r"}, 2, true},
  };
  for (const Case& c : cases) {
    auto terminal = Start();
    ASSERT_TRUE(terminal->WaitForText(" Password ")) << c.name << "\n" << terminal->Screen();
    // The bells sent up to the prompt are left out, and the checks below look at the difference.
    const int before = BellsSent(*terminal);
    for (const std::string& typed : c.tries) {
      terminal->Send(typed);
      terminal->Settle();
    }
    if (c.opens) {
      ASSERT_TRUE(terminal->WaitForText("Number of lines: 30 ")) << c.name << "\n" << terminal->Screen();
      EXPECT_EQ(BellsSent(*terminal) - before, c.bells) << c.name;
      terminal->Send(kEsc);
      ExpectDone(*terminal, c.name);
    } else {
      ASSERT_TRUE(terminal->WaitForText("Wrong password! Get out of here!")) << c.name << "\n" << terminal->Screen();
      EXPECT_EQ(BellsSent(*terminal) - before, c.bells) << c.name;
      // The message waits for a key; the run ends with "Aborted." only after it.
      terminal->Send(" ");
      ASSERT_TRUE(terminal->WaitForExit()) << c.name;
      EXPECT_TRUE(terminal->Shows("Aborted.")) << c.name << "\n" << terminal->Screen();
    }
  }
}

// The file picker behind F3 of the Alt-L prompt: keys and clicks choose a
// file, its full path goes into the field, and Enter loads it.
TEST_F(WrenfldTerminal, ThePickerChoosesTheFileToLoad) {
  scene.Put("TAGS.TAG", ThirtySayings());
  scene.MakeDirectory("old");
  scene.Put("FIRST.TAG", "First file's only saying\r\n");
  scene.Put("SECOND.TAG", "Second file, first line\r\nSecond file, second line\r\n");
  // This file does not match *.TAG and must stay out of the picker's list.
  scene.Put("NOTES.TXT", "");
  auto terminal = StartSelector(30);
  terminal->Send(kAltL);
  ASSERT_TRUE(terminal->WaitForText("Load File:")) << terminal->Screen();
  // Without this the field would keep its text, and F3 would not start from the *.TAG mask that an
  // empty field gets.
  terminal->Send(kCtrlY);
  terminal->Send(kF3);
  // The picker's list, line by line from row 13, in columns 11 to 26; red is the highlight.
  auto line = [&](int n) { return CellsText(*terminal, 11, 12 + n, 16); };
  auto highlighted = [&] {
    for (int n = 1; n <= 9; ++n)
      if (terminal->Cell(11, 12 + n).background == 1) return n;
    return 0;
  };
  ASSERT_TRUE(terminal->WaitFor([&] { return highlighted() == 1 && line(6) == std::string(16, ' '); }))
      << terminal->Screen();
  // The parent directory comes first, then the directories in angle brackets, then the files by
  // name. The cells are compared with their padding, 16 to a line.
  EXPECT_EQ(line(1), "<..>            ");
  EXPECT_EQ(line(2), "<old>           ");
  EXPECT_EQ(line(3), "FIRST.TAG       ");
  EXPECT_EQ(line(4), "SECOND.TAG      ");
  EXPECT_EQ(line(5), "TAGS.TAG        ");
  terminal->Send(std::string(kDown) + kDown);
  ASSERT_TRUE(terminal->WaitFor([&] { return highlighted() == 3; })) << terminal->Screen();
  terminal->SendClick(14, 16);  // SECOND.TAG: the first click moves the highlight, the second chooses
  ASSERT_TRUE(terminal->WaitFor([&] { return highlighted() == 4; })) << terminal->Screen();
  terminal->SendClick(14, 16);
  // The picker closes and its choice stands in the field, in upper case as the field takes names; the
  // screen is read once both show, not while the picker's window is still being taken away.
  ASSERT_TRUE(terminal->WaitFor([&] {
    return !terminal->Shows("List:") && terminal->Row(13).find(UpperCase(scene.Path("SECOND.TAG"))) != std::string::npos;
  })) << terminal->Screen();
  terminal->Send(kEnter);
  ASSERT_TRUE(terminal->WaitFor([&] {
    return terminal->Shows("Number of lines: 2 ") && terminal->Shows("Second file, first line");
  })) << terminal->Screen();
  terminal->Send(kEsc);
  ExpectDone(*terminal, "Esc");
}

// The whole screen but the corner clock, to see that it came back as it was.
std::vector<std::string> ScreenWithoutClock(const PtyHarness& terminal) {
  std::vector<std::string> rows;
  // On 25 rows a terminal row is its own screen row, so both arguments are the same. ComparableRow
  // also blanks the free memory field in row 25, which may change while another program runs.
  for (int row = 1; row <= 25; ++row) rows.push_back(ComparableRow(terminal, row, row));
  return rows;
}

// For tests that let the program start an editor or a shell. The scripts are written into the
// scene, and StartWith makes the configuration, so the one from the base class is overwritten.
class WrenfldOtherPrograms : public WrenfldTerminal {
 protected:
  void SetUp() override { scene.Put("REPLY.MSG", kReply); }
  // An executable shell script in the scene.
  void Script(const std::string& name, const std::string& body) { testing::WriteScript(scene.Path(name), body); }
  std::unique_ptr<PtyHarness> StartWith(const std::string& configuration, const TextLines& environment = {}) {
    scene.Put("TAGS.TAG", ThirtySayings());
    scene.Put("WRENFLD.CFG", "DEFAULTTAGFILE TAGS.TAG\r\n" + configuration);
    PtyRun run;
    run.arguments = {"REPLY.MSG"};
    run.environment = scene.Environment();
    // The additions follow the scene's own environment; the shell test passes COMSPEC this way.
    run.environment.insert(run.environment.end(), environment.begin(), environment.end());
    run.userScreen = kUserLine + "\r\n";
    auto terminal = std::make_unique<PtyHarness>(testing::BuiltProgram("wrenfld"), run);
    EXPECT_TRUE(terminal->WaitFor([&] { return terminal->Shows("Number of lines: 30 ") && HighlightedLine(*terminal) == 1; }))
        << terminal->Screen();
    // The tests take a picture of the screen right after this call, so drawing has to be finished
    // by then.
    terminal->Settle();
    return terminal;
  }
};

// F9: the editor gets the taglines file; a file it changed is read again, one it left alone is not.
TEST_F(WrenfldOtherPrograms, TheExternalEditor) {
  struct Case {
    const char* name;
    std::string editor;  // the script's body
    std::function<bool(const PtyHarness&)> after;
    std::string closingKeys;
  };
  const Case cases[] = {
      {"an editor that adds a line: the list is read again", "printf 'Brand new line\\r\\n' >> \"$1\"\n",
       [](const PtyHarness& t) { return t.Shows("Number of lines: 31 ") && HighlightedLine(t) == 1; }, kEsc},
      {"an editor that changes nothing: the selector stays as it was", "exit 0\n",
       [](const PtyHarness& t) { return t.Shows("Number of lines: 30 ") && !t.Shows("Error in DosShell."); }, kEsc},
      {"an editor that fails", "exit 4\n", [](const PtyHarness& t) { return t.Shows("  Error in DosShell.  "); },
       std::string(" ") + kEsc},
  };
  for (const Case& c : cases) {
    Script("edit.sh", c.editor);
    auto terminal = StartWith("EXTRNEDITOR " + scene.Path("edit.sh") + "\r\n");
    const std::vector<std::string> before = ScreenWithoutClock(*terminal);
    terminal->Send(kF9);
    // The alternate screen is part of the condition because the terminal is handed to the editor
    // meanwhile. The checks below are about the time after the program took it back.
    ASSERT_TRUE(terminal->WaitFor([&] { return c.after(*terminal) && terminal->altScreen(); })) << c.name << "\n"
                                                                                               << terminal->Screen();
    terminal->Settle();
    // Only here must the screen be the same as before; the other two cases end with a longer list
    // or an error box.
    if (std::string(c.name).find("changes nothing") != std::string::npos) {
      EXPECT_EQ(ScreenWithoutClock(*terminal), before) << c.name;
    }
    EXPECT_NE(terminal->mouseMode(), 0) << c.name << ": mouse reports are asked for again";
    terminal->Send(c.closingKeys);
    ExpectDone(*terminal, c.name);
  }
}

// An editor setting that reads like a command is only ever a name to look up.
TEST_F(WrenfldOtherPrograms, AnEditorSettingIsNeverACommand) {
  // If a shell saw the first setting, ${IFS} would become a blank and the command would create the
  // file "pwned". The others try a separator and backquotes. None of them is the name of a
  // program, so F9 must end in the error box.
  for (const std::string editor : {"$(touch${IFS}pwned)", "edit.sh;touch", "`touch`"}) {
    auto terminal = StartWith("EXTRNEDITOR " + editor + "\r\n");
    terminal->Send(kF9);
    ASSERT_TRUE(terminal->WaitFor([&] { return terminal->Shows("  Error in DosShell.  "); })) << editor << "\n"
                                                                                             << terminal->Screen();
    terminal->Send(std::string(" ") + kEsc);
    ExpectDone(*terminal, editor);
    EXPECT_FALSE(std::filesystem::exists(scene.Path("pwned"))) << editor;
    EXPECT_FALSE(std::filesystem::exists(scene.Path("touch"))) << editor;
  }
}

// Alt-D: the shell has the user's terminal, with its own modes, until it ends; Ctrl-C there ends the shell only.
TEST_F(WrenfldOtherPrograms, TheShellHasTheTerminalUntilItEnds) {
  // The script announces itself, waits for a line and writes it to shell.out. The file therefore
  // exists only if the script got past its read.
  Script("shell.sh", "echo 'shell ready'\nread answer\necho \"$answer\" > shell.out\n");
  struct Case {
    const char* name;
    std::string typed;
    std::string written;
  };
  const Case cases[] = {
      {"the shell ends by itself", "bye\r", "bye\n"},
      {"Ctrl-C ends the shell, not wrenfld", "\x03", ""},
  };
  for (const Case& c : cases) {
    // The first case leaves the file behind; it has to go, or the second could not show that
    // nothing was written.
    std::filesystem::remove(scene.Path("shell.out"));
    auto terminal = StartWith("", {"COMSPEC=" + scene.Path("shell.sh")});
    const std::vector<std::string> before = ScreenWithoutClock(*terminal);
    // Alt-D. The literal is split because d is a hexadecimal digit and would otherwise become part
    // of the escape.
    terminal->Send("\x1b" "d");
    ASSERT_TRUE(terminal->WaitFor([&] {
      return !terminal->altScreen() && terminal->Shows("Press EXIT to return to Wrenfold...") &&
             terminal->Shows("shell ready");
    }))
        << c.name << "\n" << terminal->Screen();
    EXPECT_EQ(terminal->mouseMode(), 0) << c.name;
    EXPECT_TRUE(terminal->cursorVisible()) << c.name;
    // In the shell's terminal mode Ctrl-C is no ordinary byte but interrupts the program in front.
    // It ends the script during its read, and the wait below proves that wrenfld is still there to
    // draw its list again.
    terminal->Send(c.typed);
    ASSERT_TRUE(terminal->WaitFor([&] { return terminal->altScreen() && terminal->Shows("Number of lines: 30 "); }))
        << c.name << "\n" << terminal->Screen();
    terminal->Settle();
    EXPECT_EQ(ScreenWithoutClock(*terminal), before) << c.name;
    // The word "<missing>" stands for a file that does not exist, so an empty shell.out is not
    // mistaken for none.
    EXPECT_EQ(c.written.empty() ? std::string("<missing>") : c.written,
              std::filesystem::exists(scene.Path("shell.out")) ? scene.Get("shell.out") : std::string("<missing>"))
        << c.name;
    terminal->Send(kEsc);
    ExpectDone(*terminal, c.name);
  }
}

}  // namespace
}  // namespace wrf
