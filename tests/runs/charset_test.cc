// The built wrenfld on taglines files, replies and terminals of either character set.
#include <sys/stat.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>

#include "testing/program_runner.h"
#include "testing/pty_harness.h"
#include "testing/wrenfld_scene.h"

namespace wrf {
namespace {

using testing::ConsoleLines;
using testing::PtyHarness;
using testing::PtyRun;
using testing::TextLines;
using testing::WrenfldScene;

// "Ça va - naïve café" in each set.
const std::string kCafeCp437 =
    "\x80"
    "a va - na\x8Bve caf\x82";
const std::string kCafeUtf8 =
    "\xC3\x87"
    "a va - na\xC3\xAFve caf\xC3\xA9";
// Characters code page 437 lacks: an em dash, the euro sign, two CJK characters, an emoji.
const std::string kOutsideUtf8 =
    "Tea \xE2\x80\x94 \xE2\x82\xAC"
    "2, \xE6\x97\xA5\xE6\x9C\xAC \xF0\x9F\x98\x80";
const std::string kOutsideCp437 = "Tea - EUR2, ?? ?";

const std::string kUtf8Reply =
    "Gr\xC3\xBC\xC3\x9F"
    "e,\r\n";  // "Grüße," in UTF-8
const std::string kCp437Reply =
    "Gr\x81\xE1"
    "e,\r\n";  // the same in code page 437
const std::string kAsciiReply = "Hello,\r\n";
constexpr const char* kNotice = "1 character could not be written in CP437";

std::string Block(const std::string& tagline, const std::string& customLine = "___ Wrenfold v1.58") {
  return "\r\n... " + tagline + "\r\n" + customLine + "\r\n";
}

// One quiet run: the only tagline of T.TAG goes into REPLY.MSG.
TEST(WrenfldCharsets, TaglineReachesTheReplyInTheReplysSet) {
  struct Case {
    const char* name;
    std::string taglines;
    std::string configuration;  // after DEFAULTTAGFILE
    std::string reply;
    std::string locale;
    std::string replyAfter;
    int unwritable;  // the notice's count; 0 for none
  };
  const Case cases[] = {
      {"code page file into a UTF-8 reply", kCafeCp437, "", kUtf8Reply, "C", kUtf8Reply + Block(kCafeUtf8), 0},
      {"code page file into a code page reply", kCafeCp437, "", kCp437Reply, "C.UTF-8", kCp437Reply + Block(kCafeCp437),
       0},
      {"code page file, ASCII reply, UTF-8 locale", kCafeCp437, "", kAsciiReply, "en_GB.UTF-8",
       kAsciiReply + Block(kCafeUtf8), 0},
      {"code page file, ASCII reply, C locale", kCafeCp437, "", kAsciiReply, "C", kAsciiReply + Block(kCafeCp437), 0},
      {"UTF-8 file into a UTF-8 reply", kCafeUtf8, "", kUtf8Reply, "C", kUtf8Reply + Block(kCafeUtf8), 0},
      {"UTF-8 file into a code page reply", kCafeUtf8, "", kCp437Reply, "C", kCp437Reply + Block(kCafeCp437), 0},
      {"characters outside the code page into UTF-8", kOutsideUtf8, "", kUtf8Reply, "C",
       kUtf8Reply + Block(kOutsideUtf8), 0},
      {"characters outside the code page into the code page", kOutsideUtf8, "", kCp437Reply, "C",
       kCp437Reply + Block(kOutsideCp437), 5},
      {"invalid UTF-8 is code page 437", "\xC3\xA9 and \x82", "", kUtf8Reply, "C",
       kUtf8Reply + Block("\xE2\x94\x9C\xE2\x8C\x90 and \xC3\xA9"), 0},
      {"byte-order mark", "\xEF\xBB\xBF" + kCafeUtf8, "", kCp437Reply, "C", kCp437Reply + Block(kCafeCp437), 0},
      {"CHARSET CP437 takes UTF-8 bytes as they stand", "caf\xC3\xA9", "CHARSET CP437\r\n", kUtf8Reply, "C",
       kUtf8Reply + Block("caf\xE2\x94\x9C\xE2\x8C\x90"), 0},
      {"REPLYCHARSET UTF-8 on an ASCII reply in the C locale", kCafeCp437, "REPLYCHARSET UTF-8\r\n", kAsciiReply, "C",
       kAsciiReply + Block(kCafeUtf8), 0},
      {"REPLYCHARSET CP437 wins over the locale", kCafeUtf8, "REPLYCHARSET cp437\r\n", kAsciiReply, "C.UTF-8",
       kAsciiReply + Block(kCafeCp437), 0},
      {"custom line of a UTF-8 configuration", "Quip", "CUSTOMLINE  \xE2\x80\x94 caf\xC3\xA9\r\n", kCp437Reply, "C",
       kCp437Reply + Block("Quip", "___ Wrenfold v1.58 - caf\x82"), 1},
  };
  for (const Case& c : cases) {
    WrenfldScene scene;
    scene.SetLocale(c.locale);
    scene.Put("WRENFLD.CFG", "DEFAULTTAGFILE T.TAG\r\n" + c.configuration);
    scene.Put("T.TAG", c.taglines + "\r\n");
    scene.Put("REPLY.MSG", c.reply);
    auto result = scene.Run({"REPLY.MSG", "/Q"});
    EXPECT_EQ(result.exitCode, 0) << c.name;
    EXPECT_EQ(scene.Get("REPLY.MSG"), c.replyAfter) << c.name;
    TextLines console = ConsoleLines(result);
    std::string notice =
        "wrenfld: " + (c.unwritable == 1 ? std::string(kNotice)
                                         : std::to_string(c.unwritable) + " characters could not be written in CP437");
    EXPECT_EQ(std::count(console.begin(), console.end(), notice), c.unwritable > 0 ? 1 : 0) << c.name;
    EXPECT_EQ(scene.Get("T.TAG"), c.taglines + "\r\n") << c.name << ": a quiet run leaves the file alone";
  }
}

TEST(WrenfldCharsets, SignatureAndQuoteHeaderOfEitherSet) {
  WrenfldScene scene;
  scene.Put("WRENFLD.CFG", "DEFAULTTAGFILE T.TAG\r\nSIGNFILE SIG.TXT\r\nQUOTEFILE QUOTE.HDR\r\n");
  scene.Put("T.TAG", "Quip\r\n");
  scene.Put("SIG.TXT", "-- \r\nJos\xC3\xA9 \xE2\x80\x94 @FROM@\r\n");  // UTF-8
  scene.Put("QUOTE.HDR",
            "@FROM@ \x82"
            "crit:\r\n");  // code page 437
  // A UTF-8 reply whose marker names a sender with a letter outside code page 437.
  scene.Put("REPLY.MSG",
            "WRF-QUOTE Zo\xC3\xAB \xC5\x81\x61ska~Me\r\nGr\xC3\xBC\xC3\x9F"
            "e\r\n");
  auto result = scene.Run({"REPLY.MSG", "/Q"});
  EXPECT_EQ(result.exitCode, 0);
  EXPECT_EQ(scene.Get("REPLY.MSG"),
            "Zo\xC3\xAB \xC5\x81\x61ska \xC3\xA9"
            "crit:\r\n"
            "Gr\xC3\xBC\xC3\x9F"
            "e\r\n"
            "-- \r\nJos\xC3\xA9 \xE2\x80\x94 Zo\xC3\xAB \xC5\x81\x61ska\r\n" +
                Block("Quip"));
}

// A second run finds the block the first one wrote, whatever set its custom line was written in.
TEST(WrenfldCharsets, ABlockWithACustomLineBeyondAsciiIsFoundAgain) {
  for (const std::string& reply : {kUtf8Reply, kCp437Reply}) {
    WrenfldScene scene;
    scene.Put("WRENFLD.CFG", "DEFAULTTAGFILE T.TAG\r\nCUSTOMLINE  caf\xC3\xA9\r\n");
    scene.Put("T.TAG", "Quip\r\n");
    scene.Put("REPLY.MSG", reply);
    ASSERT_EQ(scene.Run({"REPLY.MSG", "/Q"}).exitCode, 0);
    const std::string once = scene.Get("REPLY.MSG");
    ASSERT_NE(once, reply);
    scene.Run({"REPLY.MSG", "/Q"});
    EXPECT_EQ(scene.Get("REPLY.MSG"), once) << reply;
  }
}

TEST(WrenfldCharsets, CountersKeepOneRecordPerTaglineOfEitherSet) {
  // The same tagline once from a code page file and once from a UTF-8 file, then one outside the code page twice.
  struct Run {
    std::string taglines;
  };
  const Run runs[] = {{kCafeCp437}, {kCafeUtf8}, {kOutsideUtf8}, {kOutsideUtf8}};
  WrenfldScene scene;
  scene.Put("WRENFLD.CFG", "DEFAULTTAGFILE T.TAG\r\n");
  for (const Run& run : runs) {
    scene.Put("T.TAG", run.taglines + "\r\n");
    scene.Put("REPLY.MSG", kAsciiReply);
    ASSERT_EQ(scene.Run({"REPLY.MSG", "/Q"}).exitCode, 0);
  }
  std::string counters = scene.Get(WrenfldScene::kCountersFile);
  ASSERT_EQ(counters.size(), 2u * 258u);
  auto record = [&](int n) {
    std::string_view r(counters.data() + static_cast<std::ptrdiff_t>(n) * 258, 258);
    return std::pair{std::string(r.substr(1, static_cast<unsigned char>(r[0]))),
                     static_cast<unsigned char>(r[256]) + 256 * static_cast<unsigned char>(r[257])};
  };
  EXPECT_EQ(record(0), (std::pair{kCafeCp437, 2}));
  EXPECT_EQ(record(1), (std::pair{kOutsideUtf8, 2}));
}

// The sequences a terminal sends for these keys.
constexpr const char* kEsc = "\x1b";
constexpr const char* kF2 = "\x1bOQ";
constexpr const char* kF10 = "\x1b[21~";
constexpr const char* kAltT = "\x1bt";

ino_t InodeOf(const std::string& path) {
  struct stat status {};
  return ::stat(path.c_str(), &status) == 0 ? status.st_ino : 0;
}

class WrenfldCharsetTerminal : public ::testing::Test {
 protected:
  WrenfldCharsetTerminal() {
    scene.Put("WRENFLD.CFG", "DEFAULTTAGFILE TAGS.TAG\r\n");
    scene.Put("REPLY.MSG", kAsciiReply);
  }
  // wrenfld on a UTF-8 terminal, waiting for the selector's list of `count` lines.
  std::unique_ptr<PtyHarness> StartSelector(int count) {
    PtyRun run;
    run.arguments = {"REPLY.MSG"};
    run.environment = scene.Environment();
    auto terminal = std::make_unique<PtyHarness>(testing::BuiltProgram("wrenfld"), run);
    EXPECT_TRUE(terminal->WaitForText("Number of lines: " + std::to_string(count) + " ")) << terminal->Screen();
    terminal->Settle();
    return terminal;
  }
  WrenfldScene scene;
};

// A stand-in pair takes two cells: a narrow character is followed by a blank,
// a double-width one fills both.
TEST_F(WrenfldCharsetTerminal, EveryCharacterShowsAsItselfAndF2KeepsTheFile) {
  struct Case {
    const char* name;
    std::string taglines;
    std::string shown;  // UTF-8, as the terminal shows the list line
  };
  const Case cases[] = {
      {"code page file", kCafeCp437 + "\r\n", kCafeUtf8},
      {"UTF-8 file", kCafeUtf8 + "\r\n", kCafeUtf8},
      {"UTF-8 file with a byte-order mark", "\xEF\xBB\xBF" + kCafeUtf8 + "\r\n", kCafeUtf8},
      {"characters outside the code page", kOutsideUtf8 + "\r\n",
       "Tea \xE2\x80\x94  \xE2\x82\xAC 2, \xE6\x97\xA5\xE6\x9C\xAC \xF0\x9F\x98\x80"},
      {"invalid UTF-8 shows its code page glyphs", "\xC3\xA9 and \x82\r\n", "\xE2\x94\x9C\xE2\x8C\x90 and \xC3\xA9"},
  };
  for (const Case& c : cases) {
    scene.Put("TAGS.TAG", c.taglines);
    scene.Put("REPLY.MSG", kAsciiReply);
    auto terminal = StartSelector(1);
    EXPECT_NE(terminal->Row(4).find(c.shown), std::string::npos) << c.name << "\n" << terminal->Screen();
    // F2 writes the file back (a replacement: a new file in its place), byte for byte the same.
    const ino_t before = InodeOf(scene.Path("TAGS.TAG"));
    terminal->Send(kF2);
    EXPECT_TRUE(terminal->WaitFor([&] { return InodeOf(scene.Path("TAGS.TAG")) != before; })) << c.name;
    EXPECT_EQ(scene.Get("TAGS.TAG"), c.taglines) << c.name;
    terminal->Send(kEsc);
    ASSERT_TRUE(terminal->WaitForExit()) << c.name;
  }
}

TEST_F(WrenfldCharsetTerminal, SortAndF2KeepCharactersOutsideTheCodePage) {
  const std::string zebra = "Zebra \xE2\x80\x94 stripes";
  scene.Put("TAGS.TAG", zebra + "\r\n" + kOutsideUtf8 + "\r\n");
  auto terminal = StartSelector(2);
  terminal->Send(kAltT);
  ASSERT_TRUE(terminal->WaitFor([&] { return terminal->Row(4).find("Tea \xE2\x80\x94") != std::string::npos; }))
      << terminal->Screen();
  terminal->Send(kF2);
  EXPECT_TRUE(terminal->WaitFor([&] { return scene.Get("TAGS.TAG") == kOutsideUtf8 + "\r\n" + zebra + "\r\n"; }))
      << scene.Get("TAGS.TAG");
  // Enter writes the highlighted (first) tagline into the reply, whose ASCII text follows the UTF-8 locale.
  terminal->Send("\r");
  ASSERT_TRUE(terminal->WaitForExit());
  EXPECT_EQ(scene.Get("REPLY.MSG"), kAsciiReply + Block(kOutsideUtf8));
}

TEST_F(WrenfldCharsetTerminal, TypedCharactersOutsideTheCodePageAreKept) {
  struct Case {
    const char* name;
    std::string taglines;
    std::string fileAfter;  // the typed line as the file holds it
  };
  const std::string typed = "Tea \xE2\x80\x94 \xE6\x97\xA5";
  const Case cases[] = {
      {"into a UTF-8 file", kCafeUtf8 + "\r\n", kCafeUtf8 + "\r\n" + typed + "\r\n"},
      {"into a code page file, said once", kCafeCp437 + "\r\n", kCafeCp437 + "\r\nTea - ?\r\n"},
  };
  for (const Case& c : cases) {
    scene.Put("TAGS.TAG", c.taglines);
    scene.Put("REPLY.MSG", kAsciiReply);
    auto terminal = StartSelector(1);
    terminal->Send(kF10);
    ASSERT_TRUE(terminal->WaitForText("Enter tag:")) << c.name << "\n" << terminal->Screen();
    terminal->Send(typed);
    ASSERT_TRUE(terminal->WaitForText("Tea \xE2\x80\x94  \xE6\x97\xA5")) << c.name << "\n" << terminal->Screen();
    terminal->Send(kF10);
    if (c.taglines.starts_with(kCafeCp437)) {
      ASSERT_TRUE(terminal->WaitForText("2 characters could not be written in CP437")) << c.name << "\n"
                                                                                       << terminal->Screen();
      // A notice, which is no error: the notices' window and title.
      EXPECT_TRUE(terminal->Shows("NOTIFY")) << c.name << "\n" << terminal->Screen();
      EXPECT_FALSE(terminal->Shows("ERROR")) << c.name << "\n" << terminal->Screen();
      terminal->Send("\r");
    }
    ASSERT_TRUE(terminal->WaitForExit()) << c.name << "\n" << terminal->Screen();
    EXPECT_EQ(scene.Get("TAGS.TAG"), c.fileAfter) << c.name;
    // The new tagline goes into the reply as typed: UTF-8 follows the terminal's locale.
    EXPECT_EQ(scene.Get("REPLY.MSG"), kAsciiReply + Block(typed)) << c.name;
  }
}

}  // namespace
}  // namespace wrf
