// The built wrenfld as a new Linux user meets it: no configuration, --setup, names beside the file, --skip-tagged.
#include <gtest/gtest.h>

#include <filesystem>

#include "testing/program_runner.h"
#include "testing/temp_dir.h"

namespace wrf {
namespace {

using wrf::testing::FileExists;
using wrf::testing::ReadFile;
using wrf::testing::TempDir;
using wrf::testing::WriteFile;

// A home directory of its own and a working directory elsewhere, as a mail
// client starts wrenfld; the configuration is found the user's way.
class NewUser {
 public:
  // Makes no .config/wrenfold, so a new user starts with no configuration and --setup has to
  // create the place. Tests that write a configuration by hand must create config() first.
  NewUser() {
    std::filesystem::create_directories(root_ / "home");
    std::filesystem::create_directories(root_ / "work");
  }
  // Adds the user's variables after the caller's and starts the program in work, so a bare
  // "reply.txt" means the file that work("reply.txt") names. WRFCFG names no file here; the tests
  // expect the configuration under home/.config/wrenfold.
  testing::ProgramResult Wrenfld(std::vector<std::string> arguments, std::vector<std::string> environment = {}) {
    environment.insert(environment.end(), {"HOME=" + home(), "XDG_CONFIG_HOME=", "WRFCFG="});
    return testing::Run({"wrenfld", std::move(arguments), std::move(environment), "", root_ / "work"});
  }
  std::string home() const { return root_ / "home"; }
  // Ends in a slash, so file names are appended directly; home() has none, and its callers add
  // their own.
  std::string config() const { return root_ / "home/.config/wrenfold/"; }
  std::string work(const std::string& name) const { return root_ / ("work/" + name); }

 private:
  TempDir root_;
};

TEST(WrenfldFirstRun, WithoutAConfigurationItSaysWhereItLookedAndHowToStart) {
  NewUser user;
  WriteFile(user.work("reply.txt"), "Hi\n");
  auto result = user.Wrenfld({"reply.txt", "-q"});
  EXPECT_EQ(result.exitCode, 1);
  const std::string bin = testing::BuiltProgram("");
  // The whole list is compared, so an extra line, a missing one or another order fails too.
  EXPECT_EQ(result.Lines(),
            (std::vector<std::string>{"wrenfld: Cannot open " + user.config() + "WRENFLD.CFG!",
                                      "wrenfld: Looked beside the program (" + bin + ") and in " + user.config() +
                                          ": run \"wrenfld --setup\" to start from the installed samples.",
                                      "Aborted."}));
  EXPECT_EQ(ReadFile(user.work("reply.txt")), "Hi\n");
}

TEST(WrenfldFirstRun, SetupCopiesTheSamplesAndTheirNamesWorkFromAnyDirectory) {
  NewUser user;
  auto setup = user.Wrenfld({"--setup"});
  EXPECT_EQ(setup.exitCode, 0) << setup.output;
  EXPECT_EQ(setup.Lines(), (std::vector<std::string>{"Wrote WRENFLD.CFG, TAGLINES.TAG, MORE.TAG to " + user.config(),
                                                     "Edit " + user.config() +
                                                         "WRENFLD.CFG to suit you; \"man wrenfld\" describes every "
                                                         "setting."}));
  // The samples are found relative to the built program, in the share directory next to its own.
  const std::string samples = testing::BuiltProgram("../share/wrenfold/");
  for (const char* name : {"WRENFLD.CFG", "TAGLINES.TAG", "MORE.TAG"})
    EXPECT_EQ(ReadFile(user.config() + name), ReadFile(samples + name)) << name;

  // The sample names TAGLINES.TAG without a directory: found beside the configuration.
  WriteFile(user.work("reply.txt"), "Hi\n");
  // Runs in work, not beside the configuration, so a bare taglines name looked up in the working
  // directory would fail here.
  auto run = user.Wrenfld({"-q", "reply.txt"});
  EXPECT_EQ(run.exitCode, 0) << run.output;
  EXPECT_EQ(run.output, "") << "the sample asks for a brief console";
  EXPECT_NE(ReadFile(user.work("reply.txt")).find("\n... "), std::string::npos);
  EXPECT_TRUE(FileExists(user.config() + "WRFCOUNT.DAT")) << "with no state place to make, the counters stay beside it";

  // A second setup changes nothing.
  WriteFile(user.config() + "WRENFLD.CFG", "; mine now\n");
  // The configuration was edited just above, so a setup that copied the samples again would lose
  // the user's text and fail the last check.
  auto again = user.Wrenfld({"--setup"});
  EXPECT_EQ(again.exitCode, 1);
  EXPECT_EQ(again.Lines(),
            (std::vector<std::string>{user.config() + "WRENFLD.CFG is there already; nothing was changed."}));
  EXPECT_EQ(ReadFile(user.config() + "WRENFLD.CFG"), "; mine now\n");
}

TEST(WrenfldFirstRun, HomeAndVariablesInTheConfigurationsNames) {
  struct Case {
    const char* name;
    std::string line;
  };
  // All four spellings lead to the same home/tags/Mine.tag. The last climbs two levels from
  // home/.config/wrenfold to home, and its lower-case "mine.tag" must still find "Mine.tag".
  const Case cases[] = {
      {"~/", "DEFAULTTAGFILE ~/tags/Mine.tag"},
      {"$HOME", "DEFAULTTAGFILE $HOME/tags/Mine.tag"},
      {"${NAME} of our own", "DEFAULTTAGFILE ${TAGDIR}/Mine.tag"},
      {"relative to the configuration", "DEFAULTTAGFILE ../../tags/mine.tag"},
  };
  for (const Case& c : cases) {
    NewUser user;
    std::filesystem::create_directories(user.config());
    std::filesystem::create_directories(user.home() + "/tags");
    WriteFile(user.config() + "WRENFLD.CFG", c.line + "\nDISABLECOUNTERS\n");
    WriteFile(user.home() + "/tags/Mine.tag", "Found in the home directory.\n");
    WriteFile(user.work("reply.txt"), "Hi\n");
    // TAGDIR is set for every case, though just the ${TAGDIR} line reads it.
    auto result = user.Wrenfld({"reply.txt", "--quiet"}, {"TAGDIR=" + user.home() + "/tags"});
    EXPECT_EQ(result.exitCode, 0) << c.name << "\n" << result.output;
    EXPECT_EQ(ReadFile(user.work("reply.txt")), "Hi\n\n... Found in the home directory.\n___ Wrenfold v1.58\n")
        << c.name;
  }
  // A name that is not there is shown with the directories' own spelling.
  NewUser user;
  std::filesystem::create_directories(user.config());
  WriteFile(user.config() + "WRENFLD.CFG", "DEFAULTTAGFILE ~/Missing.tag\n");
  WriteFile(user.work("reply.txt"), "Hi\n");
  auto result = user.Wrenfld({"reply.txt", "-q"});
  EXPECT_EQ(result.exitCode, 1);
  // Takes the line before the last one. The file name is reported in capitals, Missing.tag as
  // MISSING.TAG, while the home directory in front of it keeps its own letters.
  EXPECT_EQ(result.Lines()[result.Lines().size() - 2], "wrenfld: Error loading " + user.home() + "/MISSING.TAG");
}

TEST(WrenfldFirstRun, SkipTaggedLeavesATaggedReplyAloneSilently) {
  NewUser user;
  std::filesystem::create_directories(user.config());
  WriteFile(user.config() + "WRENFLD.CFG", "DEFAULTTAGFILE ONE.TAG\nDISABLECOUNTERS\n");
  WriteFile(user.config() + "ONE.TAG", "The only quip.\n");
  const std::string tagged = "Hi\n\n... The only quip.\n___ Wrenfold v1.58\n";
  WriteFile(user.work("reply.txt"), "Hi\n");
  // No -q is given: --skip-tagged by itself must tag an untagged reply without waiting for
  // anybody.
  auto first = user.Wrenfld({"--skip-tagged", "reply.txt"});
  EXPECT_EQ(first.exitCode, 0);
  EXPECT_EQ(ReadFile(user.work("reply.txt")), tagged);
  auto second = user.Wrenfld({"-k", "reply.txt"});
  EXPECT_EQ(second.exitCode, 0);
  // The configuration does not ask for a brief console, so the silence comes from -k, the short
  // form of --skip-tagged. The status is 0, so a caller sees a skipped reply as a success.
  EXPECT_EQ(second.output, "");
  EXPECT_EQ(ReadFile(user.work("reply.txt")), tagged);
  // The same tagged reply with -q alone ends in status 1, which shows that the switch made the
  // difference above.
  auto plain = user.Wrenfld({"reply.txt", "-q"});
  EXPECT_EQ(plain.exitCode, 1) << "without the switch a tagged reply is refused, as before";
}

}  // namespace
}  // namespace wrf
