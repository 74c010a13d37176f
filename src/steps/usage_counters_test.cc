// How often each tagline was written into a message, kept across runs in WRFCOUNT.DAT.
#include "steps/usage_counters.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "platform/files.h"
#include "testing/temp_dir.h"

namespace wrf {
namespace {

using testing::FileExists;
using testing::ReadFile;
using testing::TempDir;
using testing::WriteFile;

// A record as the file holds it; the unused text bytes are filled with `filler`.
std::string Record(std::string_view text, std::uint16_t count, char filler = '\0') {
  std::string record(kCounterRecordSize, filler);
  record[0] = static_cast<char>(text.size());
  // Replacing as many bytes as the text has keeps the record at 258 bytes for texts of up to 255,
  // and leaves the filler behind the text.
  record.replace(1, text.size(), text);
  // The count follows the length byte and the 255 text bytes, low byte first: 300 (012Ch) puts 2Ch
  // at 256 and 01h at 257.
  record[256] = static_cast<char>(count & 0xFF);
  record[257] = static_cast<char>(count >> 8);
  return record;
}

// GoogleTest builds a new fixture for each test, so a test may change settings_ without affecting
// the next one.
class UsageCountersTest : public ::testing::Test {
 protected:
  std::string CountersFile() const { return dir_ / kCountersFileName; }
  TempDir dir_;
  Settings settings_;
};

TEST_F(UsageCountersTest, CountsGrowOneRecordPerText) {
  StandIns standIns;
  CountUsage("Only the crumbs remain.", settings_, standIns);
  EXPECT_EQ(ReadFile(CountersFile()), Record("Only the crumbs remain.", 1));
  CountUsage("Only the crumbs remain.", settings_, standIns);
  CountUsage("Only the crumbs remain.", settings_, standIns);
  // Comparing the whole file shows that the count was raised in place: three uses still leave one
  // record.
  EXPECT_EQ(ReadFile(CountersFile()), Record("Only the crumbs remain.", 3));
  EXPECT_EQ(UsageCount("Only the crumbs remain.", settings_, standIns), 3);

  // Texts are compared byte by byte, so another case is another text and gets its own record at
  // offset 258.
  CountUsage("only the crumbs remain.", settings_, standIns);
  EXPECT_EQ(ReadFile(CountersFile()), Record("Only the crumbs remain.", 3) + Record("only the crumbs remain.", 1));
  EXPECT_EQ(UsageCount("only the crumbs remain.", settings_, standIns), 1);
  EXPECT_EQ(UsageCount("ONLY THE CRUMBS REMAIN.", settings_, standIns), 0);
  // A prefix does not match, because the length bytes differ (15 against 23).
  EXPECT_EQ(UsageCount("Only the crumbs", settings_, standIns), 0);
}

TEST_F(UsageCountersTest, ReadsRecordsWrittenBeforeWhateverTheirFillerBytes) {
  StandIns standIns;
  // 300 needs both count bytes, and the non-zero fillers would spoil a comparison that went past
  // the text's length.
  WriteFile(CountersFile(), Record("Kettle on", 7, 'x') + Record("Kettle off", 300, '\xff'));
  EXPECT_EQ(UsageCount("Kettle on", settings_, standIns), 7);
  EXPECT_EQ(UsageCount("Kettle off", settings_, standIns), 300);
  EXPECT_EQ(UsageCount("Kettle", settings_, standIns), 0);
  CountUsage("Kettle off", settings_, standIns);
  // The filler survives because only the two bytes at 258 + 256 = 514 are rewritten.
  EXPECT_EQ(ReadFile(CountersFile()), Record("Kettle on", 7, 'x') + Record("Kettle off", 301, '\xff'));
}

TEST_F(UsageCountersTest, CountWrapsAfter65535) {
  StandIns standIns;
  WriteFile(CountersFile(), Record("Worn out", 65534));
  CountUsage("Worn out", settings_, standIns);
  EXPECT_EQ(UsageCount("Worn out", settings_, standIns), 65535);
  CountUsage("Worn out", settings_, standIns);
  EXPECT_EQ(UsageCount("Worn out", settings_, standIns), 0);
  // The wrapped record stays in the file, so the 0 above was read from it and does not mean that
  // the text is missing.
  EXPECT_EQ(ReadFile(CountersFile()), Record("Worn out", 0));
}

TEST_F(UsageCountersTest, FindsRecordsFarIntoALongFile) {
  StandIns standIns;
  std::string content;
  // 150 records exceed two search buffers of 64, so the search has to carry its file offset from
  // one buffer to the next.
  for (int i = 0; i < 150; ++i) content += Record("line " + std::to_string(i), static_cast<std::uint16_t>(i));
  WriteFile(CountersFile(), content);
  struct Case {
    const char* text;
    std::uint16_t count;
  } const cases[] = {{"line 0", 0}, {"line 63", 63}, {"line 64", 64}, {"line 128", 128}, {"line 149", 149}};
  for (const Case& c : cases) EXPECT_EQ(UsageCount(c.text, settings_, standIns), c.count) << c.text;
  CountUsage("line 149", settings_, standIns);
  CountUsage("line 150", settings_, standIns);
  EXPECT_EQ(UsageCount("line 149", settings_, standIns), 150);
  EXPECT_EQ(UsageCount("line 150", settings_, standIns), 1);
  EXPECT_EQ(std::filesystem::file_size(CountersFile()), 151 * kCounterRecordSize);
}

TEST_F(UsageCountersTest, LongestTextsFillTheRecord) {
  StandIns standIns;
  const std::string longest(255, 'q');
  CountUsage(longest, settings_, standIns);
  // The key is cut to 255 bytes, so the longer text counts towards the same record.
  CountUsage(longest + "tail", settings_, standIns);
  EXPECT_EQ(ReadFile(CountersFile()), Record(longest, 2));
}

TEST_F(UsageCountersTest, DisabledCountersNeitherReadNorWrite) {
  StandIns standIns;
  settings_.countersEnabled = false;
  CountUsage("Quiet please", settings_, standIns);
  EXPECT_FALSE(FileExists(CountersFile()));

  // With a record present, a result of 0 can only come from the setting.
  WriteFile(CountersFile(), Record("Quiet please", 5));
  EXPECT_EQ(UsageCount("Quiet please", settings_, standIns), 0);
  CountUsage("Quiet please", settings_, standIns);
  EXPECT_EQ(ReadFile(CountersFile()), Record("Quiet please", 5));
}

TEST_F(UsageCountersTest, FileLivesInTheConfigurationDirectory) {
  StandIns standIns;
  std::filesystem::create_directory(dir_ / "setup");
  const struct {
    const char* directory;
    std::uint16_t countAfter;
  } cases[] = {{"setup/", 1}, {"SETUP\\", 2}};
  for (const auto& c : cases) {
    settings_.configDirectory = c.directory;
    CountUsage("Far from home", settings_, standIns);
    EXPECT_EQ(UsageCount("Far from home", settings_, standIns), c.countAfter) << c.directory;
  }
  EXPECT_EQ(ReadFile(dir_ / "setup/WRFCOUNT.DAT"), Record("Far from home", 2));
  EXPECT_FALSE(FileExists(CountersFile()));
}

TEST_F(UsageCountersTest, UnreadableFileCountsZero) {
  StandIns standIns;
  EXPECT_EQ(UsageCount("Nothing yet", settings_, standIns), 0);
  // Opening for writing creates a file but no directory, so the use is dropped silently.
  settings_.configDirectory = "missing/";
  CountUsage("Nothing yet", settings_, standIns);
  EXPECT_EQ(UsageCount("Nothing yet", settings_, standIns), 0);
  EXPECT_FALSE(FileExists(dir_ / "missing"));
}

TEST_F(UsageCountersTest, TornLastRecordDoesNotShiftLaterRecords) {
  StandIns standIns;
  const std::string whole = Record("Steady", 4) + Record("Ready", 9);
  struct Case {
    const char* name;
    // A whole record has 258 bytes. At 100 the length and all of "Gone" are there, yet the record
    // must not count.
    std::size_t tornBytes;
  } const cases[] = {{"one byte", 1}, {"text half written", 100}, {"count half written", 257}};
  for (const Case& c : cases) {
    WriteFile(CountersFile(), whole + Record("Gone", 1).substr(0, c.tornBytes));
    EXPECT_EQ(UsageCount("Gone", settings_, standIns), 0) << c.name;
    CountUsage("Ready", settings_, standIns);
    EXPECT_EQ(UsageCount("Ready", settings_, standIns), 10) << c.name;
    // The new record goes to offset 516, where the torn one began, and its 258 bytes cover any
    // torn rest, so "Later" starts at 774.
    CountUsage("Fresh", settings_, standIns);
    CountUsage("Later", settings_, standIns);
    EXPECT_EQ(ReadFile(CountersFile()),
              Record("Steady", 4) + Record("Ready", 10) + Record("Fresh", 1) + Record("Later", 1))
        << c.name;
  }
}

TEST_F(UsageCountersTest, FileThatCannotBeOpenedKeepsItsCounts) {
  StandIns standIns;
  WriteFile(CountersFile(), Record("Keep me", 12));
  // Only the first open fails: the file is there, so it must not be made anew.
  int opens = 0;
  // The && counts opens only, so a second open would succeed and a retry that recreated the file
  // would show.
  files::SetFaultHook([&](files::Operation op) { return op == files::Operation::kOpen && ++opens == 1; });
  CountUsage("Keep me", settings_, standIns);
  // The hook refers to the local `opens`, so it must be gone before the test returns.
  files::SetFaultHook(nullptr);
  EXPECT_EQ(ReadFile(CountersFile()), Record("Keep me", 12));
}

}  // namespace
}  // namespace wrf
