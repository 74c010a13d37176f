// The GNU forms read from a table, the help made from it, and a companion's parameters for its own reader.
#include "base/program_switches.h"

#include <gtest/gtest.h>

namespace wrf {
namespace {

using Params = std::vector<std::string>;

// Checks the whole path from a small made-up table to the parameters, refusals and help lines it
// yields. The rows cover the main kinds: a plain switch, one with a required argument, a DOS
// switch without a GNU name, and the shared help and version rows. The same kProgram serves the
// command-line cases and the help test, so changing a row or a synopsis changes what both must
// expect.
constexpr Switch kRows[] = {
    {'f', "fortune", "-f", "", "read fortunes"},
    {'o', "output", "/O", "FILE", "write FILE", Completes::kFile},
    {'\0', "", "/D", "", "skip the known ones"},
    kHelpSwitch,
    kVersionSwitch,
};
constexpr std::string_view kSynopsis[] = {"[-f] INPUT", "/D INPUT"};
constexpr ProgramSwitches kProgram{"demo", kSynopsis, "Turns INPUT into something.", kRows};

TEST(ReadCompanionCommandLine, GivesTheOwnReaderItsForms) {
  struct Case {
    Params given;
    CompanionAction action;
    Params parameters;
    std::string refusal;
  };
  const std::string more = " (demo --help lists the switches).";
  // "/D" passes through as an operand because it does not start with "-". "--bogus" after "--help"
  // is not refused, because the scan has stopped by then.
  const Case cases[] = {
      {{"in.txt", "/D"}, CompanionAction::kRun, {"in.txt", "/D"}, ""},
      {{"--fortune", "in.txt", "out.tag"}, CompanionAction::kRun, {"in.txt", "out.tag", "-f"}, ""},
      {{"-fo", "x.tag", "in"}, CompanionAction::kRun, {"in", "-f", "/Ox.tag"}, ""},
      {{"--output=x.tag", "in"}, CompanionAction::kRun, {"in", "/Ox.tag"}, ""},
      {{"--", "-odd", "-"}, CompanionAction::kRun, {"-odd", "-"}, ""},
      {{"in", "--help", "--bogus"}, CompanionAction::kHelp, {"in"}, ""},
      {{"-fV"}, CompanionAction::kVersion, {}, ""},
      {{"in", "-x"}, CompanionAction::kRefused, {}, "Unknown switch -x" + more},
      {{"-fx"}, CompanionAction::kRefused, {}, "Unknown switch -x" + more},
      {{"--help=yes"}, CompanionAction::kRefused, {}, "Unknown switch --help=yes" + more},
      {{"-F"}, CompanionAction::kRefused, {}, "Unknown switch -F: did you mean -f, --fortune?" + more},
      {{"-v"}, CompanionAction::kRefused, {}, "Unknown switch -v: did you mean -V, --version?" + more},
      {{"in", "-o"}, CompanionAction::kRefused, {}, "The switch -o needs an argument" + more},
      {{"--output"}, CompanionAction::kRefused, {}, "The switch --output needs an argument" + more},
  };
  for (const Case& c : cases) {
    CompanionCommandLine line = ReadCompanionCommandLine(kProgram, c.given);
    // The last parameter labels a failure, so a case must give at least one.
    EXPECT_EQ(line.action, c.action) << c.given.back();
    EXPECT_EQ(line.refusal, c.refusal) << c.given.back();
    // Parameters are compared for kRun alone. The "-fV" case lists none, yet the reader does
    // return "-f" there, translated before the V ended the scan.
    if (c.action == CompanionAction::kRun) {
      EXPECT_EQ(line.parameters, c.parameters) << c.given.back();
    }
  }
}

// The descriptions start at column 32: 28 for the GNU forms and 4 for the DOS form. The help and
// version rows have no DOS form and get four spaces instead.
TEST(HelpLines, GnuStyleFromTheTable) {
  const std::vector<std::string> expected = {
      "Usage: demo [-f] INPUT",
      "  or:  demo /D INPUT",
      "Turns INPUT into something.",
      "",
      "Options:",
      "  -f, --fortune             -f  read fortunes",
      "  -o, --output=FILE         /O  write FILE",
      "                            /D  skip the known ones",
      "  -h, --help                    print this text and end",
      "  -V, --version                 print the version and end",
      "",
      "Full documentation: man 1 demo",
  };
  EXPECT_EQ(HelpLines(kProgram), expected);
  EXPECT_EQ(VersionLine(kProgram), "demo (Wrenfold) 1.58");
}

// With no DOS form in the table the second column goes, and descriptions start at column 28. The
// empty synopsis must leave no space after the name. Options begin at index 4, after the usage
// line, the summary, a blank line and "Options:".
TEST(HelpLines, NoDosColumnWithoutDosForms) {
  constexpr Switch rows[] = {{'\0', "long-only", "", "", "only long"}, kVersionSwitch};
  constexpr std::string_view synopsis[] = {""};
  const std::vector<std::string> lines = HelpLines({"bare", synopsis, "Does it.", rows, Completes::kNothing, 5});
  EXPECT_EQ(lines.front(), "Usage: bare");
  EXPECT_EQ(lines[4], "      --long-only           only long");
  EXPECT_EQ(lines[5], "  -V, --version             print the version and end");
  EXPECT_EQ(lines.back(), "Full documentation: man 5 bare");
}

}  // namespace
}  // namespace wrf
