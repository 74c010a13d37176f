// MultiMail in a pseudo-terminal with wrfedit as its editor, on a QWK packet of our own: what its reply packet holds.
#include <gtest/gtest.h>

#include <filesystem>
#include <iostream>
#include <memory>

#include "testing/program_runner.h"
#include "testing/pty_harness.h"
#include "testing/qwk_packet.h"
#include "testing/temp_dir.h"

namespace wrf {
namespace {

using wrf::testing::FileExists;
using wrf::testing::Occurrences;
using wrf::testing::PtyHarness;
using wrf::testing::QwkMessage;
using wrf::testing::ReadFile;
using wrf::testing::TempDir;
using wrf::testing::WriteFile;
using wrf::testing::WriteScript;

constexpr const char* kMultiMail = "/usr/bin/mm";
// The one tagline of the taglines file, in code page 437 (82h is e acute), and the
// same tagline as the reply carries it in UTF-8.
constexpr const char* kTagline = "Caf\x82 au lait and jalape\xA4o toast.";
constexpr const char* kTaglineInUtf8 = "Caf\xC3\xA9 au lait and jalape\xC3\xB1o toast.";
// The message answered: its text plain ASCII, or with a letter of code page 437.
constexpr const char* kAsciiMessage = "Is the ferry running on Sunday?\nAsking for the whole crew.\n";
constexpr const char* kAccentedMessage = "Is the ferry running on Sunday?\nThe caf\x82 on the pier is shut.\n";
// The quote MultiMail starts a reply to kAccentedMessage with, in code page 437.
const std::string kQuote =
    "-=> ALEX MARINER wrote to ROBIN TESTER <=-\n\n AM> Is the ferry running on Sunday?\n"
    " AM> The caf\x82 on the pier is shut.\n";
// The same as the editor gets it in a UTF-8 locale.
const std::string kQuoteInUtf8 =
    "-=> ALEX MARINER wrote to ROBIN TESTER <=-\n\n AM> Is the ferry running on Sunday?\n"
    " AM> The caf\xC3\xA9 on the pier is shut.\n";

// The recipe of the README: MultiMail's console set is code page 437, and
// wrenfld writes a code page 437 reply whatever the locale says.
constexpr const char* kRecipeCharset = "CP437";
constexpr const char* kRecipeConfig = "REPLYCHARSET CP437\n";

// Runs an archiver; a failure fails the test.
void RunArchiver(const std::string& program, const std::vector<std::string>& arguments) {
  testing::ProgramRun run;
  run.program = program;
  run.arguments = arguments;
  const testing::ProgramResult result = testing::Run(run);
  EXPECT_EQ(result.exitCode, 0) << program << ": " << result.output;
}

// How MultiMail is set up and what the user's editor does. On its n-th call
// the editor appends edits[n - 1] (nothing past the end of the list), then
// ends with `editorStatus`.
struct SceneSetup {
  std::vector<std::string> edits;
  int editorStatus = 0;
  std::string message = kAccentedMessage;
  std::string charset = kRecipeCharset;       // MultiMail's Charset line; empty: none (its default)
  std::string wrenfldConfig = kRecipeConfig;  // more lines of WRENFLD.CFG
  // When set, the more lines of MMAIL.CFG, a configuration for MultiMail alone
  // that its editor line names through WRFCFG.
  std::string ownConfig = {};
  bool multiMailTaglines = false;  // MultiMail's own tagline window after the editor (UseTaglines)
};

// A home directory whose .mmailrc makes wrfedit the editor, a packet of one
// board with one area and one message to the user in its download
// directory, and a WRENFLD.CFG with one tagline. wrfedit and wrenfld come
// from PATH, as an installed pair would.
class MultiMailScene {
 public:
  explicit MultiMailScene(const SceneSetup& setup) {
    const std::string base = "DEFAULTTAGFILE ONE.TAG\nDISABLECOUNTERS\n";
    WriteFile(dir_ / "WRENFLD.CFG", base + setup.wrenfldConfig);
    std::string editor = "wrfedit";
    if (!setup.ownConfig.empty()) {
      WriteFile(dir_ / "MMAIL.CFG", base + setup.ownConfig);
      editor = "env WRFCFG=" + (dir_ / "MMAIL.CFG") + " wrfedit";
    }
    WriteFile(dir_ / "ONE.TAG", std::string(kTagline) + "\r\n");
    WriteEditor(setup);
    WritePacket(setup.message);
    std::string rc = "Version: 0.52\nmmHomeDir: " + (dir_ / "home/mmail") + "\neditor: " + editor + "\n";
    if (!setup.charset.empty()) rc += "Charset: " + setup.charset + "\n";
    rc += std::string("UseTaglines: ") + (setup.multiMailTaglines ? "Yes" : "No") + "\nAutoSaveReplies: Yes\n";
    WriteFile(dir_ / "home/.mmailrc", rc);
  }

  std::unique_ptr<PtyHarness> Start() {
    testing::PtyRun run;
    run.arguments = {dir_ / "home/mmail/down/HERON.QWK"};
    const std::string programs = std::filesystem::path(testing::BuiltProgram("wrfedit")).parent_path();
    // MMAIL, where set, would win over HOME.
    run.environment = {"HOME=" + (dir_ / "home"),          "MMAIL=" + (dir_ / "home"),
                       "EDITOR=" + (dir_ / "editor"),      "VISUAL=",
                       "WRFCFG=" + (dir_ / "WRENFLD.CFG"), "PATH=" + programs + ":/usr/bin:/bin"};
    return std::make_unique<PtyHarness>(kMultiMail, run);
  }

  int EditorCalls() const {
    return FileExists(dir_ / "calls") ? static_cast<int>(Occurrences(ReadFile(dir_ / "calls"), "\n")) : 0;
  }
  // The reply as MultiMail handed it to the editor on its n-th call.
  std::string Handed(int call) const { return ReadFile(dir_ / ("handed" + std::to_string(call))); }
  bool HasReplyPacket() const { return FileExists(dir_ / "home/mmail/up/heron.rep"); }
  std::string ReplyPacketBytes() const { return ReadFile(dir_ / "home/mmail/up/heron.rep"); }
  // The messages of the reply packet MultiMail wrote.
  std::vector<QwkMessage> Replies() const {
    std::filesystem::create_directories(dir_ / "replies");
    RunArchiver("/usr/bin/unzip", {"-joq", dir_ / "home/mmail/up/heron.rep", "-d", dir_ / "replies"});
    return testing::ReadQwkReplies(ReadFile(dir_ / "replies/HERON.MSG"));
  }

 private:
  // MultiMail takes a reply whose file kept its modification time, to the
  // second, for one left unedited; so the editor first waits until the file
  // system's clock (which a probe file's time shows; it may lag `date` by a
  // few milliseconds) has passed the second the file was written in, as a
  // person's editing does.
  void WriteEditor(const SceneSetup& setup) {
    std::string body =
        "calls='" + (dir_ / "calls") +
        "'\necho x >> \"$calls\"\nn=$(wc -l < \"$calls\")\n"
        "cp \"$1\" '" +
        dir_.path() +
        "/handed'$n\n"
        "written=$(stat -c %Y \"$1\")\n"
        "probe='" +
        (dir_ / "clock") +
        "'\n"
        "until touch \"$probe\" && [ \"$(stat -c %Y \"$probe\")\" -gt \"$written\" ]; do sleep 0.05; done\n"
        // A line added, as an editor adds it: after a line end.
        "add() { [ -n \"$(tail -c 1 \"$1\")\" ] && echo >> \"$1\"; printf '%s\\n' \"$2\" >> \"$1\"; }\n";
    for (std::size_t call = 0; call < setup.edits.size(); ++call)
      body += "[ $n -eq " + std::to_string(call + 1) + " ] && add \"$1\" '" + setup.edits[call] + "'\n";
    WriteScript(dir_ / "editor", body + "exit " + std::to_string(setup.editorStatus));
  }

  void WritePacket(const std::string& message) {
    std::filesystem::create_directories(dir_ / "packet");
    std::filesystem::create_directories(dir_ / "home/mmail/down");
    testing::QwkPacket packet{
        "HERON",        "Heron Point BBS",     "Sam Sysop",
        "ROBIN TESTER", {{1, "Harbour Talk"}}, {{1, 1, "ALEX MARINER", "ROBIN TESTER", "Ferry times", message}}};
    testing::WriteQwkPacketFiles(packet, dir_ / "packet");
    RunArchiver("/usr/bin/zip",
                {"-jq", dir_ / "home/mmail/down/HERON.QWK", dir_ / "packet/CONTROL.DAT", dir_ / "packet/MESSAGES.DAT"});
  }

  TempDir dir_;
};

// From the area list to the message in the board's area; false when MultiMail did not start here.
bool OpenTheMessage(PtyHarness& mm) {
  if (!mm.WaitForText("Harbour Talk", 10000)) {
    std::cerr << "MultiMail did not start here:\n" << mm.Screen();
    return false;
  }
  mm.SendKey(VTERM_KEY_DOWN);  // past REPLY and PERS
  mm.SendKey(VTERM_KEY_DOWN);
  mm.Send("\r");
  EXPECT_TRUE(mm.WaitForText("Unread in Harbour Talk")) << mm.Screen();
  mm.Send("\r");
  EXPECT_TRUE(mm.WaitForText("Is the ferry running on Sunday?")) << mm.Screen();
  return true;
}

// `key` ("r" to reply, "e" to edit a reply again) and the questions before the editor starts.
void StartEditing(PtyHarness& mm, const char* key) {
  mm.Send(key);
  ASSERT_TRUE(mm.WaitForText("Reply goes to area:")) << mm.Screen();
  mm.Send("\r");
  ASSERT_TRUE(mm.WaitForText("Subj: Re: Ferry times")) << mm.Screen();
  mm.Send("\r");
  ASSERT_TRUE(mm.WaitForText("Make letter private?")) << mm.Screen();
  mm.Send("\r");  // No
}

// Picks the tagline in the selector that wrfedit opened after the first edit.
void PickTheTagline(PtyHarness& mm) {
  ASSERT_TRUE(mm.WaitForText("Number of lines: 1 ")) << mm.Screen();
  mm.Settle();
  mm.Send("\r");
}

// Back in MultiMail's letter window after an edit, no question open.
bool BackInLetterWindow(const PtyHarness& mm) {
  return mm.Shows("F1 or ? - Help") && !mm.Shows("Number of lines") && !mm.Shows("Make letter private?");
}

// MultiMail started on the scene's packet, answering the message: the editor
// runs next. Null when MultiMail did not start here.
std::unique_ptr<PtyHarness> StartReplying(MultiMailScene& scene) {
  auto mm = scene.Start();
  if (!OpenTheMessage(*mm)) return nullptr;
  StartEditing(*mm, "r");
  return mm;
}

// Waits until MultiMail saved the reply packet and shows the letter window again.
bool AwaitTheSavedReply(const MultiMailScene& scene, PtyHarness& mm) {
  return mm.WaitFor([&] { return scene.HasReplyPacket() && BackInLetterWindow(mm); });
}

// Ctrl-X leaves MultiMail from any screen; the reply packet is saved already.
void Quit(PtyHarness& mm) {
  mm.Settle();
  mm.Send("\x18");
  ASSERT_TRUE(mm.WaitForExit()) << mm.Screen();
}

class WrfeditWithMultiMail : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!std::filesystem::exists(kMultiMail))
      GTEST_SKIP() << kMultiMail << " is not installed (scripts/setup installs it)";
    if (!std::filesystem::exists("/usr/bin/zip") || !std::filesystem::exists("/usr/bin/unzip"))
      GTEST_SKIP() << "zip and unzip are not installed (scripts/setup installs them)";
  }
};

// The recipe, end to end: a reply, its tagline, then the reply edited again
// from the REPLY area, which adds a line and no second tagline.
TEST_F(WrfeditWithMultiMail, ReplyPacketCarriesOneTaglineInCodePage437) {
  MultiMailScene scene({.edits = {"Yes, at ten, by the caf\xC3\xA9.", "P.S. Bring a coat."}});
  auto mm = StartReplying(scene);
  if (!mm) GTEST_SKIP() << "MultiMail did not start here";
  PickTheTagline(*mm);
  ASSERT_TRUE(AwaitTheSavedReply(scene, *mm)) << mm->Screen();
  const std::string firstPacket = scene.ReplyPacketBytes();

  mm->Send("q");
  ASSERT_TRUE(mm->WaitForText("Unread in Harbour Talk")) << mm->Screen();
  mm->Send("q");
  ASSERT_TRUE(mm->WaitForText("Active Areas")) << mm->Screen();
  mm->SendKey(VTERM_KEY_UP);  // to REPLY
  mm->SendKey(VTERM_KEY_UP);
  mm->Send("\r");
  ASSERT_TRUE(mm->WaitForText("All in Letters written by you")) << mm->Screen();
  mm->Send("\r");
  ASSERT_TRUE(mm->WaitForText("REPLY in: Harbour Talk")) << mm->Screen();
  StartEditing(*mm, "e");
  // MultiMail saves the packet again once wrfedit has ended.
  ASSERT_TRUE(mm->WaitFor([&] {
    return scene.EditorCalls() == 2 && scene.ReplyPacketBytes() != firstPacket && BackInLetterWindow(*mm);
  })) << mm->Screen();
  Quit(*mm);

  EXPECT_EQ(scene.Handed(1), kQuoteInUtf8) << "the editor gets the reply in UTF-8, the locale's set";
  const std::vector<QwkMessage> replies = scene.Replies();
  ASSERT_EQ(replies.size(), 1u);
  EXPECT_EQ(replies[0].conference, 1);
  EXPECT_EQ(replies[0].to, "ALEX MARINER");
  EXPECT_EQ(replies[0].subject, "Re: Ferry times");
  const std::string& text = replies[0].text;
  EXPECT_TRUE(text.starts_with(kQuote + "Yes, at ten, by the caf\x82.\n\n... " + kTagline + "\n___ Wrenfold v1.58\n"))
      << "what the editor typed, back in code page 437\n"
      << text;
  EXPECT_TRUE(text.ends_with("\nP.S. Bring a coat.\n")) << text;
  EXPECT_EQ(Occurrences(text, "\n... "), 1u) << text;
  // What the other tests look for in MultiMail's output to see that wrenfld did not run.
  EXPECT_NE(mm->output().find("Number of lines"), std::string::npos);
}

// Which bytes of the tagline land in the packet, by MultiMail's console set,
// wrenfld's REPLYCHARSET and the message answered. wrenfld runs in a UTF-8
// locale (LC_ALL=C.UTF-8), as on most terminals today.
struct CharsetCase {
  const char* name;
  const char* charset;        // MultiMail's Charset line; "" for its default, Latin-1
  const char* wrenfldConfig;  // "" or the REPLYCHARSET line
  const char* message;
  const char* handedCafe;     // how the editor's file spells the quoted "cafe"; null for an ASCII message
  std::string packetTagline;  // the tagline line as the reply packet holds it
};

class WrfeditWithMultiMailCharsets : public WrfeditWithMultiMail, public ::testing::WithParamInterface<CharsetCase> {};

TEST_P(WrfeditWithMultiMailCharsets, TaglineBytesInThePacket) {
  const CharsetCase& c = GetParam();
  MultiMailScene scene(
      {.edits = {"Yes, at ten."}, .message = c.message, .charset = c.charset, .wrenfldConfig = c.wrenfldConfig});
  auto mm = StartReplying(scene);
  if (!mm) GTEST_SKIP() << "MultiMail did not start here";
  PickTheTagline(*mm);
  ASSERT_TRUE(AwaitTheSavedReply(scene, *mm)) << mm->Screen();
  Quit(*mm);

  if (c.handedCafe) {
    EXPECT_NE(scene.Handed(1).find(c.handedCafe), std::string::npos) << scene.Handed(1);
  }
  const std::vector<QwkMessage> replies = scene.Replies();
  ASSERT_EQ(replies.size(), 1u);
  EXPECT_NE(replies[0].text.find("\n" + c.packetTagline + "\n___ Wrenfold v1.58\n"), std::string::npos)
      << replies[0].text;
  if (c.handedCafe) {
    EXPECT_NE(replies[0].text.find("caf\x82"), std::string::npos) << "the quote back in code page 437";
  }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, WrfeditWithMultiMailCharsets,
    ::testing::Values(
        // The recipe: code page 437 from end to end, whatever the message.
        CharsetCase{"Recipe", "CP437", kRecipeConfig, kAsciiMessage, nullptr, std::string("... ") + kTagline},
        // Without REPLYCHARSET an ASCII reply follows the UTF-8 locale, and
        // MultiMail puts the UTF-8 bytes into the packet as they are.
        CharsetCase{"NoReplyCharset", "CP437", "", kAsciiMessage, nullptr, std::string("... ") + kTaglineInUtf8},
        // A quoted code page 437 letter makes the reply code page 437 by itself.
        CharsetCase{"NoReplyCharsetCp437Quote", "CP437", "", kAccentedMessage, "caf\x82",
                    std::string("... ") + kTagline},
        // MultiMail's default console set: it hands over Latin-1, which
        // wrfedit, told by REPLYCHARSET that the reply is code page 437,
        // shows the editor as such (E9h is theta); and MultiMail takes the
        // tagline's code page 437 bytes for Latin-1 ones when it converts
        // the reply back: n tilde (A4h) is read as the currency sign and
        // written as "$"; 82h passes as it is.
        CharsetCase{"Latin1Console", "", kRecipeConfig, kAccentedMessage, "caf\xCE\x98",
                    "... Caf\x82 au lait and jalape$o toast."}),
    [](const ::testing::TestParamInfo<CharsetCase>& info) { return std::string(info.param.name); });

// MultiMail's editor line gives wrfedit a configuration of its own, with
// REPLYCHARSET, while WRFCFG (a stand-in for the configuration the other mail
// clients share) names one without.
TEST_F(WrfeditWithMultiMail, TheEditorLineCanNameAConfigurationOfItsOwn) {
  MultiMailScene scene(
      {.edits = {"Yes, at ten."}, .message = kAsciiMessage, .wrenfldConfig = "", .ownConfig = kRecipeConfig});
  auto mm = StartReplying(scene);
  if (!mm) GTEST_SKIP() << "MultiMail did not start here";
  PickTheTagline(*mm);
  ASSERT_TRUE(AwaitTheSavedReply(scene, *mm)) << mm->Screen();
  Quit(*mm);

  const std::vector<QwkMessage> replies = scene.Replies();
  ASSERT_EQ(replies.size(), 1u);
  EXPECT_NE(replies[0].text.find("\n... " + std::string(kTagline) + "\n"), std::string::npos) << replies[0].text;
}

// Without UseTaglines: No, MultiMail opens its own tagline window after the
// editor, and Enter there adds a second tagline.
TEST_F(WrfeditWithMultiMail, MultiMailsTaglineWindowAddsASecondTagline) {
  MultiMailScene scene({.edits = {"Yes, at ten."}, .multiMailTaglines = true});
  auto mm = StartReplying(scene);
  if (!mm) GTEST_SKIP() << "MultiMail did not start here";
  PickTheTagline(*mm);
  ASSERT_TRUE(mm->WaitForText("Enter: apply tagline")) << mm->Screen();
  mm->Send("\r");
  ASSERT_TRUE(AwaitTheSavedReply(scene, *mm)) << mm->Screen();
  Quit(*mm);

  const std::vector<QwkMessage> replies = scene.Replies();
  ASSERT_EQ(replies.size(), 1u);
  EXPECT_EQ(Occurrences(replies[0].text, "\n... "), 2u) << replies[0].text;
}

// An edit that changes nothing: wrfedit leaves the reply alone and MultiMail
// asks "Cancel this letter?"; Yes (its default) drops the reply, No keeps it as
// MultiMail wrote it, without a tagline.
struct UnchangedCase {
  const char* name;
  const char* answer;
  bool kept;
};

class WrfeditWithMultiMailUnchanged : public WrfeditWithMultiMail,
                                      public ::testing::WithParamInterface<UnchangedCase> {};

TEST_P(WrfeditWithMultiMailUnchanged, AnUnchangedEditAddsNoTagline) {
  MultiMailScene scene({});
  auto mm = StartReplying(scene);
  if (!mm) GTEST_SKIP() << "MultiMail did not start here";
  ASSERT_TRUE(mm->WaitForText("Cancel this letter?")) << mm->Screen();
  mm->Send(GetParam().answer);
  ASSERT_TRUE(mm->WaitFor([&] {
    return !mm->Shows("Cancel this letter?") && BackInLetterWindow(*mm) && scene.HasReplyPacket() == GetParam().kept;
  })) << mm->Screen();
  Quit(*mm);

  EXPECT_EQ(scene.EditorCalls(), 1);
  EXPECT_EQ(mm->output().find("Number of lines"), std::string::npos) << "wrenfld did not run";
  ASSERT_EQ(scene.HasReplyPacket(), GetParam().kept);
  if (!GetParam().kept) return;
  const std::vector<QwkMessage> replies = scene.Replies();
  ASSERT_EQ(replies.size(), 1u);
  EXPECT_TRUE(replies[0].text.starts_with(kQuote)) << replies[0].text;
  EXPECT_EQ(Occurrences(replies[0].text, "\n... "), 0u) << replies[0].text;
}

INSTANTIATE_TEST_SUITE_P(Answers, WrfeditWithMultiMailUnchanged,
                         ::testing::Values(UnchangedCase{"CancelIt", "\r", false}, UnchangedCase{"KeepIt", "n", true}),
                         [](const ::testing::TestParamInfo<UnchangedCase>& info) {
                           return std::string(info.param.name);
                         });

// An editor that changes the reply and then fails: MultiMail does not look at
// its status and keeps the reply as the editor left it, without asking;
// wrfedit added no tagline.
TEST_F(WrfeditWithMultiMail, AFailedEditKeepsTheReplyWithoutATagline) {
  MultiMailScene scene({.edits = {"Yes, at ten."}, .editorStatus = 1});
  auto mm = StartReplying(scene);
  if (!mm) GTEST_SKIP() << "MultiMail did not start here";
  ASSERT_TRUE(AwaitTheSavedReply(scene, *mm)) << mm->Screen();
  Quit(*mm);

  EXPECT_EQ(mm->output().find("Cancel this letter?"), std::string::npos);
  EXPECT_EQ(scene.EditorCalls(), 1);
  EXPECT_EQ(mm->output().find("Number of lines"), std::string::npos) << "wrenfld did not run";
  const std::vector<QwkMessage> replies = scene.Replies();
  ASSERT_EQ(replies.size(), 1u);
  EXPECT_TRUE(replies[0].text.starts_with(kQuote + "Yes, at ten.\n")) << replies[0].text;
  EXPECT_EQ(Occurrences(replies[0].text, "\n... "), 0u) << replies[0].text;
}

}  // namespace
}  // namespace wrf
