// A brief console (only errors and warnings, on standard error), and where a run keeps its counters.
#include <gtest/gtest.h>

#include <filesystem>

#include "testing/program_runner.h"
#include "testing/temp_dir.h"

namespace wrf {
namespace {

using testing::ReadFile;
using testing::TempDir;
using testing::WriteFile;

// Runs the built wrenfld in temporary directories and checks which output stream each line lands
// on, what the reply holds afterwards and which file the counters go to. RunIn points WRFCFG at
// the directory's own WRENFLD.CFG and keeps the two streams apart, so a test can compare them
// separately. Each pass of a loop builds a new TempDir, so no reply or counters file carries over
// from the pass before. The taglines file holds a single tagline, which makes the pick certain and
// lets the expected text be spelled out in full.
const char kTagged[] = "Hi,\n\n... The only quip.\n___ Wrenfold v1.58\n";

testing::ProgramResult RunIn(const TempDir& dir, std::vector<std::string> arguments,
                             std::vector<std::string> environment = {}) {
  environment.push_back("WRFCFG=" + (dir / "WRENFLD.CFG"));
  testing::ProgramRun run{"wrenfld", std::move(arguments), std::move(environment), "", dir.path()};
  run.separateErrors = true;
  return testing::Run(run);
}

TEST(BriefConsole, OnlyErrorsAndWarningsReachTheConsole) {
  struct Case {
    const char* name;
    std::string configuration;  // after DEFAULTTAGFILE and CONSOLE BRIEF
    std::vector<std::string> arguments;
    int status;
    std::string out;
    std::string errors;
    std::string replyAfter;
  };
  // Status 1 goes with an untouched reply and "Aborted." on standard output, while the reason is
  // on standard error. The dry run also leaves the reply alone, but prints what it would have
  // held.
  const Case cases[] = {
      {"a quiet run", "", {"REPLY.MSG", "/Q"}, 0, "", "", kTagged},
      {"a warning stays",
       "",
       {"REPLY.MSG", "/Q", "/G"},
       1,
       "Aborted.\n",
       "wrenfld: No Alternate lists were declared!\n",
       "Hi,\n"},
      {"an error stays",
       "",
       {"NOSUCH.MSG", "/Q"},
       1,
       "Aborted.\n",
       "wrenfld: Cannot open message file, NOSUCH.MSG\n",
       "Hi,\n"},
      {"the problems of the configuration stay",
       "SHADWIN\n",
       {"REPLY.MSG", "/Q"},
       0,
       "",
       "wrenfld: 1 problems in WRENFLD.CFG: wrenfld --check-config lists them\n",
       kTagged},
      {"a dry run still shows its reply", "", {"REPLY.MSG", "/P"}, 0, kTagged, "", "Hi,\n"},
  };
  for (const Case& c : cases) {
    TempDir dir;
    WriteFile(dir / "WRENFLD.CFG", "DEFAULTTAGFILE ONE.TAG\nDISABLECOUNTERS\nCONSOLE BRIEF\n" + c.configuration);
    WriteFile(dir / "ONE.TAG", "The only quip.\r\n");
    WriteFile(dir / "REPLY.MSG", "Hi,\n");
    testing::ProgramResult result = RunIn(dir, c.arguments);
    EXPECT_EQ(result.exitCode, c.status) << c.name;
    EXPECT_EQ(result.output, c.out) << c.name;
    std::string errors = result.errors;
    // Messages may show the full path, which differs from run to run. The first "directory/" is
    // cut, the added 1 covering the slash, so "/tmp/x/NOSUCH.MSG" compares as "NOSUCH.MSG".
    if (auto at = errors.find(dir.path() + "/"); at != std::string::npos) errors.erase(at, dir.path().size() + 1);
    EXPECT_EQ(errors, c.errors) << c.name;
    EXPECT_EQ(ReadFile(dir / "REPLY.MSG"), c.replyAfter) << c.name;
  }
}

// Without the setting the console lines stay, on standard output.
TEST(BriefConsole, WithoutTheSettingTheLinesStay) {
  TempDir dir;
  WriteFile(dir / "WRENFLD.CFG", "DEFAULTTAGFILE ONE.TAG\nDISABLECOUNTERS\nCONSOLE FULL\n");
  WriteFile(dir / "ONE.TAG", "The only quip.\r\n");
  WriteFile(dir / "REPLY.MSG", "Hi,\n");
  testing::ProgramResult result = RunIn(dir, {"REPLY.MSG", "/Q"});
  EXPECT_EQ(result.exitCode, 0);
  EXPECT_TRUE(result.output.starts_with("\nWrenfold version 1.58.")) << result.output;
  EXPECT_NE(result.output.find("\nReading..\n"), std::string::npos) << result.output;
  EXPECT_TRUE(result.output.ends_with("\nWriting..\nDone.\n")) << result.output;
  EXPECT_EQ(result.errors, "");
}

TEST(StatePlace, NewCountersGoThereAndOldOnesStayBesideTheConfiguration) {
  for (const bool besideAlready : {false, true}) {
    TempDir dir;
    WriteFile(dir / "WRENFLD.CFG", "DEFAULTTAGFILE ONE.TAG\n");
    WriteFile(dir / "ONE.TAG", "The only quip.\r\n");
    WriteFile(dir / "REPLY.MSG", "Hi,\n");
    // An empty file is enough: being there, not holding records, is what keeps the counters beside
    // the configuration.
    if (besideAlready) WriteFile(dir / "WRFCOUNT.DAT", "");
    testing::ProgramResult result = RunIn(dir, {"REPLY.MSG", "/Q"}, {"XDG_STATE_HOME=" + (dir / "state")});
    EXPECT_EQ(result.exitCode, 0) << result.output << result.errors;
    const std::string state = dir / "state/wrenfold/WRFCOUNT.DAT";
    EXPECT_EQ(std::filesystem::exists(state), !besideAlready) << besideAlready;
    const std::string counters = ReadFile(besideAlready ? dir / "WRFCOUNT.DAT" : state);
    EXPECT_EQ(counters.size(), 258u) << besideAlready << ": one record, for the tagline written";
    // The text starts at offset 1 of the record, and "The only quip." is 14 characters long.
    EXPECT_EQ(counters.substr(1, 14), "The only quip.") << besideAlready;
    // A second run counts in the same file.
    WriteFile(dir / "REPLY.MSG", "Hi,\n");
    RunIn(dir, {"REPLY.MSG", "/Q"}, {"XDG_STATE_HOME=" + (dir / "state")});
    const std::string after = ReadFile(besideAlready ? dir / "WRFCOUNT.DAT" : state);
    // Still one record: the second run raised the count of the same tagline instead of adding
    // another 258 bytes. The assertion also guards the read of offset 256 below.
    ASSERT_EQ(after.size(), 258u) << besideAlready;
    EXPECT_EQ(after[256], 2) << besideAlready << ": counted twice";
    EXPECT_EQ(std::filesystem::exists(dir / "WRFCOUNT.DAT"), besideAlready) << besideAlready;
  }
}

}  // namespace
}  // namespace wrf
