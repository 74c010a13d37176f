// The built wrfgrab on a message in a temporary directory: console lines and the taglines file byte for byte.
#include <gtest/gtest.h>

#include "testing/program_runner.h"
#include "testing/temp_dir.h"

namespace wrf {
namespace {

using wrf::testing::ReadFile;
using wrf::testing::RunIn;
using wrf::testing::TempDir;
using wrf::testing::WriteFile;
using Lines = std::vector<std::string>;

TEST(WrfgrabProgram, GrabsIntoANewFileThenSkipsDuplicates) {
  TempDir dir;
  WriteFile(dir / "IN.MSG",
            "Dear all,\r\n\r\nsee you.\r\n\r\n... The early bird gets the worm\r\n... but the second mouse gets the "
            "cheese.\r\n___ a reader 1.0\r\n");
  auto first = RunIn(dir.path(), "wrfgrab", {"IN.MSG", "STOLEN.TAG"});
  EXPECT_EQ(first.exitCode, 0);
  EXPECT_EQ(first.Lines(), (Lines{"", "Wrenfold Veziduzov. v1.58, 1994", "", "Wrenfold Veziduzov was lunched!",
                                  "Creating new taglines file...", "1 taglines or cookies were found.", ""}));
  const std::string grabbed =
      "; Created with Wrenfold Veziduzov v1.58\r\n<COOKIE>The early bird gets the worm\r\n"
      "[MERGE]but the second mouse gets the cheese.\r\n";
  EXPECT_EQ(ReadFile(dir / "STOLEN.TAG"), grabbed);

  auto second = RunIn(dir.path(), "wrfgrab", {"IN.MSG", "STOLEN.TAG", "/D"});
  EXPECT_EQ(second.Lines(),
            (Lines{"", "Wrenfold Veziduzov. v1.58, 1994", "", "Wrenfold Veziduzov was lunched!",
                   "Appending taglines file...", "Tagline was found, but is duplicate.",
                   "Tagline was found, but is duplicate.", "No taglines or cookies were found to steal.", ""}));
  EXPECT_EQ(ReadFile(dir / "STOLEN.TAG"), grabbed);
}

TEST(WrfgrabProgram, ErrorsEndWithStatusOne) {
  TempDir dir;
  struct Case {
    Lines arguments;
    std::string last;
    int exitCode;
  };
  const Case cases[] = {
      {{"IN.MSG"}, "", 0},
      {{"IN.MSG", "OUT.TAG", "/X"}, "wrfgrab:  Error: Invalid parameters.", 1},
      {{"MISSING.MSG", "OUT.TAG"}, "wrfgrab:  Error: Cannot open MISSING.MSG for input.", 1},
  };
  for (const Case& c : cases) {
    auto result = RunIn(dir.path(), "wrfgrab", c.arguments);
    EXPECT_EQ(result.exitCode, c.exitCode) << c.last;
    EXPECT_EQ(result.Lines().back(), c.last);
  }
}

}  // namespace
}  // namespace wrf
