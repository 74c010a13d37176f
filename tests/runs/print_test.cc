// wrenfld --print through the built program: the block on standard output, picked as a quiet run picks.
#include <gtest/gtest.h>

#include <map>
#include <set>

#include "testing/program_runner.h"
#include "testing/temp_dir.h"
#include "testing/wrenfld_scene.h"

namespace wrf {
namespace {

using testing::TempDir;
using testing::TextLines;
using testing::WrenfldScene;

// Runs wrenfld --print in a scene's directory and checks the printed block, the pick behind it and
// the files it leaves changed. Print goes through a shell that sends standard error to a file
// outside the scene, then returns the exit code and both texts in a Printed. The tests compare
// these with fixed text, with the reply a quiet run writes from the same seed, and with the
// scene's list of changes. The seed and locale are passed on each call, so a pick can be repeated
// and the output's character set is known.
struct Printed {
  int exitCode = -1;
  std::string out;  // standard output alone
  std::string err;  // standard error alone
};

// Runs wrenfld in the scene's directory with standard error kept apart.
Printed Print(WrenfldScene& scene, const std::vector<std::string>& switches, const std::string& locale = "C.UTF-8",
              const std::string& seed = "7") {
  // Kept outside the scene, or the file for standard error would show up in scene.Changes().
  TempDir aside;
  // The shell takes the argument after the script as $0, here the program, and the switches as
  // "$@". They need no quoting of their own, and the shell's exit code is the program's.
  std::vector<std::string> arguments = {"-c", "\"$0\" \"$@\" 2>'" + (aside / "err") + "'",
                                        testing::BuiltProgram("wrenfld")};
  arguments.insert(arguments.end(), switches.begin(), switches.end());
  std::vector<std::string> environment = scene.Environment();
  environment.push_back("LC_ALL=" + locale);
  environment.push_back("WRFSEED=" + seed);
  const testing::ProgramResult run = testing::Run({"/bin/sh", arguments, environment, "", scene.Path("")});
  return {run.exitCode, run.output, testing::ReadFile(aside / "err")};
}

TEST(WrenfldPrint, PrintsTheBlockAsAReplyWouldCarryIt) {
  struct Case {
    const char* name;
    std::vector<std::string> switches;
    std::string locale;
    std::string out;
  };
  // The taglines file stores the accented letter as byte 82h of code page 437: UTF-8 output turns
  // it into C3h A9h, the C locale leaves it as it is. The "<>" splits the tagline into two lines,
  // each with its own "... " in the block. @ECHO@ takes the -e value "fido.chat-" in capitals
  // without its final dash. The =text form drops the prefixes and the closing line.
  const Case cases[] = {
      {"block, UTF-8",
       {"--print"},
       "C.UTF-8",
       "... Caf\xC3\xA9 first,\n... then FIDO.CHAT talk.\n___ Wrenfold v1.58 for Robin Tester\n"},
      {"block, C locale: code page 437",
       {"--print"},
       "C",
       "... Caf\x82 first,\n... then FIDO.CHAT talk.\n___ Wrenfold v1.58 for Robin Tester\n"},
      {"the tagline alone", {"--print=text"}, "C.UTF-8", "Caf\xC3\xA9 first,\nthen FIDO.CHAT talk.\n"},
  };
  for (const Case& c : cases) {
    WrenfldScene scene;
    scene.Put("WRENFLD.CFG",
              "DEFAULTTAGFILE T.TAG\r\nDISABLECOUNTERS\r\nUSERNAME Robin Tester\r\n"
              "CUSTOMLINE  for @NAME@\r\n");
    scene.Put("T.TAG", "Caf\x82 first,<>then @ECHO@ talk.\r\n");
    std::vector<std::string> switches = c.switches;
    switches.insert(switches.end(), {"-e", "fido.chat-"});
    const Printed p = Print(scene, switches, c.locale);
    EXPECT_EQ(p.exitCode, 0) << c.name << "\n" << p.err;
    EXPECT_EQ(p.out, c.out) << c.name;
    EXPECT_EQ(p.err, "") << c.name;
    EXPECT_EQ(scene.Changes(), TextLines{}) << c.name;
  }
}

// The pick is a quiet run's: the usage counter goes up, RANDOMMODE FAIR
// remembers it, and nothing else in the directory changes.
TEST(WrenfldPrint, CountsAndRemembersThePickAndChangesNothingElse) {
  WrenfldScene scene;
  scene.Put("WRENFLD.CFG", "DEFAULTTAGFILE T.TAG\r\nRANDOMMODE FAIR\r\nRANDOMRECENT 2\r\n");
  scene.Put("T.TAG", "Alpha\r\nBravo\r\nCharlie\r\n");
  scene.Put("REPLY.MSG", "Hi.\n");
  std::vector<std::string> picks;
  // With three taglines and the last two passed over, the third run has one choice left: after
  // Alpha and Charlie it must take Bravo. So three runs give each tagline once, whatever the
  // seeds, and a set is compared because the order may vary.
  for (const char* seed : {"1", "2", "3"}) {
    const Printed p = Print(scene, {"--print=text"}, "C.UTF-8", seed);
    ASSERT_EQ(p.exitCode, 0) << p.err;
    picks.push_back(p.out);
  }
  const std::set<std::string> distinct(picks.begin(), picks.end());
  EXPECT_EQ(distinct, (std::set<std::string>{"Alpha\n", "Bravo\n", "Charlie\n"})) << "FAIR passes over the last picks";
  // The plus sign marks a new file. The counters are written too, as the next lines check, but the
  // list does not show them.
  EXPECT_EQ(scene.Changes(), TextLines{"+WRFPICKS.DAT"});
  const std::string counts = scene.Get(WrenfldScene::kCountersFile);
  for (const char* tagline : {"Alpha", "Bravo", "Charlie"})
    EXPECT_NE(counts.find(tagline), std::string::npos) << counts;
  const std::string history = scene.Get("WRFPICKS.DAT");
  // The history holds the tagline behind a "T", without the line feed that was printed, so the
  // last character of the pick is cut off: "Bravo\n" is sought as "TBravo".
  EXPECT_NE(history.find("T" + picks[2].substr(0, picks[2].size() - 1)), std::string::npos) << history;
}

// The same seed picks the same tagline as the quiet run into a reply does.
TEST(WrenfldPrint, ASeedPicksWhatAQuietRunPicks) {
  WrenfldScene scene;
  scene.Put("WRENFLD.CFG", "DEFAULTTAGFILE T.TAG\r\nDISABLECOUNTERS\r\n");
  scene.Put("T.TAG", "Alpha\r\nBravo\r\nCharlie\r\nDelta\r\nEcho\r\nFoxtrot\r\n");
  std::set<std::string> seen;
  for (const char* seed : {"1", "2", "3", "4", "5"}) {
    scene.Put("REPLY.MSG", "Hi.\n");
    std::vector<std::string> environment = scene.Environment();
    environment.push_back("WRFSEED=" + std::string(seed));
    ASSERT_EQ(testing::Run({"wrenfld", {"REPLY.MSG", "/Q"}, environment, "", scene.Path("")}).exitCode, 0);
    const std::string reply = scene.Get("REPLY.MSG");
    const Printed p = Print(scene, {"--print"}, "C", seed);
    // The quiet run puts an empty line between the message and the block; --print leaves that line
    // out, so it is added here.
    EXPECT_EQ(reply, "Hi.\n\n" + p.out) << "seed " << seed;
    EXPECT_EQ(Print(scene, {"--print"}, "C", seed).out, p.out) << "seed " << seed;
    seen.insert(p.out);
  }
  // The comparisons above would also hold if the seed were ignored and one tagline came up each
  // time; this rules that out.
  EXPECT_GT(seen.size(), 1u) << "the seed reaches the pick";
}

TEST(WrenfldPrint, ErrorsGoToStandardErrorWithAFailingStatus) {
  // Status 1 means the run started and failed, with nothing on standard output. Status 2 means the
  // command line was refused, and that message may be on either stream.
  constexpr int kAborted = 1;
  struct Case {
    const char* name;
    std::string config;
    std::vector<std::string> switches;
    int exitCode;
    std::string err;  // on standard error for a run that ended; a refusal goes where the others do
  };
  const Case cases[] = {
      {"no taglines file", "DEFAULTTAGFILE NONE.TAG\r\n", {"--print"}, 1, "NONE.TAG\nAborted.\n"},
      {"an empty one", "DEFAULTTAGFILE EMPTY.TAG\r\n", {"--print"}, 1, "No taglines were found!\nAborted.\n"},
      {"a message file too",
       "DEFAULTTAGFILE T.TAG\r\n",
       {"--print", "REPLY.MSG"},
       2,
       "--print writes no reply: it takes no message file and no --maintenance."},
      {"an unknown form",
       "DEFAULTTAGFILE T.TAG\r\n",
       {"--print=all"},
       2,
       "The switch --print takes =text or nothing (wrenfld --help lists the switches)."},
  };
  for (const Case& c : cases) {
    WrenfldScene scene;
    scene.Put("WRENFLD.CFG", c.config);
    scene.Put("T.TAG", "Alpha\r\n");
    scene.Put("EMPTY.TAG", "");
    scene.Put("REPLY.MSG", "Hi.\n");
    const Printed p = Print(scene, c.switches);
    EXPECT_EQ(p.exitCode, c.exitCode) << c.name;
    EXPECT_EQ(p.out.find("Alpha"), std::string::npos) << c.name;
    if (c.exitCode == kAborted) {
      EXPECT_EQ(p.out, "") << c.name;
      // The end is compared because the message about a missing taglines file may put a path,
      // different for each scene, before NONE.TAG.
      EXPECT_TRUE(p.err.ends_with(c.err)) << c.name << "\n" << p.err;
    } else {
      EXPECT_NE((p.out + p.err).find(c.err), std::string::npos) << c.name << "\n" << p.out << p.err;
    }
    EXPECT_EQ(scene.Changes(), TextLines{}) << c.name;
  }
}

}  // namespace
}  // namespace wrf
