// The built cookconv on inputs that once made it run for ever, and on names that are no files.
#include <gtest/gtest.h>

#include <filesystem>

#include "testing/program_runner.h"
#include "testing/temp_dir.h"

namespace wrf {
namespace {

namespace fs = std::filesystem;
using wrf::testing::BuiltProgram;
using wrf::testing::ListNames;
using wrf::testing::ReadFile;
using wrf::testing::RunIn;
using wrf::testing::TempDir;
using wrf::testing::WriteFile;
using Lines = std::vector<std::string>;

// The taglines lines of a file, without their CR LF.
Lines TaglinesLines(const std::string& text) {
  Lines lines;
  for (std::size_t start = 0, at; start < text.size(); start = at + 2) {
    at = text.find("\r\n", start);
    if (at == std::string::npos) at = text.size();
    lines.push_back(text.substr(start, at - start));
  }
  return lines;
}

// A run that does not end within the time limit is ended by timeout, so the
// fault shows as a failed case instead of a hung suite (and a full disk).
TEST(CookconvHostileInput, RunsOfUtf8ContinuationBytesAreConvertedAndEnd) {
  struct Case {
    const char* name;
    std::string cookie;
  };
  const Case cases[] = {
      {"300 continuation bytes", std::string(300, '\x9F')},
      {"stray bytes, ASCII, then continuation bytes", "\x80\xB8" + std::string(10, 'a') + std::string(250, '\x9F')},
      {"a lead byte before a long run", "\xF0" + std::string(5000, '\x80')},
  };
  for (const Case& c : cases) {
    TempDir dir;
    WriteFile(dir / "hostile", "%\n" + c.cookie + "\n%\n");
    auto result =
        RunIn(dir.path(), "/usr/bin/timeout", {"-s", "KILL", "10", BuiltProgram("cookconv"), "hostile", "out.tag"});
    ASSERT_EQ(result.exitCode, 0) << c.name << "\n" << result.output;
    EXPECT_EQ(ListNames(dir.path()), "hostile out.tag") << c.name;
    std::string joined;
    for (const std::string& line : TaglinesLines(ReadFile(dir / "out.tag"))) {
      EXPECT_LE(line.size(), 255u) << c.name;
      const std::string tag = joined.empty() ? "<COOKIE>" : "[MERGE]";
      ASSERT_TRUE(line.starts_with(tag)) << c.name;
      joined += line.substr(tag.size());
    }
    EXPECT_EQ(joined, c.cookie) << c.name << ": every byte once, in order";
  }
}

// A terminate signal ends a long conversion where it is, not after it: the
// taglines file is never made and no work file stays. (How soon: RELIABILITY.md.)
TEST(CookconvHostileInput, TerminateEndsALongConversionAndLeavesNothing) {
  TempDir dir;
  std::string cookies;
  for (int i = 0; cookies.size() < 60'000'000; ++i)
    cookies += "Cookie number " + std::to_string(i) + " of a long file,\nin two lines.\n\n";
  WriteFile(dir / "LONG.CKE", cookies);
  const std::string script = "\"$0\" long out & sleep 0.1; kill -TERM $!; wait $!";
  auto result = RunIn(dir.path(), "/bin/sh", {"-c", script, BuiltProgram("cookconv")});
  EXPECT_NE(result.exitCode, 0) << "the run went on to its end\n" << result.output;
  EXPECT_EQ(ListNames(dir.path()), "LONG.CKE");
}

// A directory is not the output file the name would mean: the ".TAG" rule
// applies, so no question is asked about it and the directory stays as it is.
TEST(CookconvHostileInput, AnExistingDirectoryAsOutputGetsTheTagExtension) {
  TempDir dir;
  WriteFile(dir / "Q.CKE", "Look before\nyou leap.\n");
  fs::create_directory(dir / "out");
  auto result = RunIn(dir.path(), "cookconv", {"q", "out"}, "o");
  EXPECT_EQ(result.exitCode, 0) << result.output;
  EXPECT_EQ(result.Lines(), (Lines{"", "Cookies to Wrenfold taglines convertor. V1.58, 1994", "",
                                   "Q.CKE was converted to OUT.TAG.", "2 line(s) were read.", ""}));
  EXPECT_EQ(ReadFile(dir / "OUT.TAG"), "<COOKIE>Look before<>you leap.\r\n");
  EXPECT_TRUE(fs::is_empty(dir / "out"));
}

}  // namespace
}  // namespace wrf
