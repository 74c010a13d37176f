// DOS names: both separators, case-blind resolution, the NUL device.
#include "platform/files.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "base/path_ops.h"
#include "testing/file_faults.h"
#include "testing/temp_dir.h"

namespace wrf::files {
namespace {

using wrf::testing::TempDir;
using wrf::testing::WriteFile;

TEST(Names, CaseBlindResolutionBothSeparatorsAndNul) {
  TempDir dir;
  // Directory and file both have mixed case on disk, so each step of the names below has to find
  // its own twin.
  std::filesystem::create_directory(dir / "Tags");
  WriteFile(dir / "Tags/My.tag", "x\r\n");
  EXPECT_EQ(ResolvePath("TAGS\\MY.TAG"), "Tags/My.tag");
  EXPECT_EQ(ResolvePath("tags/my.TAG"), "Tags/My.tag");
  EXPECT_EQ(ResolvePath(dir.path() + "/TAGS/MY.TAG"), dir.path() + "/Tags/My.tag");
  EXPECT_EQ(ResolvePath("nul"), "/dev/null");
  EXPECT_EQ(ResolvePath("NEW\\FILE.TXT"), "NEW/FILE.TXT") << "a missing name stays as written";
  EXPECT_TRUE(IsRegularFile("TAGS\\MY.TAG")) << "opens by its DOS name";
  EXPECT_TRUE(Exists("tags"));
  EXPECT_TRUE(IsDirectory("TAGS"));
  WriteFile(dir / ".hidden", "");
  EXPECT_TRUE(Exists(".hidden"));
  // StatOf turns an empty name away before any look-up; it does not stand for the current
  // directory.
  EXPECT_FALSE(Exists(""));
}

// A directory is read only for a step that is there neither as written nor
// in small letters, the spelling most names on this system have.
TEST(Names, CaseBlindStepsReadOnlyTheDirectoriesTheyMust) {
  TempDir dir;
  std::filesystem::create_directories(dir / "mail/box");
  WriteFile(dir / "mail/box/reply.msg", "");
  WriteFile(dir / "mail/box/Mixed.Txt", "");
  struct Case {
    const char* name;
    const char* resolved;
    std::vector<std::string> directoriesRead;  // below the test's directory
  };
  const Case cases[] = {
      {"mail/box/reply.msg", "mail/box/reply.msg", {}},
      {"MAIL/BOX/REPLY.MSG", "mail/box/reply.msg", {}},
      {"MAIL\\BOX\\MIXED.TXT", "mail/box/Mixed.Txt", {"/mail/box"}},
      {"MAIL/BOX/NEW.MSG", "mail/box/NEW.MSG", {"/mail/box"}},
  };
  for (const Case& c : cases) {
    std::string resolved;
    const testing::FileCalls calls = testing::RecordFileCalls([&] { resolved = ResolvePath(c.name); });
    EXPECT_EQ(resolved, c.resolved) << c.name;
    std::vector<std::string> read;
    for (const testing::RecordedFileCall& call : calls) {
      // Cutting off the temporary directory's path leaves the part the table can spell out, such
      // as "/mail/box".
      if (call.op == Operation::kOpen) read.push_back(call.path.substr(dir.path().size()));
    }
    EXPECT_EQ(read, c.directoriesRead) << c.name;
  }
}

// Paths that ExpandPath upper-cased still open through the case-blind lookup.
TEST(Files, ExpandedPathStillOpens) {
  TempDir dir;
  std::filesystem::create_directory(dir / "Sub");
  WriteFile(dir / "Sub/Mixed.Txt", "x");
  // The file is "Sub/Mixed.Txt" on disk, so the upper-cased path opens only if its steps are
  // matched without regard to case.
  std::string expanded = ExpandPath("Sub/Mixed.Txt", files::CurrentDirectory());
  files::TextReader reader;
  EXPECT_EQ(reader.Open(expanded), files::kOk) << expanded;
}

TEST(Names, CommandLineNameTakesAnExistingFileAsGiven) {
  TempDir dir;
  std::filesystem::create_directory(dir / "fortunes");
  WriteFile(dir / "fortunes/computers", "x\n");
  WriteFile(dir / "notes.txt", "x\n");
  struct Case {
    std::string given;
    std::string used;
  };
  const Case cases[] = {
      {dir / "fortunes/computers", dir / "fortunes/computers"},
      {"notes.txt", "notes.txt"},
      {"quotes", "QUOTES.CKE"},
      {"Quotes.Txt", "QUOTES.TXT"},
      {"x.", "X."},
      {"dir.d/file", "DIR.D/FILE.CKE"},
      {"..\\up", "..\\UP.CKE"},
      {"fortunes/missing", "FORTUNES/MISSING.CKE"},
      {"fortunes", "FORTUNES.CKE"},  // a directory is no such file
  };
  for (const Case& c : cases) EXPECT_EQ(CommandLineName(c.given, ".CKE"), c.used) << c.given;
}

TEST(Names, MakeDirectoriesCreatesEveryMissingStep) {
  TempDir dir;
  EXPECT_EQ(MakeDirectories(dir / "a/b/c"), kOk);
  EXPECT_TRUE(std::filesystem::is_directory(dir / "a/b/c"));
  // mkdir fails with EEXIST at both steps, which MakeDirectories passes over.
  EXPECT_EQ(MakeDirectories(dir / "a/b"), kOk) << "an existing directory is fine";
  WriteFile(dir / "plain", "");
  // Here "plain" is passed over as existing, and the mkdir below it fails because a file cannot
  // hold a directory.
  EXPECT_NE(MakeDirectories(dir / "plain/sub"), kOk);
  // No mkdir reports more than EEXIST this time; the closing IsDirectory check alone gives the
  // error.
  EXPECT_NE(MakeDirectories(dir / "plain"), kOk);
}

TEST(Names, NulIsTheNullDeviceOnlyWhileNoSuchFileIsThere) {
  TempDir dir;
  struct Case {
    const char* name;
    bool device;
  };
  // "NULL" has neither the exact name nor the dot after it, and "dir/NUL" does not begin with the
  // name, so both are ordinary.
  for (const Case& c : {Case{"NUL", true}, Case{"nul.msg", true}, Case{"NULL", false}, Case{"dir/NUL", false}})
    EXPECT_EQ(IsNullDevice(c.name), c.device) << c.name;
  WriteFile(dir / "Nul.Msg", "mine");
  EXPECT_FALSE(IsNullDevice("NUL.MSG")) << "a file of that name, in any case, is that file";
  EXPECT_EQ(ResolvePath("NUL.MSG"), "Nul.Msg");
  // The file is called "Nul.Msg", which takes only that name from the device; plain "NUL" matches
  // no entry and stays one.
  EXPECT_TRUE(IsNullDevice("NUL"));
}

}  // namespace
}  // namespace wrf::files
