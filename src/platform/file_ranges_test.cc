// Cache files: put whole at their name without syncing, and nothing else left behind.
#include "platform/file_ranges.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>

#include "testing/temp_dir.h"

namespace wrf::files {
namespace {

using testing::ListNames;
using testing::ReadFile;
using testing::TempDir;
using testing::WriteFile;

// Runs WriteCacheFile on real temporary directories and checks the outcome through the file
// system: content, listing, file type and permission bits. One test walks a table of things that
// may stand at the name beforehand, the other uses paths whose directory cannot hold a file. The
// empty middle part must add nothing to the content.
constexpr std::string_view kParts[] = {"index ", "", "bytes"};

TEST(CacheFile, ReplacesWhatStandsAtTheNameAndLeavesNothingElse) {
  struct Case {
    const char* name;
    void (*before)(const TempDir& dir);  // what is at the name beforehand
  };
  const Case cases[] = {
      {"nothing", [](const TempDir&) {}},
      {"an older, longer file", [](const TempDir& dir) { WriteFile(dir / "cache/A.pick", std::string(5000, 'x')); }},
      {"an older, shorter file that others may read",
       [](const TempDir& dir) {
         WriteFile(dir / "cache/A.pick", "old");
         std::filesystem::permissions(dir / "cache/A.pick", std::filesystem::perms(0644));
       }},
      {"a link to a file elsewhere",
       [](const TempDir& dir) {
         WriteFile(dir / "elsewhere", "the user's own");
         // The open refuses to follow a link, so the link itself is unlinked and a new file made.
         std::filesystem::create_symlink(dir / "elsewhere", dir / "cache/A.pick");
       }},
      {"a second name of a file elsewhere",
       [](const TempDir& dir) {
         WriteFile(dir / "elsewhere", "the user's own");
         // A link count of 2 rules out writing in place, which would change the other name's
         // content too.
         std::filesystem::create_hard_link(dir / "elsewhere", dir / "cache/A.pick");
       }},
  };
  for (const Case& c : cases) {
    TempDir dir;
    std::filesystem::create_directory(dir / "cache");
    c.before(dir);
    ASSERT_TRUE(WriteCacheFile(dir / "cache/A.pick", kParts)) << c.name;
    EXPECT_EQ(ReadFile(dir / "cache/A.pick"), "index bytes") << c.name;
    EXPECT_EQ(ListNames(dir / "cache"), "A.pick") << c.name;
    struct stat info {};
    // lstat looks at the name itself; stat would follow a link left there and report a regular
    // file.
    ASSERT_EQ(::lstat((dir / "cache/A.pick").c_str(), &info), 0);
    EXPECT_TRUE(S_ISREG(info.st_mode)) << c.name;
    EXPECT_EQ(info.st_mode & 0777, 0600u) << c.name;
    if (std::filesystem::exists(dir / "elsewhere")) {
      EXPECT_EQ(ReadFile(dir / "elsewhere"), "the user's own") << c.name;
    }
  }
}

TEST(CacheFile, ADirectoryThatCannotBeWrittenIsRefused) {
  TempDir dir;
  WriteFile(dir / "blocker", "a file where the directory would be");
  EXPECT_FALSE(WriteCacheFile(dir / "blocker/A.pick", kParts));
  // Unlinking reports ENOENT here, which is tolerated, so it is the second open that fails.
  EXPECT_FALSE(WriteCacheFile(dir / "missing/A.pick", kParts));
  EXPECT_EQ(ListNames(dir.path()), "blocker");
}

}  // namespace
}  // namespace wrf::files
