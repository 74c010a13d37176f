// Typing in the selector narrows its list: the real wrenfld on a terminal, the screen as libvterm shows it, the files
// it leaves.
#include <memory>
#include <string>
#include <vector>

#include "tests/terminal/wrenfld_terminal.h"

namespace wrf::terminal_tests {
namespace {

constexpr int kAnsiBrightYellow = 11;  // matched characters, DOS yellow 14
constexpr int kListRows = 18, kFirstListRow = 4, kBottomFrameRow = 22;

constexpr const char* kUp = "\x1b[A";
constexpr const char* kHome = "\x1b[H";
constexpr const char* kCtrlU = "\x15";
constexpr const char* kDel = "\x1b[3~";
constexpr const char* kF2 = "\x1bOQ";
constexpr const char* kAltF2 = "\x1b[1;3Q";  // upper case

// Six entries; the Merge entry continues "The wren sings".
const TextLines kSayings = {"Owls nest in the old oak", "The wren sings",  "and folds its wings",
                            "Wrens fold their nests",   "A fold of wrens", "Larks rise early"};
const std::string kSayingsFile =
    "; our own birds\r\nOwls nest in the old oak\r\nThe wren sings\r\n[MERGE]and folds its wings\r\n"
    "Wrens fold their nests\r\nA fold of wrens\r\nLarks rise early\r\n";

std::string Trimmed(std::string text) {
  text.erase(text.find_last_not_of(' ') + 1);
  return text;
}

// The texts on the list lines, down to the last one that is not empty.
TextLines ListLines(const PtyHarness& terminal) {
  TextLines lines;
  for (int row = kFirstListRow; row < kFirstListRow + kListRows; ++row)
    lines.push_back(Trimmed(CellsText(terminal, 3, row, 74)));
  while (!lines.empty() && lines.back().empty()) lines.pop_back();
  return lines;
}

// The highlighted list line's text; empty when none is highlighted.
std::string Highlighted(const PtyHarness& terminal) {
  for (int line = 0; line < kListRows; ++line)
    if (terminal.Cell(3, kFirstListRow + line).background == kAnsiGreen) return ListLines(terminal).at(line);
  return {};
}

bool BottomShows(const PtyHarness& terminal, const std::string& text) {
  return terminal.Row(kBottomFrameRow).find(text) != std::string::npos;
}

class WrenfldNarrowing : public WrenfldTerminal {
 protected:
  WrenfldNarrowing() { scene.Put("TAGS.TAG", kSayingsFile); }

  // The selector with its line count and a highlight.
  std::unique_ptr<PtyHarness> StartNarrowing(int count) {
    auto terminal = Start();
    const std::string lines = " Number of lines: " + std::to_string(count) + " ";
    EXPECT_TRUE(terminal->WaitFor([&] { return BottomShows(*terminal, lines) && !Highlighted(*terminal).empty(); }))
        << terminal->Screen();
    return terminal;
  }

  // Sends `bytes` and waits for the bottom frame line to show `bottom` and the highlight to be on `highlighted`.
  static void Expect(PtyHarness& terminal, const std::string& bytes, const std::string& bottom,
                     const std::string& highlighted, const std::string& name) {
    terminal.Send(bytes);
    ASSERT_TRUE(terminal.WaitFor([&] { return BottomShows(terminal, bottom) && Highlighted(terminal) == highlighted; }))
        << name << "\n"
        << terminal.Screen();
  }
};

TEST_F(WrenfldNarrowing, TypingNarrowsAndBackspaceAndCtrlUWiden) {
  auto terminal = StartNarrowing(6);
  struct Step {
    const char* name;
    std::string bytes;
    std::string bottom;
    TextLines lines;
  } steps[] = {
      {"a blank first starts nothing", " ", " Number of lines: 6 ", kSayings},
      {"one letter", "w", " w_  5 of 6 ", {kSayings[0], kSayings[1], kSayings[2], kSayings[3], kSayings[4]}},
      {"a word only the Merge entry holds shows the entry it continues",
       "ings",
       " wings_  2 of 6 ",
       {"The wren sings", "and folds its wings"}},
      {"Ctrl-U clears", kCtrlU, " Number of lines: 6 ", kSayings},
      {"words in another order and case than the text",
       "NEST wren",
       " NEST wren_  1 of 6 ",
       {"Wrens fold their nests"}},
      {"Backspace widens", std::string(4, '\x7f'), " NEST _  2 of 6 ", {kSayings[0], kSayings[3]}},
      {"nothing holds it", "zz", " NEST zz_  0 of 6 ", {}},
      {"Backspace back from nothing", std::string(3, '\x7f'), " NEST_  2 of 6 ", {kSayings[0], kSayings[3]}},
      {"Backspace to the whole list", std::string(4, '\x7f'), " Number of lines: 6 ", kSayings},
  };
  for (const Step& step : steps) {
    terminal->Send(step.bytes);
    ASSERT_TRUE(terminal->WaitFor([&] {
      return BottomShows(*terminal, step.bottom) && ListLines(*terminal) == step.lines;
    })) << step.name
        << "\n"
        << terminal->Screen();
  }
  // The bottom frame line is whole again where a longer text stood.
  Expect(*terminal, "owls nest in the old oak", " owls nest in the old oak_  1 of 6 ", kSayings[0], "a long filter");
  Expect(*terminal, kCtrlU, " Number of lines: 6 ", kSayings[0], "cleared");
  for (int column = 25; column <= 40; ++column)
    EXPECT_EQ(terminal->Cell(column, kBottomFrameRow).text, "\u2550") << "column " << column;
  // The matched characters in a colour of their own, on the highlight too.
  terminal->Send("wings");
  ASSERT_TRUE(terminal->WaitFor([&] { return BottomShows(*terminal, " wings_  2 of 6 "); })) << terminal->Screen();
  terminal->Settle();
  const int merge = kFirstListRow + 1;
  for (int column = 3; column < 3 + 19; ++column) {
    const bool inMatch = column >= 3 + 14;  // "and folds its wings": "wings" from its 15th character
    EXPECT_EQ(terminal->Cell(column, merge).foreground == kAnsiBrightYellow, inMatch) << "column " << column;
  }
  // On the highlighted line: "The wren sings", "sings" from its 10th character.
  Expect(*terminal, kCtrlU + std::string("sings") + kHome, " sings_  2 of 6 ", "The wren sings", "sings");
  terminal->Settle();
  EXPECT_EQ(terminal->Cell(3 + 9, kFirstListRow).foreground, kAnsiBrightYellow);
  EXPECT_EQ(terminal->Cell(3 + 13, kFirstListRow).foreground, kAnsiBrightYellow);
  EXPECT_NE(terminal->Cell(3 + 8, kFirstListRow).foreground, kAnsiBrightYellow);
  EXPECT_NE(terminal->Cell(3 + 14, kFirstListRow).foreground, kAnsiBrightYellow);
  terminal->Send(kCtrlU + std::string(kEsc));
  ExpectDone(*terminal, "Esc");
}

TEST_F(WrenfldNarrowing, EnterChoosesTheHighlightedMatch) {
  struct Case {
    const char* name;
    std::string keys;
    TextLines chosen;
  } cases[] = {
      {"the first match with its Merge line", std::string("wings"), {"The wren sings", "and folds its wings"}},
      {"two lines down among the matches", std::string("fold") + kDown + kDown, {"Wrens fold their nests"}},
      // Down onto the Merge line, Ctrl-U keeps it highlighted, Down goes to the entry after it.
      {"the whole list again after Ctrl-U", std::string("fold") + kDown + kCtrlU + kDown, {"Wrens fold their nests"}},
  };
  for (const Case& c : cases) {
    scene.Put("REPLY.MSG", kReply);
    auto terminal = StartNarrowing(6);
    terminal->Send(c.keys);
    terminal->Settle();
    terminal->Send(kEnter);
    ExpectDone(*terminal, c.name);
    EXPECT_EQ(scene.Get("REPLY.MSG"), kReply + AppendedBlock(c.chosen)) << c.name;
    EXPECT_EQ(scene.Get("TAGS.TAG"), kSayingsFile) << c.name;
  }
}

TEST_F(WrenfldNarrowing, AUtf8LetterFindsItsCodePageLetter) {
  // The file is code page 437: \x82 is e acute, \x90 its capital.
  scene.Put("TAGS.TAG",
            "Tea is hot\r\nLe caf\x82 est chaud\r\nCR\x90ME BR\x9BL\x90"
            "E\r\n");
  auto terminal = StartNarrowing(3);
  // Typed on a UTF-8 terminal: capital E acute, then a small one.
  Expect(*terminal, "CAF\u00c9", " CAF\u00c9_  1 of 3 ", "Le caf\u00e9 est chaud", "capital typed, small stored");
  Expect(*terminal, kCtrlU + std::string("cr\u00e9me"), " cr\u00e9me_  1 of 3 ", "CR\u00c9ME BR\u00a2L\u00c9E",
         "small typed, capital stored");
  Expect(*terminal, kCtrlU + std::string("caf\u00e9"), " caf\u00e9_  1 of 3 ", "Le caf\u00e9 est chaud", "again");
  terminal->Send(kEnter);
  ExpectDone(*terminal, "Enter");
  // The terminal's locale is UTF-8, so the ASCII reply takes the tagline in UTF-8.
  EXPECT_EQ(scene.Get("REPLY.MSG"), kReply + AppendedBlock({"Le caf\u00e9 est chaud"}));
}

TEST_F(WrenfldNarrowing, ATransformAndDelActOnTheHighlightedMatchAndF2WritesEveryEntry) {
  auto terminal = StartNarrowing(6);
  // "fold" shows entries 2 to 5; two lines down is entry 4.
  Expect(*terminal, std::string("fold") + kDown + kDown, " fold_  4 of 6 ", "Wrens fold their nests", "narrowed");
  Expect(*terminal, kAltF2, " fold_  4 of 6 ", "WRENS FOLD THEIR NESTS", "upper case");
  terminal->Send(kF2);
  ASSERT_TRUE(terminal->WaitFor([&] { return scene.Get("TAGS.TAG") != kSayingsFile; })) << terminal->Screen();
  terminal->Settle();
  std::string written = kSayingsFile;
  written.replace(written.find("Wrens fold their nests"), 22, "WRENS FOLD THEIR NESTS");
  EXPECT_EQ(scene.Get("TAGS.TAG"), written);

  terminal->Send(kDel);
  ASSERT_TRUE(terminal->WaitForText("Would you like to delete from:")) << terminal->Screen();
  // From the file too; the highlight goes to the next match.
  Expect(*terminal, "f", " fold_  3 of 5 ", "A fold of wrens", "deleted");
  written.erase(written.find("WRENS FOLD THEIR NESTS\r\n"), 24);
  EXPECT_EQ(scene.Get("TAGS.TAG"), written);

  // Deleting the group's entry takes its Merge line with it.
  Expect(*terminal, std::string(kUp) + kUp, " fold_  3 of 5 ", "The wren sings", "up to the group");
  terminal->Send(kDel);
  ASSERT_TRUE(terminal->WaitForText("Would you like to delete from:")) << terminal->Screen();
  Expect(*terminal, "m", " fold_  1 of 3 ", "A fold of wrens", "deleted in memory");
  EXPECT_EQ(scene.Get("TAGS.TAG"), written);
  // F2 with a filter writes the whole list, not the one entry shown.
  terminal->Send(kF2);
  ASSERT_TRUE(terminal->WaitFor([&] { return scene.Get("TAGS.TAG") != written; })) << terminal->Screen();
  terminal->Settle();
  EXPECT_EQ(scene.Get("TAGS.TAG"),
            "; our own birds\r\nOwls nest in the old oak\r\nA fold of wrens\r\nLarks rise early\r\n");
  Expect(*terminal, kEsc, " Number of lines: 3 ", "A fold of wrens", "Esc");
  terminal->Send(kEsc);
  ExpectDone(*terminal, "Esc");
  EXPECT_EQ(scene.Get("REPLY.MSG"), kReply);
}

TEST_F(WrenfldNarrowing, TheFirstEscClearsTheFilterOnTheSameEntryTheSecondLeaves) {
  auto terminal = StartNarrowing(6);
  Expect(*terminal, std::string("wren") + kDown + kDown, " wren_  4 of 6 ", "Wrens fold their nests", "narrowed");
  Expect(*terminal, kEsc, " Number of lines: 6 ", "Wrens fold their nests", "the first Esc");
  EXPECT_EQ(ListLines(*terminal), kSayings);
  // A filter that shows nothing: Esc goes back to the entry it was typed on.
  Expect(*terminal, "owl", " owl_  1 of 6 ", "Owls nest in the old oak", "owl");
  Expect(*terminal, "x", " owlx_  0 of 6 ", "", "nothing shown");
  Expect(*terminal, kEsc, " Number of lines: 6 ", "Owls nest in the old oak", "Esc from nothing");
  terminal->Send(kEsc);
  ExpectDone(*terminal, "the second Esc");
  EXPECT_EQ(scene.Get("REPLY.MSG"), kReply);
  EXPECT_EQ(scene.Get("TAGS.TAG"), kSayingsFile);
}

TEST_F(WrenfldNarrowing, TypeToNarrowOffKeepsTypingWithoutEffect) {
  scene.Put("WRENFLD.CFG", "DEFAULTTAGFILE TAGS.TAG\r\nTYPETONARROW OFF\r\n");
  auto terminal = StartNarrowing(6);
  terminal->Send("wren\x7f\x15");
  terminal->Settle(300);
  EXPECT_TRUE(BottomShows(*terminal, " Number of lines: 6 ")) << terminal->Screen();
  EXPECT_EQ(ListLines(*terminal), kSayings);
  EXPECT_EQ(Highlighted(*terminal), kSayings[0]);
  // One Esc leaves.
  terminal->Send(kEsc);
  ExpectDone(*terminal, "Esc");
  EXPECT_EQ(scene.Get("REPLY.MSG"), kReply);
}

}  // namespace
}  // namespace wrf::terminal_tests
