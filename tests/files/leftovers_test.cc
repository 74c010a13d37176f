// The built wrenfld on a hard-linked reply with a tearline, and the scratch directories killed dry runs leave.
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "testing/dead_runs.h"
#include "testing/program_runner.h"
#include "testing/temp_dir.h"
#include "testing/wrenfld_scene.h"

namespace wrf {
namespace {

using testing::ProgramResult;
using testing::ReadFile;
using testing::TempDir;
using testing::WriteFile;

// A reply with a second name keeps it, and CHECKTEARLINE still puts the
// tagline above the tearline: the cut and both appends go into the file itself.
TEST(Leftovers, AHardLinkedReplyGetsItsTaglineAboveTheTearline) {
  TempDir dir;
  WriteFile(dir / "WRENFLD.CFG", "DEFAULTTAGFILE T.TAG\r\nCHECKTEARLINE\r\n");
  WriteFile(dir / "T.TAG", "The quip\r\n");
  const std::string tearline = "--- Reader 1.0\r\n * Origin: Somewhere (1:2/3)\r\n";
  WriteFile(dir / "REPLY.MSG", "Hello\r\n" + tearline);
  std::filesystem::create_hard_link(dir / "REPLY.MSG", dir / "OTHER.MSG");
  ProgramResult result = testing::RunWithConfigurationIn(dir.path(), "wrenfld", {"REPLY.MSG", "/Q"});
  EXPECT_EQ(result.exitCode, 0) << result.output;
  EXPECT_EQ(testing::ConsoleLines(result), testing::WithBanner(testing::kQuietWrittenAboveTearline));
  const std::string expected = "Hello\r\n" + testing::AppendedBlock({"The quip"}) + "\r\n" + tearline;
  EXPECT_EQ(ReadFile(dir / "REPLY.MSG"), expected);
  EXPECT_EQ(ReadFile(dir / "OTHER.MSG"), expected) << "the other name sees the same file";
  EXPECT_EQ(std::filesystem::hard_link_count(dir / "REPLY.MSG"), 2u);
  EXPECT_EQ(testing::HiddenNames(dir.path()), std::vector<std::string>{});
}

// A dry run removes the scratch directories of dry runs that were killed, and
// nothing else: not a live run's, not another user's, not a link's target.
TEST(Leftovers, ADryRunRemovesTheScratchOfKilledDryRuns) {
  TempDir dir;
  WriteFile(dir / "WRENFLD.CFG", "DEFAULTTAGFILE T.TAG\r\n");
  WriteFile(dir / "T.TAG", "The quip\r\n");
  WriteFile(dir / "REPLY.MSG", "Hello\r\n");
  std::filesystem::create_directory(dir / "tmp");
  const std::string dead = "wrenfold-" + std::to_string(testing::EndedProcess()) + "-";
  const std::string killed = dir / ("tmp/" + dead + "a1b2c3");
  std::filesystem::create_directory(killed);
  WriteFile(killed + "/REPLY.MSG", "a copy of a reply\r\n");
  const std::string live = dir / ("tmp/wrenfold-" + std::to_string(::getpid()) + "-d4e5f6");
  std::filesystem::create_directory(live);
  std::filesystem::create_directory(dir / "keep");
  WriteFile(dir / "keep/file", "not a scratch copy\r\n");
  const std::string link = dir / ("tmp/" + dead + "link00");
  std::filesystem::create_directory_symlink(dir / "keep", link);
  std::string others;
  if (const std::optional<testing::UserIds> other = testing::UnprivilegedUser(); other && ::geteuid() == 0) {
    others = dir / ("tmp/" + dead + "other0");
    std::filesystem::create_directory(others);
    ASSERT_EQ(::chown(others.c_str(), other->uid, other->gid), 0);
  }

  testing::ProgramRun run;
  run.program = "wrenfld";
  run.arguments = {"REPLY.MSG", "/P"};
  run.directory = dir.path();
  run.environment = {"WRFCFG=" + (dir / "WRENFLD.CFG"), "TMPDIR=" + (dir / "tmp")};
  ProgramResult result = testing::Run(run);
  EXPECT_EQ(result.exitCode, 0) << result.output;
  EXPECT_FALSE(std::filesystem::exists(killed)) << "a killed dry run's copy of the reply goes";
  EXPECT_TRUE(std::filesystem::exists(live));
  EXPECT_TRUE(std::filesystem::is_symlink(link));
  EXPECT_EQ(ReadFile(dir / "keep/file"), "not a scratch copy\r\n");
  if (!others.empty()) {
    EXPECT_TRUE(std::filesystem::exists(others)) << "another user's is left alone";
  }
  EXPECT_EQ(ReadFile(dir / "REPLY.MSG"), "Hello\r\n") << "a dry run changes no reply";
}

}  // namespace
}  // namespace wrf
