// Runs of tagline lines, the /D look-up, the header of a new file and every console text.
#include "tools/grab/tagline_grabber.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>

#include "testing/file_faults.h"
#include "testing/temp_dir.h"

namespace wrf {
namespace {

using wrf::testing::FileExists;
using wrf::testing::ListNames;
using wrf::testing::ReadFile;
using wrf::testing::TempDir;
using wrf::testing::WriteFile;

// Runs the grabber on real files in a temporary directory and compares the complete console text
// and the resulting taglines file with expected strings. The strings are put together from shared
// parts: the banner opens every run, the lunch line follows once the parameters are accepted, and
// kHeader begins a file that the run creates. Names go to the grabber without a directory while
// the tests write to and read from the TempDir, so a TempDir must exist, as the working directory,
// before Grab is called on files.
const std::string kBanner = "\nWrenfold Veziduzov. v1.58, 1994\n\n";
const std::string kLunched = "Wrenfold Veziduzov was lunched!\n";
const std::string kHeader = "; Created with Wrenfold Veziduzov v1.58\r\n";

// The exit status is dropped here, so these tests pin texts and files but not the status.
std::string Grab(const std::vector<std::string>& arguments) {
  CapturedConsole console;
  RunTaglineGrabber(arguments, console);
  return console.text();
}

// An empty tagline differs from no tagline: "... " gives "", while "...one" gives nullopt. The
// text starts right after the one required blank, so a second blank belongs to it and "...  two"
// gives " two".
TEST(TaglineOfLine, OnlyThreeStopsAndABlank) {
  struct Case {
    const char* line;
    std::optional<std::string_view> text;
  };
  const Case cases[] = {
      {"... one", "one"},          {"... ", ""},
      {"...one", std::nullopt},    {".. one", std::nullopt},
      {" ... one", std::nullopt},  {"...\tone", std::nullopt},
      {"....  two", std::nullopt}, {"...  two", " two"},
  };
  for (const Case& c : cases) EXPECT_EQ(TaglineOfLine(c.line), c.text) << "[" << c.line << "]";
}

// The number reported counts runs, not lines. The first line of a run is written with <COOKIE>,
// the lines directly after it with [MERGE].
TEST(RunTaglineGrabber, RunsLookUpsAndTexts) {
  struct Case {
    const char* name;
    const char* oldTaglines;  // null: no taglines file yet
    std::string message;
    bool dupCheck;
    std::string console;  // after the lunch line
    std::string taglines;
  };
  // Lines one and two are adjacent and form one run, the empty line ends it, and three starts
  // another: three taglines, reported as 2.
  const std::string three = "Hi\r\n... one\r\n... two\r\n\r\n... three\r\n";
  // A duplicate skipped under /D ends the current run. In the exact-case row one and three are
  // already known, two is not because the file has "Two", and two becomes a <COOKIE> since one was
  // skipped before it.
  const std::vector<Case> cases = {
      {"runs into a new file", nullptr, three, false,
       "Creating new taglines file...\n2 taglines or cookies were found.\n\n",
       kHeader + "<COOKIE>one\r\n[MERGE]two\r\n<COOKIE>three\r\n"},
      {"appending", "Old\r\n", three, false, "Appending taglines file...\n2 taglines or cookies were found.\n\n",
       "Old\r\n<COOKIE>one\r\n[MERGE]two\r\n<COOKIE>three\r\n"},
      {"appending after a line without end", "Old", "... x\r\n", false,
       "Appending taglines file...\n1 taglines or cookies were found.\n\n", "Old\r\n<COOKIE>x\r\n"},
      {"appending keeps LF lines", "Old\n", "... x\r\n", false,
       "Appending taglines file...\n1 taglines or cookies were found.\n\n", "Old\n<COOKIE>x\n"},
      {"/D skips a known one and breaks the run", "<COOKIE>two\r\n", "... one\r\n... two\r\n... three\r\n", true,
       "Appending taglines file...\nTagline was found, but is duplicate.\n2 taglines or cookies were found.\n\n",
       "<COOKIE>two\r\n<COOKIE>one\r\n<COOKIE>three\r\n"},
      {"without /D it is added again", "<COOKIE>two\r\n", three, false,
       "Appending taglines file...\n2 taglines or cookies were found.\n\n",
       "<COOKIE>two\r\n<COOKIE>one\r\n[MERGE]two\r\n<COOKIE>three\r\n"},
      {"/D sees merge lines and plain lines, in exact case", "[MERGE]one\r\nthree\r\n<COOKIE>[MERGE]Two\r\n", three,
       true,
       "Appending taglines file...\nTagline was found, but is duplicate.\nTagline was found, but is duplicate.\n"
       "1 taglines or cookies were found.\n\n",
       "[MERGE]one\r\nthree\r\n<COOKIE>[MERGE]Two\r\n<COOKIE>two\r\n"},
      {"/D sees what this run added", nullptr, "... same\r\n-\r\n... same\r\n", true,
       "Creating new taglines file...\nTagline was found, but is duplicate.\n1 taglines or cookies were found.\n\n",
       kHeader + "<COOKIE>same\r\n"},
      {"nothing to steal", "Old\r\n", "...no\r\n .... no\r\n", false,
       "Appending taglines file...\nNo taglines or cookies were found to steal.\n\n", "Old\r\n"},
  };
  for (const Case& c : cases) {
    TempDir dir;
    WriteFile(dir / "REPLY.MSG", c.message);
    if (c.oldTaglines) WriteFile(dir / "MY.TAG", c.oldTaglines);
    std::vector<std::string> arguments = {"REPLY.MSG", "MY.TAG"};
    // The lower-case form is passed here and the upper-case one in the 255 test, so both spellings
    // stay accepted.
    if (c.dupCheck) arguments.push_back("/d");
    EXPECT_EQ(Grab(arguments), kBanner + kLunched + c.console) << c.name;
    EXPECT_EQ(ReadFile(dir / "MY.TAG"), c.taglines) << c.name;
    // The listing also proves that no temporary file is left beside the two.
    EXPECT_EQ(ListNames(dir.path()), "MY.TAG REPLY.MSG") << c.name;
  }
}

// The quote line after each tagline ends its run, giving 300 runs. A counter of one byte would
// wrap and report 300 - 256 = 44.
TEST(RunTaglineGrabber, CountsBeyond255Runs) {
  TempDir dir;
  std::string message;
  for (int i = 0; i < 300; ++i) message += "... tagline " + std::to_string(i) + "\r\nquote\r\n";
  WriteFile(dir / "M", message);
  EXPECT_EQ(Grab({"M", "T", "/D"}),
            kBanner + kLunched + "Creating new taglines file...\n300 taglines or cookies were found.\n\n");
}

// Parameters are judged before any file is touched: the lunch line is missing from these texts and
// the directory stays empty, even when two file names were given.
TEST(RunTaglineGrabber, ParameterTexts) {
  TempDir dir;
  const std::string usage = "Usage: WRFGRAB msgfile.ext tagfile.ext [/D]\n\n/D - Check for duplicate.\n\n";
  EXPECT_EQ(Grab({}), kBanner + usage);
  EXPECT_EQ(Grab({"m"}), kBanner + usage);
  EXPECT_EQ(Grab({"m", "t", "/X"}), kBanner + " Error: Invalid parameters.\n");
  EXPECT_EQ(ListNames(dir.path()), "");
}

// The taglines file is opened before the message, so a bad message name is reported after the
// "Appending" or "Creating" line, but a bad taglines name before either.
TEST(RunTaglineGrabber, OpenErrors) {
  TempDir dir;
  std::filesystem::create_directory(dir / "FOLDER");
  WriteFile(dir / "OLD.TAG", "Old\r\n");
  WriteFile(dir / "M", "... x\r\n");
  EXPECT_EQ(Grab({"M", "FOLDER"}), kBanner + kLunched + " Error: Cannot open FOLDER for output.\n");
  EXPECT_EQ(Grab({"NONE", "OLD.TAG"}),
            kBanner + kLunched + "Appending taglines file...\n Error: Cannot open NONE for input.\n");
  EXPECT_EQ(ReadFile(dir / "OLD.TAG"), "Old\r\n");
  EXPECT_EQ(Grab({"FOLDER", "NEW.TAG"}),
            kBanner + kLunched + "Creating new taglines file...\n Error: Cannot open FOLDER for input.\n");
  // The new file already exists when the message fails to open, and it stays behind holding only
  // its header.
  EXPECT_EQ(ReadFile(dir / "NEW.TAG"), kHeader);
}

// A file that exists but cannot be read must not be taken for a missing one, or a new file would
// overwrite the user's taglines.
TEST(RunTaglineGrabber, UnreadableTaglinesFileIsNotReplaced) {
  TempDir dir;
  WriteFile(dir / "M", "... x\r\n");
  WriteFile(dir / "LOCKED.TAG", "Old\r\n");
  {
    // The inner scope destroys the denial object before the file is read back.
    testing::DeniedAccess denied(dir / "LOCKED.TAG", testing::Denial::kUnreadable);
    EXPECT_EQ(Grab({"M", "LOCKED.TAG"}), kBanner + kLunched + " Error: Cannot open LOCKED.TAG for output.\n");
  }
  EXPECT_EQ(ReadFile(dir / "LOCKED.TAG"), "Old\r\n");
}

}  // namespace
}  // namespace wrf
