// The built cookconv on small fixtures and on the quotation files of the Debian fortunes package.
#include <gtest/gtest.h>

#include <filesystem>

#include "testing/program_runner.h"
#include "testing/temp_dir.h"

namespace wrf {
namespace {

namespace fs = std::filesystem;
using wrf::testing::ReadFile;
using wrf::testing::RunIn;
using wrf::testing::TempDir;
using wrf::testing::WriteFile;
using Lines = std::vector<std::string>;

// Runs the built converter in throwaway directories and checks its console lines, exit status and
// taglines file. Small handwritten fixtures have exact expected text. For the installed fortunes
// collection the expected result is computed instead: CookiesOf models how the input divides into
// cookies, EntriesOf parses what was written, and EntryHoldsCookie compares the two. The fortunes
// tests skip themselves when the data is not installed. The three banner lines come first in a
// run's output, so indexes 3 and 4 in the tests mean the first lines after them.
const Lines kBanner = {"", "Cookies to Wrenfold taglines convertor. V1.58, 1994", ""};

Lines With(Lines lines, const Lines& tail) {
  lines.insert(lines.end(), tail.begin(), tail.end());
  return lines;
}

// An end mark that closes the text adds no empty last line, but empty lines in between are kept:
// "a\n\nb\n" gives "a", "", "b". `end` must not be empty, or the search would find it at the same
// place for ever.
Lines SplitLines(const std::string& text, std::string_view end) {
  Lines lines;
  std::size_t start = 0;
  for (std::size_t at; (at = text.find(end, start)) != std::string::npos; start = at + end.size())
    lines.push_back(text.substr(start, at - start));
  if (start < text.size()) lines.push_back(text.substr(start));
  return lines;
}

// The search starts again from the front after each erase, so a piece that forms when its
// neighbours close up goes too: "<<>>" without "<>" becomes "<>" and then nothing. `piece` must
// not be empty, or the loop would not end.
std::string Without(std::string text, std::string_view piece) {
  for (std::size_t at; (at = text.find(piece)) != std::string::npos;) text.erase(at, piece.size());
  return text;
}

TEST(CookconvProgram, AppendsAnsweringThroughStandardInput) {
  TempDir dir;
  WriteFile(dir / "quotes.cke", "Early to bed,\r\nearly to rise.\r\n\r\nLast one\r\n");
  WriteFile(dir / "MINE.TAG", "; my taglines\r\nA tagline of mine\r\n");
  // The "x" is no valid answer and is passed over; the "a" is taken and shown as "A". The blank
  // line between the cookies counts as read, which makes four lines.
  auto result = RunIn(dir.path(), "cookconv", {"quotes", "mine"}, "xa");
  EXPECT_EQ(result.exitCode, 0);
  EXPECT_EQ(result.Lines(), With(kBanner, {"", "MINE.TAG already exists! [O]verwrite [A]ppend [Q]uit ? A",
                                           "QUOTES.CKE was converted to MINE.TAG.", "4 line(s) were read.", ""}));
  EXPECT_EQ(ReadFile(dir / "MINE.TAG"),
            "; my taglines\r\nA tagline of mine\r\n<COOKIE>Early to bed,<>early to rise.\r\n<COOKIE>Last one\r\n");
}

TEST(CookconvProgram, UsageAndMissingInput) {
  TempDir dir;
  EXPECT_EQ(RunIn(dir.path(), "cookconv", {"only"}).Lines(),
            With(kBanner, {"Usage: COOKCONV input[.cke] output[.tag]",
                           "       COOKCONV [-f] fortune-file-or-directory... [output.tag]", ""}));
  auto missing = RunIn(dir.path(), "cookconv", {"none", "out"});
  EXPECT_EQ(missing.Lines(), With(kBanner, {"cookconv:  Error: Cannot open NONE.CKE", ""}));
  EXPECT_EQ(missing.exitCode, 1) << "a failure is not reported as success";
  // Input and output both exist here, so the run gets as far as the question and "q" ends it. Once
  // these two files are removed, the empty listing shows that none of the three runs left anything
  // behind.
  WriteFile(dir / "a.cke", "A.\n");
  WriteFile(dir / "B.TAG", "");
  auto quit = RunIn(dir.path(), "cookconv", {"a", "b"}, "q");
  EXPECT_EQ(quit.Lines().back(), "Aborted.");
  EXPECT_EQ(quit.exitCode, 1);
  std::filesystem::remove(dir / "a.cke");
  std::filesystem::remove(dir / "B.TAG");
  EXPECT_EQ(wrf::testing::ListNames(dir.path()), "");
}

// The cookies of a cookie file as the converter reads them: runs of non-empty
// lines, each line cut to 255 bytes.
std::vector<Lines> CookiesOf(const std::string& text) {
  // Starting with one empty cookie keeps back() valid. Further blank lines open no second empty
  // one, so "A\n\n\nB\n" gives {A} and {B}; a last cookie still empty is dropped at the end, and
  // empty text gives no cookies.
  std::vector<Lines> cookies(1);
  for (const std::string& line : SplitLines(text, "\n")) {
    if (line.empty()) {
      if (!cookies.back().empty()) cookies.emplace_back();
      continue;
    }
    // What lies past 255 bytes is lost, not carried over into a further line.
    cookies.back().push_back(line.substr(0, 255));
  }
  if (cookies.back().empty()) cookies.pop_back();
  return cookies;
}

// The entries of a taglines file written by the converter: each "<COOKIE>"
// line with the "[MERGE]" lines after it, as their texts.
std::vector<Lines> EntriesOf(const std::string& taglines, const std::string& file) {
  std::vector<Lines> entries;
  for (const std::string& line : SplitLines(taglines, "\r\n")) {
    EXPECT_LE(line.size(), 255u) << file;
    if (line.starts_with("<COOKIE>")) {
      entries.push_back({line.substr(8)});
    } else if (line.starts_with("[MERGE]") && !entries.empty()) {
      entries.back().push_back(line.substr(7));
    } else {
      // A "[MERGE]" line before the first "<COOKIE>" lands here too, since it has no entry to
      // join.
      ADD_FAILURE() << file << ": a line that is no entry: " << line;
    }
  }
  return entries;
}

// True when the entry holds the cookie's lines in order: exactly, when no line
// holds "<>" and none had to be split; otherwise every character, in order.
bool EntryHoldsCookie(const Lines& entry, const Lines& cookie) {
  bool plain = true;
  std::string cookieText;
  for (const std::string& line : cookie) {
    // 247 is the 255 bytes of an output line less the 8 of "<COOKIE>"; a longer line cannot stay
    // whole behind that mark.
    plain = plain && line.find("<>") == std::string::npos && line.size() <= 247;
    cookieText += line;
  }
  std::string entryText;
  Lines entryLines;
  for (const std::string& piece : entry) {
    entryText += piece;
    // An empty piece, or a "<>" at the end of a piece, adds no empty line here, so a separator
    // next to a line break does not upset the comparison.
    for (const std::string& line : SplitLines(piece, "<>")) entryLines.push_back(line);
  }
  // A "<>" of the cookie's own looks just like a separator, so the looser comparison takes it out
  // of both sides and checks the remaining characters only.
  return plain ? entryLines == cookie : Without(entryText, "<>") == Without(cookieText, "<>");
}

TEST(CookconvProgram, TakesAFileNamedWithoutExtensionAsGiven) {
  const std::string computers = "/usr/share/games/fortunes/computers";
  if (!fs::is_regular_file(computers)) GTEST_SKIP() << "the fortunes package is not installed";
  TempDir dir;
  auto result = RunIn(dir.path(), "cookconv", {computers, "computers.tag"});
  EXPECT_EQ(result.exitCode, 0);
  // Stops the test before index 3 is read from a shorter output.
  ASSERT_GE(result.Lines().size(), 4u) << result.output;
  EXPECT_EQ(result.Lines()[3], computers + " was converted to computers.tag.");
  EXPECT_TRUE(ReadFile(dir / "computers.tag").starts_with("<COOKIE>"));
}

TEST(CookconvProgram, EveryFortuneBecomesOneEntry) {
  const fs::path fortunes = "/usr/share/games/fortunes";
  if (!fs::is_directory(fortunes)) GTEST_SKIP() << "the fortunes package is not installed";
  TempDir dir;
  std::size_t files = 0, cookies = 0, longCookies = 0;
  for (const fs::directory_entry& entry : fs::directory_iterator(fortunes)) {
    std::string ext = entry.path().extension().string();
    // is_regular_file follows links, so links need their own check.
    if (!entry.is_regular_file() || entry.is_symlink() || ext == ".dat" || ext == ".u8") continue;
    std::string text;
    // A lone "%" becomes a blank line, which is what ends a cookie in this format. The number of
    // lines stays the same, and a fortune with blank lines inside it counts as several cookies on
    // both sides.
    for (const std::string& line : SplitLines(ReadFile(entry.path().string()), "\n"))
      text += (line == "%" ? std::string() : line) + "\n";
    WriteFile(dir / "IN.CKE", text);
    auto result = RunIn(dir.path(), "cookconv", {"in", "out"});
    std::string name = entry.path().filename().string();
    ASSERT_EQ(result.exitCode, 0) << name;
    ASSERT_EQ(result.Lines().at(4), std::to_string(SplitLines(text, "\n").size()) + " line(s) were read.") << name;

    std::vector<Lines> expected = CookiesOf(text);
    std::vector<Lines> written = EntriesOf(ReadFile(dir / "OUT.TAG"), name);
    ASSERT_EQ(written.size(), expected.size()) << name;
    for (std::size_t i = 0; i < expected.size(); ++i) {
      EXPECT_TRUE(EntryHoldsCookie(written[i], expected[i])) << name << ", cookie " << i + 1;
      if (expected[i].size() > 19) ++longCookies;
    }
    ++files;
    cookies += expected.size();
    // With OUT.TAG still there, the next run would stop to ask about overwriting it.
    fs::remove(dir / "OUT.TAG");
  }
  EXPECT_GT(files, 0u);
  EXPECT_GT(longCookies, 0u) << "the data should hold cookies of more than 19 lines";
  RecordProperty("cookies", std::to_string(cookies));
  RecordProperty("cookies_over_19_lines", std::to_string(longCookies));
}

// The number of cookies that strfile counted into a .dat index: the second big-endian word of its header.
std::uint32_t IndexedCookies(const fs::path& dat) {
  const std::string header = ReadFile(dat.string()).substr(0, 8);
  std::uint32_t count = 0;
  // The cast keeps bytes from 0x80 up from being sign-extended. Bytes 00 00 01 2C give 1 * 256 +
  // 44 = 300; a file of four bytes or fewer gives 0.
  for (std::size_t i = 4; i < header.size(); ++i) count = count << 8 | static_cast<unsigned char>(header[i]);
  return count;
}

// The whole Debian collection in one command: every cookie that fortune knows becomes one entry.
TEST(CookconvProgram, TheWholeFortunesDirectoryInOneStep) {
  const fs::path fortunes = "/usr/share/games/fortunes";
  if (!fs::is_directory(fortunes)) GTEST_SKIP() << "the fortunes package is not installed";
  std::uint32_t indexed = 0;
  for (const fs::directory_entry& entry : fs::directory_iterator(fortunes))
    if (entry.path().extension() == ".dat") indexed += IndexedCookies(entry.path());
  TempDir dir;
  auto result = RunIn(dir.path(), "cookconv", {fortunes.string()});
  ASSERT_EQ(result.exitCode, 0);
  EXPECT_EQ(result.Lines().at(3), fortunes.string() + "/art was converted to fortunes.tag.");
  std::vector<Lines> written = EntriesOf(ReadFile(dir / "fortunes.tag"), "fortunes.tag");
  // Here the files keep their "%" lines, so a fortune with blank lines inside must stay one entry,
  // unlike in the test above.
  EXPECT_EQ(written.size(), indexed);
  // Keeps the comparison above from passing with nothing on either side.
  EXPECT_GT(indexed, 10000u);
}

}  // namespace
}  // namespace wrf
