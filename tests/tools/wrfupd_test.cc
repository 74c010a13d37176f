// The built wrfupd answered through standard input in a temporary directory.
#include <gtest/gtest.h>

#include <filesystem>

#include "testing/program_runner.h"
#include "testing/temp_dir.h"

namespace wrf {
namespace {

using wrf::testing::ReadFile;
using wrf::testing::TempDir;
using wrf::testing::WriteFile;
using Lines = std::vector<std::string>;

const Lines kIntro = {"",
                      "Wrenfold setup update from version 1.52 to 1.58.",
                      "",
                      "This program will update WRENFLD.CFG",
                      "and add the new setup options that were added since ver 1.52.",
                      "Don't run this program more than once on the same setup file!",
                      ""};

Lines With(Lines lines, const Lines& tail) {
  lines.insert(lines.end(), tail.begin(), tail.end());
  return lines;
}

// Runs wrfupd in `dir` with only the environment entries given (and PATH).
testing::ProgramResult Wrfupd(const TempDir& dir, const std::string& input, std::vector<std::string> environment) {
  return testing::Run({"wrfupd", {}, std::move(environment), input, dir.path()});
}

TEST(WrfupdProgram, FindsTheFileThroughWrfcfgAndKeepsItsLfEnds) {
  TempDir dir;
  std::filesystem::create_directory(dir / "conf");
  WriteFile(dir / "conf/wrenfld.cfg", "DEFAULTTAGFILE A.TAG\n");
  auto result = Wrfupd(dir, "y", {"WRFCFG=" + (dir / "conf/wrenfld.cfg")});
  EXPECT_EQ(result.exitCode, 0) << result.output;
  EXPECT_EQ(result.Lines()[3], "This program will update " + (dir / "conf/wrenfld.cfg"));
  EXPECT_EQ(result.Lines().back(), "WRENFLD.CFG is updated.");
  std::string cfg = ReadFile(dir / "conf/wrenfld.cfg");
  EXPECT_TRUE(cfg.ends_with(";INPUTCHAR\n;" + std::string(72, '\xC4') + "\n")) << cfg;
  EXPECT_EQ(cfg.find('\r'), std::string::npos);
}

TEST(WrfupdProgram, FindsTheFileInTheXdgPlace) {
  TempDir dir;
  std::filesystem::create_directories(dir / "xdg/wrenfold");
  WriteFile(dir / "xdg/wrenfold/WRENFLD.CFG", "X\r\n");
  auto result = Wrfupd(dir, "y", {"XDG_CONFIG_HOME=" + (dir / "xdg"), "WRFCFG="});
  EXPECT_EQ(result.Lines().back(), "WRENFLD.CFG is updated.") << result.output;
  EXPECT_TRUE(ReadFile(dir / "xdg/wrenfold/WRENFLD.CFG").starts_with("X\r\n;\xC4"));
}

TEST(WrfupdProgram, UpdatesTheFileOfTheCurrentDirectory) {
  TempDir dir;
  WriteFile(dir / "WRENFLD.CFG", "DEFAULTTAGFILE A.TAG\r\n\x1a");
  auto result = Wrfupd(dir, "y\n", {"WRFCFG=WRENFLD.CFG"});
  EXPECT_EQ(result.exitCode, 0);
  EXPECT_EQ(result.Lines(), With(kIntro, {"Continue [Y/N] ? Yes", "Searching for WRENFLD.CFG... OK", "Updating...OK",
                                          "WRENFLD.CFG is updated."}));
  std::string cfg = ReadFile(dir / "WRENFLD.CFG");
  EXPECT_TRUE(cfg.starts_with("DEFAULTTAGFILE A.TAG\r\n;\xC4\xC4")) << cfg.substr(0, 40);
  EXPECT_TRUE(cfg.ends_with(";INPUTCHAR\r\n;" + std::string(72, '\xC4') + "\r\n"));
  EXPECT_EQ(cfg.find('\x1a'), std::string::npos);
}

TEST(WrfupdProgram, AnswersAndMissingFile) {
  struct Case {
    const char* name;
    bool withFile;
    const char* input;
    Lines tail;
    int exitCode;
  };
  const Case cases[] = {
      {"no", true, "N", {"Continue [Y/N] ? No", "Then why did you run it? :)"}, 0},
      {"missing",
       false,
       "Y",
       {"Continue [Y/N] ? Yes", "Searching for WRENFLD.CFG... ERROR", "wrfupd: Cannot found WRENFLD.CFG!"},
       1},
      {"no answer", true, "", {"Continue [Y/N] ? "}, 1},
  };
  for (const Case& c : cases) {
    TempDir dir;
    if (c.withFile) WriteFile(dir / "WRENFLD.CFG", "X\r\n");
    auto result = Wrfupd(dir, c.input, {"WRFCFG=WRENFLD.CFG"});
    EXPECT_EQ(result.exitCode, c.exitCode) << c.name;
    EXPECT_EQ(result.Lines(), With(kIntro, c.tail)) << c.name;
    if (c.withFile) {
      EXPECT_EQ(ReadFile(dir / "WRENFLD.CFG"), "X\r\n") << c.name;
    }
  }
}

}  // namespace
}  // namespace wrf
