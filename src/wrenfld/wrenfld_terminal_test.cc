// The real wrenfld on a terminal: the user's keys and clicks, the screen as libvterm shows it, the files it leaves.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "testing/program_runner.h"
#include "testing/pty_harness.h"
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
constexpr const char* kReply = "Hello Alex,\r\nSee you on Sunday.\r\n";
constexpr int kAnsiGreen = 2;  // the selector's highlight, DOS green 2

// The sequences a terminal sends for these keys.
constexpr const char* kEnter = "\r";
constexpr const char* kEsc = "\x1b";
constexpr const char* kF1 = "\x1bOP";
constexpr const char* kF9 = "\x1b[20~";
constexpr const char* kF10 = "\x1b[21~";
constexpr const char* kPgUp = "\x1b[5~";
constexpr const char* kPgDn = "\x1b[6~";

// "Saying 01 of thirty" to "Saying 30 of thirty".
std::string Saying(int n) { return "Saying " + std::string(n < 10 ? "0" : "") + std::to_string(n) + " of thirty"; }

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

// The lowest row of the terminal that is not blank.
std::string LastLineShown(const PtyHarness& terminal) {
  for (int row = 25; row >= 1; --row)
    if (std::string text = terminal.Row(row); text.find_first_not_of(' ') != std::string::npos) return text;
  return {};
}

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
    run.userScreen = kUserLine + "\r\n";
    return std::make_unique<PtyHarness>(testing::BuiltProgram("wrenfld"), run);
  }

  // Starts a plain run and waits for the selector with its first tagline highlighted.
  std::unique_ptr<PtyHarness> StartSelector(int count) {
    auto terminal = Start();
    const std::string lines = "Number of lines: " + std::to_string(count) + " ";
    EXPECT_TRUE(terminal->WaitFor([&] { return terminal->Shows(lines) && HighlightedLine(*terminal) == 1; }))
        << terminal->Screen();
    return terminal;
  }

  // The run has ended and given the terminal back: the user's lines, then "Done.".
  static void ExpectDone(PtyHarness& terminal, const std::string& name) {
    ASSERT_TRUE(terminal.WaitForExit()) << name << "\n" << terminal.Screen();
    EXPECT_EQ(terminal.exitCode(), 0) << name;
    EXPECT_FALSE(terminal.altScreen()) << name;
    EXPECT_EQ(terminal.mouseMode(), 0) << name;
    EXPECT_TRUE(terminal.cursorVisible()) << name;
    EXPECT_TRUE(terminal.Row(1).starts_with(kUserLine + " ")) << name << "\n" << terminal.Screen();
    EXPECT_TRUE(LastLineShown(terminal).starts_with("Done. ")) << name << "\n" << terminal.Screen();
  }

  WrenfldScene scene;
};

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
    if (step.bytes.empty()) terminal->SendClick(30, 3 + step.clickLine);
    else terminal->Send(step.bytes);
    const std::string text = Saying(step.tagline);
    ASSERT_TRUE(terminal->WaitFor([&] {
      return HighlightedLine(*terminal) == step.line && terminal->Row(3 + step.line).find(text) != std::string::npos;
    })) << step.name << "\n" << terminal->Screen();
  }
  terminal->Send(kEnter);
  ExpectDone(*terminal, "Enter");
  EXPECT_EQ(scene.Get("REPLY.MSG"), reply + AppendedBlock({Saying(22)}, "\n"));
  EXPECT_EQ(scene.Get("TAGS.TAG"), ThirtySayings());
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
        << c.name << "\n" << terminal->Screen();
    terminal->Send(typed);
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
    EXPECT_EQ(scene.Get("REPLY.MSG"), c.inReply ? kReply + AppendedBlock({stored}) : kReply) << c.name;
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
    })) << click.name << "\n" << terminal->Screen();
  }
  terminal->SendClick(50, 6);  // on the highlighted line again: that chooses it
  ExpectDone(*terminal, "a click on the highlight");
  EXPECT_EQ(scene.Get("REPLY.MSG"), kReply + AppendedBlock({Saying(9)}));
}

// On the full screen a script's errors wait in the error window: a script
// error then ends the run, a script that cannot be read only goes unrun.
TEST_F(WrenfldTerminal, ScriptErrorsWaitInTheErrorWindow) {
  scene.Put("TAGS.TAG", "The only quip.\r\n");
  scene.Put("evening.scr", "; after six\r\nIF CURTIME=\"18:00\"\r\nTAGFILE NIGHT.TAG\r\nENDIF\r\n");
  auto terminal = Start({"REPLY.MSG", "/R", "/Uevening.scr"});
  ASSERT_TRUE(terminal->WaitForText("  Script Error in line 2: Operand mismatches.")) << terminal->Screen();
  terminal->Send(kEnter);
  ASSERT_TRUE(terminal->WaitForExit()) << terminal->Screen();
  EXPECT_FALSE(terminal->altScreen());
  EXPECT_TRUE(LastLineShown(*terminal).starts_with("Aborted. ")) << terminal->Screen();
  EXPECT_EQ(scene.Changes(), TextLines{});

  terminal = Start({"REPLY.MSG", "/R", "/Unosuch.scr"});
  ASSERT_TRUE(terminal->WaitForText("  Cannot read script file.")) << terminal->Screen();
  terminal->Send(kEnter);
  ExpectDone(*terminal, "no script");
  EXPECT_EQ(scene.Get("REPLY.MSG"), kReply + AppendedBlock({"The only quip."}));
}

}  // namespace
}  // namespace wrf
