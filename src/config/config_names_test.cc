// Configuration file names: variables, the home directory, the configuration's directory and the spelling on disk.
#include "config/config_names.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "testing/environment_map.h"
#include "testing/temp_dir.h"

namespace wrf {
namespace {

using wrf::testing::LookupOf;
using wrf::testing::TempDir;
using wrf::testing::WriteFile;

// Checks the expansion of names on its own with a made-up environment, then the whole path from
// written name to used name against real files in a temporary directory. No variable of the
// machine running the tests plays a part.
TEST(ExpandNameVariables, HomeAndVariables) {
  const EnvironmentLookup env = LookupOf({{"HOME", "/home/robin"}, {"TAGS", "/srv/tags"}, {"T_2", "x"}});
  struct Case {
    const char* written;
    const char* expanded;
  };
  // "~" counts only alone or before "/", so "~robin" stays. An unset variable leaves nothing,
  // which turns "$UNSET/X.TAG" into an absolute name. A digit cannot start a variable's name, but
  // may follow, as in T_2.
  const Case cases[] = {
      {"~/TAGLINES.TAG", "/home/robin/TAGLINES.TAG"},
      {"~", "/home/robin"},
      {"~robin/X.TAG", "~robin/X.TAG"},
      {"A~/X", "A~/X"},
      {"$TAGS/ONE.TAG", "/srv/tags/ONE.TAG"},
      {"${TAGS}/ONE.TAG", "/srv/tags/ONE.TAG"},
      {"${HOME}DIR/$T_2.TAG", "/home/robinDIR/x.TAG"},
      {"$UNSET/X.TAG", "/X.TAG"},
      {"COST$.TAG", "COST$.TAG"},
      {"$1.TAG", "$1.TAG"},
      {"${TAGS/X", "${TAGS/X"},
      {"$", "$"},
  };
  for (const Case& c : cases) EXPECT_EQ(ExpandNameVariables(c.written, env), c.expanded) << c.written;
}

TEST(ConfigFileName, RelativeNamesLiveBesideTheConfiguration) {
  TempDir dir;
  std::filesystem::create_directories(dir / "Conf/Tags");
  std::filesystem::create_directories(dir / "Home");
  // Spelt in mixed case on disk, while the table asks in capitals: the result must carry the
  // disk's spelling.
  WriteFile(dir / "Conf/Tags/Mine.tag", "x\r\n");
  WriteFile(dir / "Home/Quotes.tag", "");
  const EnvironmentLookup env = LookupOf({{"HOME", dir / "Home"}, {"WHERE", dir / "Conf"}});
  // The trailing "/" is required, as the name is appended directly.
  const std::string conf = dir / "Conf/";
  struct Case {
    const char* written;
    std::string used;
  };
  // NEW.TAG does not exist, so only its directory is added and its own spelling stays.
  const Case cases[] = {
      {"TAGS/MINE.TAG", dir / "Conf/Tags/Mine.tag"},
      {"TAGS\\MINE.TAG", dir / "Conf/Tags/Mine.tag"},
      {"NEW.TAG", dir / "Conf/NEW.TAG"},
      {"~/QUOTES.TAG", dir / "Home/Quotes.tag"},
      {"$WHERE/TAGS/MINE.TAG", dir / "Conf/Tags/Mine.tag"},
      {"/no/such/dir/X.TAG", "/no/such/dir/X.TAG"},
      {"@QUIT@", "@QUIT@"},
      {"@quit@", "@quit@"},
      {"NUL", "NUL"},
      {"", ""},
  };
  for (const Case& c : cases) EXPECT_EQ(ConfigFileName(c.written, conf, env), c.used) << c.written;
  EXPECT_EQ(ConfigFileName("TAGS/MINE.TAG", "", env), "TAGS/MINE.TAG") << "no directory: the current one";
}

}  // namespace
}  // namespace wrf
