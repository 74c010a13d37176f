// The selector on a terminal: keys, clicks and the wheel, help pages, F10, the file picker and settings as the user
// meets them.
#include "tests/terminal/wrenfld_terminal.h"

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
#include <memory>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "base/short_string.h"
#include "testing/program_runner.h"
#include "testing/pty_harness.h"
#include "testing/temp_dir.h"
#include "testing/wrenfld_scene.h"
#include "text/cp437.h"

namespace wrf::terminal_tests {
namespace {

TEST_F(WrenfldTerminal, RandomRunOffersToDropDuplicatesFirst) {
  struct Case {
    const char* name;
    std::string taglines;
    std::string answer;  // the keys typed at the question
    std::string taglinesAfter;
  };
  const std::string crlf = "; tea\r\nMilk first.\r\nMilk last.\r\nMilk first.\r\nNo milk.\r\n";
  const std::string lf = "Kettle on.\nKettle off.\nKettle on.\n";
  const Case cases[] = {
      {"yes", crlf, "Y", "; tea\r\nMilk first.\r\nMilk last.\r\nNo milk.\r\n"},
      {"no", crlf, "N", crlf},
      {"other keys wait, lower-case y answers", crlf, "xq y", "; tea\r\nMilk first.\r\nMilk last.\r\nNo milk.\r\n"},
      {"a file with LF line ends keeps them", lf, "y", "Kettle on.\nKettle off.\n"},
  };
  for (const Case& c : cases) {
    scene.Put("TAGS.TAG", c.taglines);
    scene.Put("REPLY.MSG", kReply);
    auto terminal = Start({"REPLY.MSG", "/R"});
    ASSERT_TRUE(terminal->WaitForText("  Duplicates taglines were found!  ")) << c.name << "\n" << terminal->Screen();
    terminal->Settle();
    EXPECT_TRUE(terminal->Shows("  In file: TAGS.TAG ")) << c.name;
    EXPECT_TRUE(terminal->Shows("  Would you like to correct that?  ")) << c.name;
    EXPECT_TRUE(terminal->Shows("         [Y]es    [N]o  ?          ")) << c.name;
    terminal->Send(c.answer);
    ExpectDone(*terminal, c.name);
    EXPECT_EQ(scene.Get("TAGS.TAG"), c.taglinesAfter) << c.name;

    // The reply ends with one of the file's taglines.
    std::string reply = scene.Get("REPLY.MSG");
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
    if (step.bytes.empty())
      terminal->SendClick(30, 3 + step.clickLine);
    else
      terminal->Send(step.bytes);
    const std::string text = Saying(step.tagline);
    ASSERT_TRUE(terminal->WaitFor([&] {
      return HighlightedLine(*terminal) == step.line && terminal->Row(3 + step.line).find(text) != std::string::npos;
    })) << step.name
        << "\n"
        << terminal->Screen();
  }
  terminal->Send(kEnter);
  ExpectDone(*terminal, "Enter");
  EXPECT_EQ(scene.Get("REPLY.MSG"), reply + AppendedBlock({Saying(22)}, "\n"));
  EXPECT_EQ(scene.Get("TAGS.TAG"), ThirtySayings());
}

// A click on the highlighted line chooses; the second press of a double click is read and
// dropped before the run ends, and what is typed afterwards reaches the next program whole.
TEST_F(WrenfldTerminal, ADoubleClickStaysInWrenfldAndKeysAfterItReachTheNextProgram) {
  scene.Put("TAGS.TAG", ThirtySayings());
  struct Case {
    const char* name;
    bool doubleClick;  // else a single click, with the key typed while a second press might still come
  };
  for (const Case& c : {Case{"a double click", true}, Case{"a single click", false}}) {
    scene.Put("REPLY.MSG", kReply);
    std::filesystem::remove(scene.Path("next.txt"));
    PtyRun run;
    // The next program reads the first bytes typed, as a mail reader's next key press.
    run.arguments = {"-c", "\"$0\" REPLY.MSG; echo $? > status.txt; head -c 2 > next.txt",
                     testing::BuiltProgram("wrenfld")};
    run.environment = scene.Environment();
    PtyHarness terminal("/bin/sh", run);
    ASSERT_TRUE(terminal.WaitFor([&] {
      return terminal.Shows("Number of lines: 30 ") && HighlightedLine(terminal) == 1;
    })) << c.name
        << "\n"
        << terminal.Screen();
    terminal.Settle();
    terminal.SendClick(30, 4);  // on the highlighted line: it chooses
    ::usleep(80'000);
    if (c.doubleClick) terminal.SendClick(30, 4);
    terminal.Send("n\r");
    ASSERT_TRUE(terminal.WaitForExit()) << c.name << "\n" << terminal.Screen();
    EXPECT_EQ(scene.Get("status.txt"), "0\n") << c.name;
    EXPECT_EQ(scene.Get("REPLY.MSG"), kReply + AppendedBlock({Saying(1)})) << c.name;
    EXPECT_EQ(scene.Get("next.txt"), "n\r") << c.name << ": the keys alone reached the next program";
    EXPECT_FALSE(terminal.Shows("[<")) << c.name << "\n" << terminal.Screen();
  }
}

TEST_F(WrenfldTerminal, EscLeavesTheReplyAsItWas) {
  scene.Put("TAGS.TAG", ThirtySayings());
  auto terminal = StartSelector(30);
  EXPECT_TRUE(terminal->altScreen());
  EXPECT_FALSE(terminal->Shows(kUserLine));
  terminal->Send("\x1b[B");
  ASSERT_TRUE(terminal->WaitFor([&] { return HighlightedLine(*terminal) == 2; })) << terminal->Screen();
  terminal->Send(kEsc);
  ExpectDone(*terminal, "Esc");
  EXPECT_EQ(scene.Get("REPLY.MSG"), kReply);
  EXPECT_EQ(scene.Changes(), TextLines{});
}

// Big enough to be read and split on several processors: its every line shows as in a small file,
// and the index for quiet picks is left in the cache while the list is up.
TEST_F(WrenfldTerminal, ABigFileShowsWholeAndItsPickIndexIsLeftWhileTheListIsUp) {
  std::string taglines;
  const int count = 150000;
  for (int n = 1; n <= count; ++n) {
    taglines += n % 40 == 0 ? "; part " + std::to_string(n / 40) + " of the list\r\n" : "";
    taglines += (n % 9 == 0 ? "[MERGE]" : "") + std::string("Line ") + std::to_string(n) +
                " of a long list of our own sayings, padded out\r\n";
  }
  ASSERT_GT(taglines.size(), std::size_t{8} << 20);
  scene.Put("TAGS.TAG", taglines);
  // An index is left only for a file last changed more than a clock tick (20 ms here) before it was
  // read: a file changed later could have changed again unseen.
  std::this_thread::sleep_for(std::chrono::milliseconds(100));
  auto terminal = StartSelector(count);
  EXPECT_EQ(CellsText(*terminal, 3, 4, 40), "Line 1 of a long list of our own sayings");
  auto indexFiles = [&] {
    std::size_t files = 0;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(scene.CacheDirectory()))
      files += entry.is_regular_file() ? 1 : 0;
    return files;
  };
  // Written without a change on the screen: looked for while the terminal is read.
  for (int tries = 0; tries < 200 && indexFiles() == 0; ++tries) terminal->Settle(20);
  EXPECT_EQ(indexFiles(), 1u) << "no pick index in the cache";
  terminal->Send(kEnd);
  ASSERT_TRUE(terminal->WaitFor([&] { return terminal->Shows("Line 150000 of a long list"); })) << terminal->Screen();
  terminal->Send(kEsc);
  ExpectDone(*terminal, "Esc");
  EXPECT_EQ(scene.Get("REPLY.MSG"), kReply);
}

TEST_F(WrenfldTerminal, F10AddsATagline) {
  const std::string taglines = "Cats nap.\r\nDogs dig.\r\n";
  // Typed on a UTF-8 terminal, kept in code page 437.
  const std::string typed = "Ferrets hide socks, caf\u00e9 \u00bd off";
  const std::string stored = "Ferrets hide socks, caf\x82 \xab off";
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
    terminal->Send(kF10);
    ASSERT_TRUE(terminal->WaitForText("Enter tag:")) << c.name << "\n" << terminal->Screen();
    EXPECT_TRUE(terminal->WaitForText(" [ENTER] to use now, [F10] to message and file, [F9] only file "))
        << c.name << "\n"
        << terminal->Screen();
    terminal->Send(typed);
    ASSERT_TRUE(terminal->WaitForText(typed)) << c.name << "\n" << terminal->Screen();
    terminal->Send(c.exitKey);
    if (!c.inReply) {
      // Back in the selector with the new tagline as the list's last line.
      ASSERT_TRUE(terminal->WaitFor([&] {
        return terminal->Shows("Number of lines: 3 ") && !terminal->Shows("Enter tag:");
      })) << c.name
          << "\n"
          << terminal->Screen();
      EXPECT_NE(terminal->Row(6).find(typed), std::string::npos) << c.name << "\n" << terminal->Screen();
      EXPECT_EQ(HighlightedLine(*terminal), 1) << c.name;
      terminal->Send(kEsc);
    }
    ExpectDone(*terminal, c.name);
    EXPECT_EQ(scene.Get("TAGS.TAG"), c.inFile ? taglines + stored + "\r\n" : taglines) << c.name;
    // The terminal's locale is UTF-8, so the ASCII reply takes the tagline in UTF-8.
    EXPECT_EQ(scene.Get("REPLY.MSG"), c.inReply ? kReply + AppendedBlock({testing::Cp437ToUtf8(stored)}) : kReply)
        << c.name;
  }
}

TEST_F(WrenfldTerminal, HelpPagesTurnWithPgDnAndPgUp) {
  scene.Put("TAGS.TAG", ThirtySayings());
  auto terminal = StartSelector(30);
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
    for (int row = 5; row <= 21; ++row)
      if (terminal->Row(row).find("│" + text) != std::string::npos) return true;
    return false;
  };
  for (const Page& page : pages) {
    terminal->Send(page.keys);
    ASSERT_TRUE(terminal->WaitFor([&] { return pageShows(page.shows); })) << page.name << "\n" << terminal->Screen();
    terminal->Settle();
    std::string hints;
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
      if (!terminal->Shows(click.shows) || (!click.gone.empty() && terminal->Shows(click.gone))) return false;
      return click.line == 0 || (HighlightedLine(*terminal) == click.line &&
                                 terminal->Row(3 + click.line).find(click.shows) != std::string::npos);
    })) << click.name
        << "\n"
        << terminal->Screen();
  }
  terminal->SendClick(50, 6);  // on the highlighted line again: that chooses it
  ExpectDone(*terminal, "a click on the highlight");
  EXPECT_EQ(scene.Get("REPLY.MSG"), kReply + AppendedBlock({Saying(9)}));
}

TEST_F(WrenfldTerminal, TheWheelMovesTheSelectorsHighlightAndTurnsTheHelpPages) {
  scene.Put("TAGS.TAG", ThirtySayings());
  auto terminal = StartSelector(30);
  const std::string wheelDown = "\x1b[<65;30;10M", wheelUp = "\x1b[<64;30;10M";
  struct Step {
    const char* name;
    std::string bytes;
    std::function<bool()> shows;
  };
  auto highlight = [&](int line, int tagline) {
    return [&terminal, line, tagline] {
      return HighlightedLine(*terminal) == line && terminal->Row(3 + line).find(Saying(tagline)) != std::string::npos;
    };
  };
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
  ASSERT_TRUE(terminal->WaitFor(highlight(7, 7))) << terminal->Screen();
  terminal->Send(kEsc);
  ExpectDone(*terminal, "Esc");
}

// What a user does in one case: bytes as the terminal sends them, or the left
// button pressed on a cell, held for 100 ms and released there.
struct UserInput {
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
  const std::string at = "0;" + std::to_string(input.column) + ";" + std::to_string(input.row);
  terminal.Send("\x1b[<" + at + "M");
  terminal.WaitFor([] { return false; }, 100);  // the button held down
  terminal.Send("\x1b[<" + at + "m");
}

// A configuration line, keys and clicks, and what the screen (or the bytes
// sent to the terminal) must show; the program must then still answer: the
// closing keys end the run with "Done.".
TEST_F(WrenfldTerminal, SettingsKeysAndClicksAsTheUserMeetsThem) {
  struct Case {
    const char* name;
    std::string configuration;  // lines after DEFAULTTAGFILE
    std::vector<UserInput> inputs;
    std::function<bool(const PtyHarness&)> shows;
    std::string closingKeys;  // back to the selector and out of it
  };
  const std::string longSaying = "A tagline long enough to run past the column where the more sign stands";
  const Case cases[] = {
      {"typed text goes in before the cursor; Backspace takes the character before it",
       "",
       {Keys(kF10), Keys("abd"), Keys(kLeft), Keys("c"), Keys(std::string(kLeft) + kBackspace)},
       [](const PtyHarness& t) { return CellsText(t, 3, 13, 5) == "acd░░" && t.cursorColumn() == 4; },
       std::string(kEsc) + kEsc},
      {"INPUTCHAR fills the empty part of a field",
       "INPUTCHAR _\r\n",
       {Keys(kF10), Keys("ab")},
       [](const PtyHarness& t) { return CellsText(t, 3, 13, 6) == "ab____"; },
       std::string(kEsc) + kEsc},
      {"MOREMESSAGE marks a tagline that does not fit",
       "MOREMESSAGE [more]\r\n",
       {Keys(kDown)},
       [&](const PtyHarness& t) {
         return CellsText(t, 3, 5, 73) == longSaying.substr(0, 67) + "[more]" &&
                t.Cell(3 + 67, 5).foreground == kAnsiLightRed;
       },
       kEsc},
      {"a held click on the down arrow scrolls and stops at the release",
       "",
       {HeldClick(77, 21)},
       [](const PtyHarness& t) {
         const int saying = HighlightedSaying(t);
         return saying >= 2 && saying <= 15;
       },
       kEsc},
      {"a held click on the up arrow scrolls and stops at the release",
       "",
       {Keys(kEnd), HeldClick(77, 4)},
       [](const PtyHarness& t) {
         const int saying = HighlightedSaying(t);
         return saying >= 16 && saying <= 29;
       },
       kEsc},
      {"F9 without EXTRNEDITOR",
       "",
       {Keys(kF9)},
       [](const PtyHarness& t) { return t.Shows("  No error is defined!  "); },
       std::string(" ") + kEsc},
      {"Alt-F left with Esc shows no error",
       "",
       {Keys(kAltF), Keys(kEsc)},
       [](const PtyHarness& t) { return !t.Shows("Search tagline-text:") && !t.Shows("Cannot found"); },
       kEsc},
      {"Alt-F finding nothing",
       "",
       {Keys(kAltF), Keys("nowhere\r")},
       [](const PtyHarness& t) { return t.Shows("Cannot found matching tagline!"); },
       std::string(" ") + kEsc},
      {"Ctrl-Alt-A is no Esc",
       "",
       {Keys("\x1b\x01"), Keys(kDown)},
       [](const PtyHarness& t) { return HighlightedLine(t) == 2; },
       kEsc},
      {"F3 on an empty field opens the picker on *.TAG and leaves the mask in the field",
       "",
       {Keys(kAltL), Keys(kCtrlY), Keys(kF3), Keys(kEsc)},
       [](const PtyHarness& t) { return t.Shows("Load File:") && CellsText(t, 3, 13, 6) == "*.TAG░"; },
       std::string(kEsc) + kEsc},
      {"a held click on the picker's down arrow scrolls and stops at the release",
       "",
       {Keys(kAltL), Keys(kCtrlY), Keys(kF3), HeldClick(27, 21)},
       [](const PtyHarness& t) { return t.Shows("List:") && t.Cell(11, 13).background != 1 && t.Shows("F1 Help"); },
       std::string(kEsc) + kEsc + kEsc},
  };
  for (const Case& c : cases) {
    std::string sayings = ThirtySayings();
    sayings.replace(sayings.find(Saying(2)), Saying(2).size(), longSaying);
    scene.Put("TAGS.TAG", sayings);
    scene.Put("WRENFLD.CFG", "DEFAULTTAGFILE TAGS.TAG\r\n" + c.configuration);
    for (int n = 1; n <= 12; ++n) scene.Put("LIST" + std::to_string(n) + ".TAG", "");
    auto terminal = StartSelector(30);
    for (const UserInput& input : c.inputs) {
      Give(*terminal, input);
      terminal->Settle();
    }
    EXPECT_TRUE(terminal->WaitFor([&] { return c.shows(*terminal); })) << c.name << "\n" << terminal->Screen();
    terminal->Send(c.closingKeys);
    ExpectDone(*terminal, c.name);
    EXPECT_EQ(scene.Get("REPLY.MSG"), kReply) << c.name;
  }
}

// The file picker behind F3 of the Alt-L prompt: keys and clicks choose a
// file, its full path goes into the field, and Enter loads it.
TEST_F(WrenfldTerminal, ThePickerChoosesTheFileToLoad) {
  scene.Put("TAGS.TAG", ThirtySayings());
  scene.MakeDirectory("old");
  scene.Put("FIRST.TAG", "First file's only saying\r\n");
  scene.Put("SECOND.TAG", "Second file, first line\r\nSecond file, second line\r\n");
  scene.Put("NOTES.TXT", "");
  auto terminal = StartSelector(30);
  terminal->Send(kAltL);
  ASSERT_TRUE(terminal->WaitForText("Load File:")) << terminal->Screen();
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
    return !terminal->Shows("List:") &&
           terminal->Row(13).find(UpperCase(scene.Path("SECOND.TAG"))) != std::string::npos;
  })) << terminal->Screen();
  terminal->Send(kEnter);
  ASSERT_TRUE(terminal->WaitFor([&] {
    return terminal->Shows("Number of lines: 2 ") && terminal->Shows("Second file, first line");
  })) << terminal->Screen();
  terminal->Send(kEsc);
  ExpectDone(*terminal, "Esc");
}

}  // namespace
}  // namespace wrf::terminal_tests
