// Terminals of every kind: 24 rows, too small, one that cannot be driven, slow links, no colours, and the trace.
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
#include <vector>

#include "base/short_string.h"
#include "testing/program_runner.h"
#include "testing/pty_harness.h"
#include "testing/temp_dir.h"
#include "testing/wrenfld_scene.h"
#include "text/cp437.h"

namespace wrf::terminal_tests {
namespace {

// Each case runs the program twice on the same files, at 25 and then at 24 rows, brings both to
// the same window and compares the two screens row by row. The 25-row run serves as the reference,
// so no window's layout is spelled out here.
TEST_F(WrenfldTerminal, On24RowsEveryWindowShowsAsOn25WithoutRowTwo) {
  scene.Put("TAGS.TAG", ThirtySayings());
  struct Case {
    const char* name;
    std::string configuration;  // added to the scene's
    std::string keys;           // typed in the selector
    const char* shows;          // what the window shows once it is open
  };
  // Waited for only in cases that type keys. The password case must not wait for it, since its
  // prompt comes before the selector.
  const std::string selector = "Number of lines: 30 ";
  const Case cases[] = {
      {"the selector", "", "", "Number of lines: 30 "},
      {"the password prompt", "PASSWORD kestrel\r\n", "", " Password "},
      {"the help pages", "", kF1, "F1  - This help screen"},
      {"the expand window", "", "\t", "Times used"},
      {"an error box", "", "\x1b[17~", "No keywords are defined!"},  // F6 without keyword rules
      {"a prompt", "", kF10, "Enter tag:"},
      {"a question", "", "\x1b[3~", "Would you like to delete from:"},    // Del
      {"the file picker", "", std::string("\x1bl") + "\x1bOR", "List:"},  // Alt-L, then F3
  };
  for (const Case& c : cases) {
    // The whole file is written anew for each case, so the PASSWORD line of one case does not
    // reach the next.
    scene.Put("WRENFLD.CFG", "DEFAULTTAGFILE TAGS.TAG\r\n" + c.configuration);
    // Declared outside the inner loop because both screens are compared after it ends. The index
    // 25 - rows puts the 25-row run in slot 0 and the 24-row run in slot 1.
    std::unique_ptr<PtyHarness> terminals[2];
    for (int rows : {25, 24}) {
      PtyRun run;
      run.arguments = {"REPLY.MSG"};
      run.environment = scene.Environment();
      run.rows = rows;
      auto& terminal = terminals[25 - rows];
      terminal = std::make_unique<PtyHarness>(testing::BuiltProgram("wrenfld"), run);
      // Keys go out only once the selector's text is up and the terminal has settled. An empty
      // string means the window opens by itself, or is the selector.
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
    // The loop counts rows of the smaller terminal and looks up the screen row each one shows.
    // Terminal row 7, for example, shows screen row 8, so it is held against row 8 of the 25-row
    // run.
    for (int row = 1; row <= 24; ++row) {
      const int screenRow = ScreenRowOn24(row);
      EXPECT_EQ(ComparableRow(on24, row, screenRow), ComparableRow(on25, screenRow, screenRow))
          << c.name << ", row " << row << "\n"
          << on24.Screen();
      // Backgrounds are sampled at one column near the left edge and one near the middle, so a
      // window drawn with the right text on the wrong colour is noticed too.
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
  // The green background in column 3 is the sign that the click was handled. Waiting for it keeps
  // the two clicks apart, so the second arrives on a line already highlighted.
  ASSERT_TRUE(terminal.WaitFor([&] { return terminal.Cell(3, 7).background == kAnsiGreen; })) << terminal.Screen();
  EXPECT_NE(terminal.Row(7).find(Saying(5)), std::string::npos);
  terminal.SendClick(30, 7);
  ASSERT_TRUE(terminal.WaitForExit()) << terminal.Screen();
  // The reply must end with the very saying that was shown under the mouse, which ties the row
  // drawn to the line chosen.
  EXPECT_EQ(scene.Get("REPLY.MSG"), kReply + AppendedBlock({Saying(5)}));
}

// A run starts at 70 x 20, gets its keys while only the size notice is up, and then either ends or
// is enlarged. Whatever the case, the reply must stay as it was.
TEST_F(WrenfldTerminal, BelowEightyByTwentyFourKeysAtTheNoticeAreDropped) {
  scene.Put("TAGS.TAG", ThirtySayings());
  struct Case {
    const char* name;
    std::string keys;  // typed while the notice shows
    bool resize;       // then the terminal is made 80 x 25
    int exitCode;      // -1: the run goes on in the selector
  };
  // An exit code of 130 is the usual 128 plus the number of SIGINT, 2. The -1 is only a marker and
  // is never compared with a real exit code.
  const Case cases[] = {
      {"Down and Enter are not replayed", std::string("\x1b[B") + kEnter, true, -1},
      {"Esc leaves without a tagline", kEsc, false, 0},
      {"Ctrl-C ends as an interrupt", "\x03", false, 130},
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
    // Gives the program time to read the keys while the notice still shows. If the resize came
    // first, they could reach the selector as ordinary typing and the case would prove nothing.
    terminal.Settle(200);
    if (c.resize) {
      terminal.Resize(80, 25);
      ASSERT_TRUE(terminal.WaitFor([&] {
        return terminal.Shows("Number of lines: 30 ") && HighlightedLine(terminal) == 1;
      })) << c.name
          << "\n"
          << terminal.Screen();
      terminal.Settle(200);
      EXPECT_EQ(HighlightedLine(terminal), 1) << c.name;
      terminal.Send(kEsc);
    }
    ASSERT_TRUE(terminal.WaitForExit()) << c.name << "\n" << terminal.Screen();
    // The resized run is ended by the Esc sent above, hence 0 in place of its -1 marker.
    EXPECT_EQ(terminal.exitCode(), c.resize ? 0 : c.exitCode) << c.name;
    EXPECT_FALSE(terminal.altScreen()) << c.name;
    EXPECT_EQ(scene.Get("REPLY.MSG"), kReply) << c.name;
    if (c.exitCode == 0) {
      EXPECT_TRUE(LastLineShown(terminal).starts_with("Done. ")) << c.name << "\n" << terminal.Screen();
    }
  }
}

// The tagline file has a single line, so the random pick has one possible result and the reply can
// be compared exactly.
TEST_F(WrenfldTerminal, ATerminalThatCannotBeDrivenPicksAtRandomAndSaysWhy) {
  scene.Put("TAGS.TAG", "Only one saying.\r\n");
  struct Case {
    const char* term;
    const char* line;
  };
  const Case cases[] = {
      {"TERM=dumb", "terminal type dumb cannot place the cursor; picking at random"},
      {"TERM=nosuchterm-of-the-future", "terminal type nosuchterm-of-the-future is not known; picking at random"},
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
    // The search resumes just past the message already found, so a second notice further down the
    // screen fails the test.
    EXPECT_EQ(screen.find("picking at random", at + std::strlen(c.line)), std::string::npos) << c.term << ": one line";
    // The selector's help text must be absent: the program may not try to draw its screen on such
    // a terminal.
    EXPECT_FALSE(terminal.Shows("F1 Help")) << c.term;
    EXPECT_EQ(scene.Get("REPLY.MSG"), kReply + AppendedBlock({"Only one saying."})) << c.term;
  }
}

// Sends the Down key as three separate writes, Esc, [ and B, to see whether the program waits long
// enough to join them. The default delay must bridge gaps of 30 ms, while a delay of 25 ms must
// run out during a gap of 150 ms.
TEST_F(WrenfldTerminal, SlowLinksKeepEscapeSequencesWhole) {
  scene.Put("TAGS.TAG", ThirtySayings());
  struct Case {
    const char* name;
    const char* escDelay;  // as the environment gives it; empty: not set
    int gapMs;             // between the parts of the key: far from the delay, so a busy machine keeps the case
    bool downTaken;        // the split Down moves the highlight; else its Esc closes the selector
  };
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
    ASSERT_TRUE(terminal.WaitFor([&] { return HighlightedLine(terminal) == 1; })) << c.name << "\n"
                                                                                  << terminal.Screen();
    terminal.Settle();
    // The pause follows every part, so the B leaves about two gaps after the Esc: some 60 ms in
    // the first case and 300 ms in the second.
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
    ASSERT_TRUE(terminal.WaitFor([&] { return HighlightedLine(terminal) == 2; })) << c.name << "\n"
                                                                                  << terminal.Screen();
    // A lone Esc still acts soon: the time from the key to the end of the selector.
    auto sent = std::chrono::steady_clock::now();
    // The clock starts before the key is sent and stops when the selector's text is gone, so the
    // time includes drawing and the harness's own waiting. That is why the limits below are wide,
    // 100 to 400 ms.
    terminal.Send(kEsc);
    ASSERT_TRUE(terminal.WaitFor([&] { return !terminal.Shows("Number of lines"); })) << c.name;
    auto took = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - sent);
    std::printf("lone Esc with the default delay: the selector closed after %lld ms\n",
                static_cast<long long>(took.count()));
    EXPECT_GE(took.count(), 100) << "the Esc waited for the rest of a key";
    EXPECT_LT(took.count(), 400) << "and not much longer";
    ExpectDone(terminal, c.name);
    EXPECT_EQ(scene.Get("REPLY.MSG"), kReply) << c.name;
    EXPECT_FALSE(terminal.Shows("[B")) << c.name << ": nothing leaks to the shell\n" << terminal.Screen();
  }
}

// Without colours the lines of the list are shown in reverse and the highlighted one is not, so it
// stands out by being plain and bold. Bold also marks a comment and underline a merge line.
TEST_F(WrenfldTerminal, WithoutColoursTheHighlightStandsOutAndDoneStandsAlone) {
  // Six lines in all: the comment, saying 1, its merge line and sayings 2 to 4. This matches the
  // count waited for below and fixes which list line is of which kind.
  std::string taglines = "[COMMENT]Sayings of the week\r\n" + Saying(1) + "\r\n[MERGE]and a second line\r\n";
  for (int n = 2; n <= 4; ++n) taglines += Saying(n) + "\r\n";
  scene.Put("TAGS.TAG", taglines);
  // A terminal without colours, and NO_COLOR on one that has them.
  for (const std::string asked : {"TERM=vt100", "NO_COLOR=1", "NO_COLOR="}) {
    scene.Put("REPLY.MSG", kReply);
    PtyRun run;
    run.arguments = {"REPLY.MSG"};
    run.environment = scene.Environment();
    run.environment.push_back(asked);
    run.userScreen = kUserLine + "\r\n";
    PtyHarness terminal(testing::BuiltProgram("wrenfld"), run);
    ASSERT_TRUE(terminal.WaitForText("Number of lines: 6 ")) << asked << "\n" << terminal.Screen();
    terminal.Send("\x1b[B");  // the highlight to the first saying
    auto looks = [&](int line) {
      testing::TerminalCell cell = terminal.Cell(3, 3 + line);
      return std::string(cell.reverse ? "reverse" : "plain") + (cell.bold ? " bold" : "") +
             (cell.underline ? " underline" : "");
    };
    ASSERT_TRUE(terminal.WaitFor([&] { return looks(2) == "plain bold"; })) << asked << "\n" << terminal.Screen();
    terminal.Settle();
    EXPECT_EQ(looks(1), "reverse bold") << asked << ": the comment";
    EXPECT_EQ(looks(2), "plain bold") << asked << ": the highlight";
    EXPECT_EQ(looks(3), "reverse underline") << asked << ": the merge line";
    EXPECT_EQ(looks(4), "reverse") << asked << ": a plain tagline";
    for (int column = 1; column <= 80; ++column) {
      EXPECT_EQ(terminal.Cell(column, 4).foreground, -1) << asked << ": no colours are sent, column " << column;
      EXPECT_EQ(terminal.Cell(column, 4).background, -1) << asked << ": no colours are sent, column " << column;
    }
    terminal.Send(kEnter);
    ASSERT_TRUE(terminal.WaitForExit()) << asked << "\n" << terminal.Screen();
    EXPECT_EQ(terminal.exitCode(), 0) << asked;
    // Five characters and 75 blanks fill all 80 columns, so nothing left over from the selector
    // may share the row with the message.
    EXPECT_EQ(LastLineShown(terminal), "Done." + std::string(75, ' ')) << asked << "\n" << terminal.Screen();
    EXPECT_FALSE(terminal.Shows("Help")) << asked << "\n" << terminal.Screen();
    // Enter on saying 1 takes its merge line along, so two lines are appended for one choice.
    EXPECT_EQ(scene.Get("REPLY.MSG"), kReply + AppendedBlock({Saying(1), "and a second line"})) << asked;
  }
}

// True when this system has a terminal description of that name.
bool DescribedHere(const std::string& type) {
  // Descriptions lie in a subdirectory named after the first character of the type, so xterm-kitty
  // is looked up as x/xterm-kitty under each directory.
  for (const char* dir : {"/etc/terminfo/", "/lib/terminfo/", "/usr/share/terminfo/"})
    if (std::filesystem::exists(dir + type.substr(0, 1) + "/" + type)) return true;
  return false;
}

// A modern terminal whose description this system lacks is driven through one it has, and the
// trace says which; the selector works on it as on any other.
TEST_F(WrenfldTerminal, ATerminalTypeNotDescribedHereUsesItsFamilysDescription) {
  scene.Put("TAGS.TAG", ThirtySayings());
  struct Case {
    const char* type;
    const char* used;
  };
  const Case cases[] = {{"xterm-kitty", "xterm"}, {"alacritty", "xterm-256color"}, {"foot", "xterm-256color"}};
  for (const Case& c : cases) {
    if (DescribedHere(c.type)) continue;  // this system has it: nothing to stand in
    // Each case reads a trace written by its own run alone.
    std::filesystem::remove(scene.Path("trace.log"));
    PtyRun run;
    run.arguments = {"REPLY.MSG"};
    run.environment = scene.Environment();
    run.environment.push_back(std::string("TERM=") + c.type);
    run.environment.push_back("WRFTRACE=" + scene.Path("trace.log"));
    run.userScreen = kUserLine + "\r\n";
    PtyHarness terminal(testing::BuiltProgram("wrenfld"), run);
    ASSERT_TRUE(terminal.WaitFor([&] {
      return terminal.Shows("Number of lines: 30 ") && HighlightedLine(terminal) == 1;
    })) << c.type
        << "\n"
        << terminal.Screen();
    EXPECT_TRUE(terminal.altScreen()) << c.type;
    terminal.Send(kDown);
    ASSERT_TRUE(terminal.WaitFor([&] { return HighlightedLine(terminal) == 2; })) << c.type << "\n"
                                                                                  << terminal.Screen();
    terminal.Send(kEnter);
    ExpectDone(terminal, c.type);
    EXPECT_EQ(scene.Get("REPLY.MSG"), kReply + AppendedBlock({Saying(2)})) << c.type;
    // The newline closing the expected text matters: without it, "using xterm" would also match a
    // line that names xterm-256color.
    EXPECT_NE(scene.Get("trace.log")
                  .find(std::string("terminal type ") + c.type + " is not described here; using " + c.used + "\n"),
              std::string::npos)
        << c.type << "\n"
        << scene.Get("trace.log");
    // This run appended saying 2, and the next case compares with the untouched reply plus one
    // block.
    scene.Put("REPLY.MSG", kReply);
  }
}

// WRFTRACE: what the terminal sent and what it became, the size, the steps and the
// reply's replacement, in a file and never on the screen; the password typed is not in it.
TEST_F(WrenfldTerminal, TraceHoldsTheBytesAndKeysAndTheReplysReplacement) {
  // The unknown keyword stands on the third line on purpose: the trace is expected to report it as
  // WRENFLD.CFG:3.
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
  terminal.Send("qz\r");
  ASSERT_TRUE(terminal.WaitFor([&] { return HighlightedLine(terminal) == 1; })) << terminal.Screen();
  terminal.Send("\x1b[B");
  ASSERT_TRUE(terminal.WaitFor([&] { return HighlightedLine(terminal) == 2; })) << terminal.Screen();
  EXPECT_FALSE(terminal.Shows("key Down"));
  terminal.Resize(100, 30);
  // Waiting for the trace line makes sure the new size was handled before Enter ends the run. The
  // leading blank is the one between the time and the event.
  EXPECT_TRUE(terminal.WaitFor([&] { return scene.Get("trace.log").find(" size 100x30\n") != std::string::npos; }))
      << scene.Get("trace.log");
  terminal.Send(kEnter);
  ExpectDone(terminal, "Enter");
  EXPECT_EQ(scene.Get("REPLY.MSG"), kReply + AppendedBlock({Saying(2)}));

  // Only the event words: the time that opens each line varies.
  std::vector<std::string> events;
  std::istringstream trace(scene.Get("trace.log"));
  // Cuts each line after its first blank, which drops the time and leaves, for instance, "size
  // 100x30".
  for (std::string line; std::getline(trace, line);) events.push_back(line.substr(line.find(' ') + 1));
  auto has = [&](const std::string& event) { return std::find(events.begin(), events.end(), event) != events.end(); };
  // Gives the index of the first matching event, or the number of events if there is none.
  // Comparisons of order therefore mean something only for events that are known to be present.
  auto position = [&](const std::string& event) {
    return std::find(events.begin(), events.end(), event) - events.begin();
  };
  // For events with a part that differs from run to run, such as the scene's directory in a path:
  // only the two ends are compared.
  auto hasEnding = [&](const std::string& start, const std::string& end) {
    return std::any_of(events.begin(), events.end(),
                       [&](const std::string& e) { return e.starts_with(start) && e.ends_with(end); });
  };
  EXPECT_TRUE(hasEnding("config /", "/WRENFLD.CFG:3: unknown keyword SHADWIN")) << scene.Get("trace.log");
  const std::string reply = "REPLY.MSG";  // as the mail reader named it
  // The elements are spelled as std::string because a braced list in a range-for needs one common
  // type, and the commit entry is already a std::string.
  for (const std::string& event :
       {std::string("step configuration"), std::string("size 80x25"), std::string("input (hidden)"),
        std::string("key (hidden)"), std::string("input 1b 5b 42"), std::string("key Down"), std::string("key Enter"),
        std::string("step write tagline 2"), "replace commit " + reply, std::string("step end"), std::string("exit 0")})
    EXPECT_TRUE(has(event)) << event << "\n" << scene.Get("trace.log");
  // The bytes 1b 5b 42 are Esc, [ and B. The key they became must be the very next event, with
  // nothing logged between.
  EXPECT_EQ(position("input 1b 5b 42") + 1, position("key Down"));
  // 71 and 7a are the hex codes of q and z, so the password may appear neither as keys nor as raw
  // bytes, singly or together.
  EXPECT_FALSE(has("key q") || has("key z") || has("input 71") || has("input 71 7a")) << scene.Get("trace.log");
  // The reply is replaced after the tagline was chosen: begun, then committed.
  auto begun = std::find_if(events.begin() + position("step write tagline 2"), events.end(), [&](const std::string& e) {
    return e.starts_with("replace begin " + reply + " through ");
  });
  // The search started at the chosen tagline's step, so finding the event at all proves that the
  // replacement began after the choice.
  ASSERT_NE(begun, events.end()) << scene.Get("trace.log");
  EXPECT_LT(begun - events.begin(), position("replace commit " + reply));
}

}  // namespace
}  // namespace wrf::terminal_tests
