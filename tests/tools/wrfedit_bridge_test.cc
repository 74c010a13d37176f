// wrfedit's charset bridge with scripted editors: a code page 437 reply edited in UTF-8 and saved back byte for byte.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>

#include <filesystem>

#include "testing/program_runner.h"
#include "testing/temp_dir.h"

namespace wrf {
namespace {

using wrf::testing::ReadFile;
using wrf::testing::TempDir;
using wrf::testing::WriteFile;

std::string AllBytes() {
  std::string all;
  for (int c = 0; c < 256; ++c) all.push_back(static_cast<char>(c));
  return all;
}

// A directory with a configuration, one code page 437 tagline and an editor
// that refuses anything but UTF-8 (as an editor in a UTF-8 locale shows it),
// keeps a copy of what it was handed in "handed", then does `body` to "$1".
class BridgeScene {
 public:
  explicit BridgeScene(const std::string& config = "REPLYCHARSET CP437\n") {
    WriteFile(dir_ / "WRENFLD.CFG", "DEFAULTTAGFILE ONE.TAG\nDISABLECOUNTERS\n" + config);
    WriteFile(dir_ / "ONE.TAG", "Caf\x82 at noon.\r\n");
  }
  void Editor(const std::string& body) {
    testing::WriteScript(dir_ / "editor", "cp \"$1\" '" + (dir_ / "handed") +
                                              "'\n"
                                              "iconv -f UTF-8 -t UTF-8 \"$1\" > /dev/null 2>&1 || exit 3\n" +
                                              body);
  }
  testing::ProgramResult Edit(const std::string& reply, std::vector<std::string> switches = {},
                              const std::string& locale = "C.UTF-8") {
    WriteFile(dir_ / "reply.txt", reply);
    switches.push_back(dir_ / "reply.txt");
    return testing::Run(
        {"wrfedit",
         switches,
         {"EDITOR=" + (dir_ / "editor"), "VISUAL=", "WRFCFG=" + (dir_ / "WRENFLD.CFG"), "LC_ALL=" + locale},
         "",
         dir_.path()});
  }
  std::string Reply() const { return ReadFile(dir_ / "reply.txt"); }
  std::string Handed() const { return ReadFile(dir_ / "handed"); }
  std::string Path(const std::string& name) const { return dir_ / name; }

 private:
  TempDir dir_;
};

const std::string kTagged = "\n... Caf\x82 at noon.\n___ Wrenfold v1.58\n";

TEST(WrfeditBridge, ACodePage437ReplyIsEditedInUtf8AndSavedBack) {
  struct Case {
    const char* name;
    std::string config;
    std::vector<std::string> switches;
    std::string locale;
    std::string reply;
    std::string editor;
    std::string handed;  // what the editor got
    std::string after;   // the reply afterwards
    int exitCode;
  };
  const std::string accented = "The caf\x82 is shut.\n";
  const Case cases[] = {
      {"REPLYCHARSET CP437",
       "REPLYCHARSET CP437\n",
       {},
       "C.UTF-8",
       accented,
       "printf 'Na\\303\\257ve.\\n' >> \"$1\"",
       "The caf\xC3\xA9 is shut.\n",
       accented + "Na\x8Bve.\n" + kTagged,
       0},
      {"--charset=cp437 over AUTO",
       "",
       {"--charset=cp437"},
       "en_US.UTF-8",
       "Shut on Sunday.\n",
       "printf 'Fine.\\n' >> \"$1\"",
       "Shut on Sunday.\n",
       "Shut on Sunday.\nFine.\n" + kTagged,
       0},
      {"a failed editor keeps its change, in CP437",
       "REPLYCHARSET CP437\n",
       {},
       "C.UTF-8",
       accented,
       "printf 'Caf\\303\\251.\\n' >> \"$1\"; exit 4",
       "The caf\xC3\xA9 is shut.\n",
       accented + "Caf\x82.\n",
       4},
      {"no bridge in the C locale",
       "REPLYCHARSET CP437\n",
       {},
       "C",
       "Plain.\n",
       "printf 'More.\\n' >> \"$1\"",
       "Plain.\n",
       "Plain.\nMore.\n" + kTagged,
       0},
  };
  for (const Case& c : cases) {
    BridgeScene scene(c.config);
    scene.Editor(c.editor);
    const testing::ProgramResult result = scene.Edit(c.reply, c.switches, c.locale);
    EXPECT_EQ(result.exitCode, c.exitCode) << c.name << "\n" << result.output;
    EXPECT_EQ(scene.Handed(), c.handed) << c.name;
    EXPECT_EQ(scene.Reply(), c.after) << c.name;
  }
}

// Every code of the page goes to the editor and comes back as it was; an
// added em dash and emoji come back as their nearest, with one notice.
TEST(WrfeditBridge, AllCodesRoundTripAndNewCharactersComeNear) {
  BridgeScene scene("REPLYCHARSET CP437\n");
  // No taglines file: wrenfld adds nothing, so the reply shows the bridge alone.
  WriteFile(scene.Path("WRENFLD.CFG"), "DEFAULTTAGFILE @QUIT@\nREPLYCHARSET CP437\n");
  scene.Editor("printf 'a \\342\\200\\224 b \\360\\237\\231\\202\\n' >> \"$1\"");
  const testing::ProgramResult result = scene.Edit(AllBytes() + "\n");
  EXPECT_EQ(result.exitCode, 0) << result.output;
  EXPECT_EQ(scene.Reply(), AllBytes() + "\na - b ?\n");
  EXPECT_NE(result.output.find("wrfedit: 2 characters could not be written in CP437\n"), std::string::npos)
      << result.output;
}

// An editor that saved bytes that are no UTF-8 (one that fell back to Latin-1).
TEST(WrfeditBridge, AnInvalidUtf8SaveIsReadAsLatin1AndSaid) {
  BridgeScene scene;
  testing::WriteScript(scene.Path("editor"), "printf 'na\\357ve\\n' >> \"$1\"");
  const testing::ProgramResult result = scene.Edit("Hi.\n");
  EXPECT_EQ(result.exitCode, 0) << result.output;
  EXPECT_EQ(scene.Reply(), "Hi.\nna\x8Bve\n" + kTagged);
  EXPECT_NE(result.output.find("wrfedit: 1 byte was no UTF-8 and was read as Latin-1\n"), std::string::npos)
      << result.output;
}

// An unchanged edit leaves the reply byte for byte and its time as it was,
// which MultiMail looks at to tell an unedited reply.
TEST(WrfeditBridge, AnUnchangedEditLeavesTheReplyUntouched) {
  BridgeScene scene;
  scene.Editor("exit 0");
  const std::string reply = AllBytes() + "\r\n";
  WriteFile(scene.Path("reply.txt"), reply);
  struct timespec times[2] = {{1000000000, 0}, {1000000000, 0}};
  ASSERT_EQ(::utimensat(AT_FDCWD, scene.Path("reply.txt").c_str(), times, 0), 0);
  const testing::ProgramResult result = testing::Run(
      {"wrfedit",
       {scene.Path("reply.txt")},
       {"EDITOR=" + scene.Path("editor"), "VISUAL=", "WRFCFG=" + scene.Path("WRENFLD.CFG"), "LC_ALL=C.UTF-8"},
       "",
       scene.Path("")});
  EXPECT_EQ(result.exitCode, 0) << result.output;
  EXPECT_EQ(result.output, "");
  EXPECT_EQ(scene.Reply(), reply);
  struct stat st {};
  ASSERT_EQ(::stat(scene.Path("reply.txt").c_str(), &st), 0);
  EXPECT_EQ(st.st_mtim.tv_sec, 1000000000);
}

}  // namespace
}  // namespace wrf
