// Marker lines of a message replaced by blocks, the message left whole on a missing file, and wrfdec reading it back.
#include "steps/message_encoding.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "platform/exit.h"
#include "testing/fake_ui.h"
#include "testing/program_runner.h"
#include "testing/temp_dir.h"

namespace wrf {
namespace {

using wrf::testing::FakeUi;
using wrf::testing::ListNames;
using wrf::testing::ReadFile;
using wrf::testing::TempDir;
using wrf::testing::WriteFile;
using Events = std::vector<std::string>;

// FakeUi records a shown notice as "notice:" plus the window text. The blanks around the text
// belong to it, because the event lists are compared for equality.
const std::string kNotice = "notice:     Searching for encoding...    ";

// The notice window of the step, and its console line in quiet mode.
void ExpectSearchingNotice(const FakeUi& ui, const std::string& name) {
  // A failed ASSERT leaves only this helper, which is enough to keep notices[0] from being read
  // out of an empty list.
  ASSERT_EQ(ui.notices.size(), 1u) << name;
  EXPECT_EQ(ui.notices[0].dialog, DialogId::kEncodingSearch) << name;
  EXPECT_EQ(ui.notices[0].consoleText, "Searching for encoding.") << name;
  EXPECT_EQ(ui.openNotices, 0) << name;
}

TEST(EncodeMarkedFiles, MessagesAndTheirResult) {
  struct Case {
    const char* name;
    std::string message;
    std::string result;
  };
  // In an expected block the first line has the bare file name, so sub\b.txt gives b.txt, and the
  // last line has the file's size in bytes. The empty file therefore gives two lines with 0 in the
  // second and no data between them.
  const std::vector<Case> cases = {
      {"no marker: byte for byte", "Hi\nno final end", "Hi\nno final end"},
      {"two markers in place and in order", "Top\r\nWRF-BIN a.txt\r\nMiddle\r\nWRF-BIN sub\\b.txt\r\nEnd\r\n",
       "Top\r\nWRENFLDBIN a.txt\r\nG\r\nWRENFLDBIN 1\r\nMiddle\r\n"
       "WRENFLDBIN b.txt\r\n41\r\nWRENFLDBIN 1\r\nEnd\r\n"},
      {"lower-case marker works", "wrf-bin a.txt\r\n", "WRENFLDBIN a.txt\r\nG\r\nWRENFLDBIN 1\r\n"},
      {"indented marker is text", " WRF-BIN a.txt\r\nWRF-BIN empty.dat\r\n",
       " WRF-BIN a.txt\r\nWRENFLDBIN empty.dat\r\nWRENFLDBIN 0\r\n"},
      {"message line ends kept", "x\nWRF-BIN a.txt\ny\n", "x\nWRENFLDBIN a.txt\nG\nWRENFLDBIN 1\ny\n"},
  };
  for (const Case& c : cases) {
    TempDir dir;
    std::filesystem::create_directory(dir / "sub");
    WriteFile(dir / "a.txt", "G");
    WriteFile(dir / "sub/b.txt", "A");
    WriteFile(dir / "empty.dat", "");
    WriteFile(dir / "REPLY.MSG", c.message);
    FakeUi ui;
    // The step gets a bare name and the result is read back under dir, so the test relies on
    // TempDir's directory being the current one.
    EncodeMarkedFiles("REPLY.MSG", ui);
    EXPECT_EQ(ReadFile(dir / "REPLY.MSG"), c.result) << c.name;
    // Even the case without a marker shows the notice, because the step opens it before it looks
    // for markers.
    EXPECT_EQ(ui.events, (Events{kNotice, "close-notice", "hide-cursor"})) << c.name;
    ExpectSearchingNotice(ui, c.name);
    EXPECT_EQ(ListNames(dir.path()), "REPLY.MSG a.txt empty.dat sub") << c.name;
  }
}

TEST(EncodeMarkedFiles, FileThatCannotBeOpenedLeavesTheWholeMessage) {
  struct Case {
    const char* name;
    std::string marker;
  };
  // A bare "WRF-BIN" is 7 characters long, not more than 8, so the step takes an empty name and
  // fails to open it.
  const Case cases[] = {
      {"missing file", "WRF-BIN missing.txt"}, {"a directory", "WRF-BIN sub"}, {"no name", "WRF-BIN"}};
  for (const Case& c : cases) {
    TempDir dir;
    std::filesystem::create_directory(dir / "sub");
    WriteFile(dir / "a.txt", "G");
    // The good marker comes first, so a block is already in the work file when the second marker
    // fails. The unchanged message shows that this block was dropped too.
    const std::string text = "Text\r\nWRF-BIN a.txt\r\n" + c.marker + "\r\nafter\r\n";
    WriteFile(dir / "REPLY.MSG", text);
    FakeUi ui;
    EncodeMarkedFiles("REPLY.MSG", ui);
    EXPECT_EQ(ReadFile(dir / "REPLY.MSG"), text) << c.name;
    // The error comes before "close-notice" because the error box is shown while the step's notice
    // is still open.
    EXPECT_EQ(ui.events,
              (Events{kNotice, "error:Cannot open file for encoding! Skipped.", "close-notice", "hide-cursor"}))
        << c.name;
    ExpectSearchingNotice(ui, c.name);
    EXPECT_EQ(ListNames(dir.path()), "REPLY.MSG a.txt sub") << c.name;
  }
}

TEST(EncodeMarkedFiles, QuietModeErrorEndsTheRunWithTheMessageWhole) {
  TempDir dir;
  WriteFile(dir / "REPLY.MSG", "WRF-BIN missing.txt\r\n");
  FakeUi ui(true);
  // In quiet mode the error box throws. The step abandons its work file before that call, so the
  // directory listing below still finds only the message.
  EXPECT_THROW(EncodeMarkedFiles("REPLY.MSG", ui), ProgramExit);
  EXPECT_EQ(ui.consoleLines, (Events{"Searching for encoding.", "Cannot open file for encoding! Skipped."}));
  EXPECT_EQ(ReadFile(dir / "REPLY.MSG"), "WRF-BIN missing.txt\r\n");
  EXPECT_EQ(ListNames(dir.path()), "REPLY.MSG");
}

TEST(EncodeMarkedFiles, EveryByteValueComesBackThroughWrfdec) {
  TempDir dir;
  std::string every;
  // The counter is an int because an unsigned char would wrap from 255 to 0 and the loop would not
  // end.
  for (int b = 0; b < 256; ++b) every.push_back(static_cast<char>(b));
  // Decoding into a directory of its own keeps the result apart from the source Every.Bin, which
  // would otherwise satisfy the last check by itself.
  std::filesystem::create_directory(dir / "out");
  WriteFile(dir / "Every.Bin", every);
  WriteFile(dir / "REPLY.MSG", "Here it is:\r\nWRF-BIN Every.Bin\r\nBye.\r\n");
  FakeUi ui;
  EncodeMarkedFiles("REPLY.MSG", ui);
  auto result = wrf::testing::RunIn(dir / "out", "wrfdec", {"../REPLY.MSG"});
  EXPECT_EQ(result.Lines().back(), "256 bytes were written.") << result.output;
  EXPECT_EQ(ReadFile(dir / "out/Every.Bin"), every);
}

}  // namespace
}  // namespace wrf
