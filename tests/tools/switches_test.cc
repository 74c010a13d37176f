// Every program's --help, --version and unknown switches through the built executables: status, both streams, no file
// touched.
#include <gtest/gtest.h>

#include "base/switch_tables.h"
#include "testing/program_runner.h"
#include "testing/temp_dir.h"

namespace wrf {
namespace {

using testing::ReadFile;
using testing::TempDir;
using testing::WriteFile;

// Starts each program in kAllPrograms with a table of switch cases and compares exit status,
// standard output and standard error exactly, then checks that the fixture files are unchanged.
// Cases builds the expected help and version text from the same switch tables the test includes,
// so a match shows that the executables print those tables, not that their wording is right. Text
// ends each line with a newline, the last one included. A separate test measures the help lines
// without starting a program.
std::string Text(const std::vector<std::string>& lines) {
  std::string text;
  for (const std::string& line : lines) text += line + "\n";
  return text;
}

const std::string kWrenfldBanner = "\nWrenfold version 1.58. Taglines for the replies you write.\n\n";

// `arguments` needs at least one element, because the first one labels the failure messages.
struct Case {
  const ProgramSwitches* program;
  std::vector<std::string> arguments;
  int status;
  std::string out;     // standard output
  std::string errors;  // standard error
};

std::vector<Case> Cases() {
  std::vector<Case> cases;
  for (const ProgramSwitches* p : kAllPrograms) {
    const std::string name(p->name);
    const std::string help = Text(HelpLines(*p));
    const std::string version = VersionLine(*p) + "\n";
    // wrenfld writes its banner before a refusal, as it always has.
    const std::string before = name == "wrenfld" ? kWrenfldBanner : "";
    cases.push_back({p, {"--help"}, 0, help, ""});
    cases.push_back({p, {"-h"}, 0, help, ""});
    cases.push_back({p, {"--version"}, 0, version, ""});
    cases.push_back({p, {"-V"}, 0, version, ""});
    // The first switch decides: after --help, neither the unknown switch nor the file name
    // matters.
    cases.push_back({p, {"--help", "--bogus", "keep.txt"}, 0, help, ""});
    // A switch is still recognised after a file name, and the file must stay as it was although it
    // was named first.
    cases.push_back(
        {p, {"keep.txt", "-x"}, 2, before, name + ": Unknown switch -x (" + name + " --help lists the switches).\n"});
    cases.push_back(
        {p, {"--bogus"}, 2, before, name + ": Unknown switch --bogus (" + name + " --help lists the switches).\n"});
  }
  const std::string more = " (wrenfld --help lists the switches).\n";
  cases.push_back(
      {&kWrenfldSwitches, {"-v"}, 2, kWrenfldBanner, "wrenfld: Unknown switch -v: did you mean -V, --version?" + more});
  // The same unknown /Z gets a different explanation before the message file than after it.
  cases.push_back({&kWrenfldSwitches,
                   {"/Z", "keep.txt"},
                   2,
                   kWrenfldBanner,
                   "wrenfld: Invalid switch(es)\nwrenfld: Unknown switch /Z: the message file comes first" + more});
  cases.push_back({&kWrenfldSwitches,
                   {"keep.txt", "/Z"},
                   2,
                   kWrenfldBanner,
                   "wrenfld: Invalid switch(es)\nwrenfld: Unknown switch /Z" + more});
  cases.push_back(
      {&kWrfdecSwitches, {"-x", "keep.txt"}, 2, "", "wrfdec: Unknown switch -x (wrfdec --help lists the switches).\n"});
  return cases;
}

TEST(ProgramSwitches, HelpVersionAndUnknownSwitchesOfEveryProgram) {
  for (const Case& c : Cases()) {
    TempDir dir;
    WriteFile(dir / "keep.txt", "... a reply\n");
    WriteFile(dir / "WRENFLD.CFG", "DEFAULTTAGFILE keep.txt\n");
    // WRFCFG and HOME point into the temporary directory, which keeps the user's own settings out
    // of the result. An editor started by mistake would be `false`, which fails at once and
    // changes nothing.
    testing::ProgramRun run{std::string(c.program->name),
                            c.arguments,
                            {"WRFCFG=" + (dir / "WRENFLD.CFG"), "HOME=" + dir.path(), "EDITOR=false", "VISUAL="},
                            "",
                            dir.path()};
    // Must be set before the run, so that refusals can be compared apart from the banner that
    // wrenfld prints on standard output.
    run.separateErrors = true;
    const testing::ProgramResult result = testing::Run(run);
    const std::string what = std::string(c.program->name) + " " + c.arguments[0];
    EXPECT_EQ(result.exitCode, c.status) << what;
    EXPECT_EQ(result.output, c.out) << what;
    EXPECT_EQ(result.errors, c.errors) << what;
    EXPECT_EQ(testing::ListNames(dir.path()), "WRENFLD.CFG keep.txt") << what << ": nothing written";
    EXPECT_EQ(ReadFile(dir / "keep.txt"), "... a reply\n") << what;
    EXPECT_EQ(ReadFile(dir / "WRENFLD.CFG"), "DEFAULTTAGFILE keep.txt\n") << what;
  }
}

// Every help fits the terminal it is read on.
TEST(ProgramSwitches, HelpLinesFitEightyColumns) {
  // size() counts bytes, which equals columns only while the help text is plain ASCII.
  for (const ProgramSwitches* p : kAllPrograms)
    for (const std::string& line : HelpLines(*p)) EXPECT_LE(line.size(), 80u) << p->name << ": " << line;
}

}  // namespace
}  // namespace wrf
