// NeoMutt, Mutt and slrn in a pseudo-terminal with wrfedit as their editor: what is sent carries one tagline, LF ends.
#include <gtest/gtest.h>

#include <filesystem>
#include <iostream>
#include <memory>

#include "testing/program_runner.h"
#include "testing/pty_harness.h"
#include "testing/temp_dir.h"

namespace wrf {
namespace {

using wrf::testing::FileExists;
using wrf::testing::Occurrences;
using wrf::testing::PtyHarness;
using wrf::testing::ReadFile;
using wrf::testing::TempDir;
using wrf::testing::WriteFile;
using wrf::testing::WriteScript;

// A home directory with a muttrc whose editor is wrfedit and whose sendmail
// writes the mail to sent.txt; the user's editor adds a line on its first
// call and changes nothing on later ones. NeoMutt and Mutt read the same file.
class MuttScene {
 public:
  // `client` is the program; `editorEnd` ends the editor script: its exit status.
  // With `firstEditChanges` false the editor never changes the reply; `added`
  // is what its first call adds (printf's format).
  explicit MuttScene(std::string client, const std::string& editorEnd = "exit 0", bool firstEditChanges = true,
                     const std::string& added = "See you on Friday.\\n")
      : client_(std::move(client)) {
    WriteFile(dir_ / "WRENFLD.CFG", "DEFAULTTAGFILE ONE.TAG\nDISABLECOUNTERS\n");
    WriteFile(dir_ / "ONE.TAG", "The only quip in the box.\r\n");
    WriteFile(dir_ / "inbox", "");
    WriteScript(dir_ / "sendmail", "cat > '" + (dir_ / "sent.txt") + "'");
    WriteScript(dir_ / "editor", "calls='" + (dir_ / "calls") +
                                     "'\n"
                                     "echo x >> \"$calls\"\n"
                                     "[ \"$(wc -l < \"$calls\")\" -eq " +
                                     (firstEditChanges ? "1" : "0") + " ] && printf '" + added + "' >> \"$1\"\n" +
                                     editorEnd);
    WriteFile(dir_ / "muttrc", "set editor=\"" + testing::BuiltProgram("wrfedit") +
                                   "\"\n"
                                   "set sendmail=\"" +
                                   (dir_ / "sendmail") +
                                   "\"\n"
                                   "set from=\"robin@example.org\"\nset use_from=yes\n"
                                   "set abort_unmodified=yes\nset record=\"\"\nset postpone=no\n"
                                   "set spoolfile=\"" +
                                   (dir_ / "inbox") + "\"\nset folder=\"" + dir_.path() +
                                   "\"\n"
                                   "set edit_headers=no\nset charset=\"utf-8\"\nset tmpdir=\"" +
                                   dir_.path() + "\"\n");
  }

  // Starts the client and answers its recipient and subject prompts, which come
  // filled in from the command line; null when the client cannot start here
  // (or, a failure, when it started but went astray).
  std::unique_ptr<PtyHarness> StartComposing() {
    auto mutt = Start();
    if (!mutt->WaitForText("To: alex@example.org", 10000)) {
      std::cerr << client_ << " did not start here:\n" << mutt->Screen();
      return nullptr;
    }
    mutt->Send("\r");
    if (!mutt->WaitForText("Subject: Lunch")) {
      ADD_FAILURE() << "no subject prompt:\n" << mutt->Screen();
      return nullptr;
    }
    mutt->Send("\r");
    return mutt;
  }

  std::unique_ptr<PtyHarness> Start() {
    testing::PtyRun run;
    run.arguments = {"-n", "-F", dir_ / "muttrc", "-s", "Lunch", "alex@example.org"};
    run.environment = {"HOME=" + dir_.path(), "EDITOR=" + (dir_ / "editor"),
                       "VISUAL=", "WRFCFG=" + (dir_ / "WRENFLD.CFG"), "MAILCAPS=/dev/null"};
    return std::make_unique<PtyHarness>(client_, run);
  }
  int EditorCalls() const {
    return FileExists(dir_ / "calls") ? static_cast<int>(Occurrences(ReadFile(dir_ / "calls"), "\n")) : 0;
  }
  std::string Sent() const { return FileExists(dir_ / "sent.txt") ? ReadFile(dir_ / "sent.txt") : std::string(); }

 private:
  std::string client_;
  TempDir dir_;
};

// The client's path; a test is skipped when the client is not installed.
class WrfeditWithMutt : public ::testing::TestWithParam<const char*> {
 protected:
  void SetUp() override {
    if (!std::filesystem::exists(GetParam()))
      GTEST_SKIP() << GetParam() << " is not installed (scripts/setup installs it)";
  }
};

TEST_P(WrfeditWithMutt, SentMailCarriesOneTaglineWithLfEnds) {
  MuttScene scene(GetParam());
  auto mutt = scene.StartComposing();
  if (!mutt) GTEST_SKIP() << GetParam() << " did not start here";

  // The editor adds a line; wrfedit then opens the selector on the terminal.
  ASSERT_TRUE(mutt->WaitForText("The only quip in the box.")) << mutt->Screen();
  ASSERT_TRUE(mutt->WaitForText("Number of lines: 1 ")) << mutt->Screen();
  mutt->Settle();
  mutt->Send("\r");
  ASSERT_TRUE(mutt->WaitForText("y:Send")) << mutt->Screen();
  EXPECT_EQ(scene.EditorCalls(), 1);

  // Edited again from the compose menu without a change: nothing is added.
  mutt->Send("e");
  ASSERT_TRUE(mutt->WaitFor([&] { return scene.EditorCalls() == 2 && mutt->Shows("y:Send"); })) << mutt->Screen();
  mutt->Settle();
  mutt->Send("y");
  ASSERT_TRUE(mutt->WaitFor([&] { return !scene.Sent().empty() && mutt->Shows("Mail sent"); })) << mutt->Screen();

  const std::string sent = scene.Sent();
  const std::string body = sent.substr(sent.find("\n\n") + 2);
  EXPECT_EQ(body, "See you on Friday.\n\n... The only quip in the box.\n___ Wrenfold v1.58\n") << sent;
  EXPECT_EQ(sent.find('\r'), std::string::npos) << "LF line ends, as the mail client wrote the reply";
  EXPECT_EQ(Occurrences(sent, "\n... "), 1u);
}

// A reply whose last line has no line end gets this system's: the mail goes out without a CR.
TEST_P(WrfeditWithMutt, AReplyWithoutAFinalNewlineGoesOutWithoutCr) {
  MuttScene scene(GetParam(), "exit 0", true, "Short note, no newline.");
  auto mutt = scene.StartComposing();
  if (!mutt) GTEST_SKIP() << GetParam() << " did not start here";
  ASSERT_TRUE(mutt->WaitForText("Number of lines: 1 ")) << mutt->Screen();
  mutt->Settle();
  mutt->Send("\r");
  ASSERT_TRUE(mutt->WaitForText("y:Send")) << mutt->Screen();
  mutt->Send("y");
  ASSERT_TRUE(mutt->WaitFor([&] { return !scene.Sent().empty() && mutt->Shows("Mail sent"); })) << mutt->Screen();
  const std::string sent = scene.Sent();
  EXPECT_EQ(sent.substr(sent.find("\n\n") + 2),
            "Short note, no newline.\n\n... The only quip in the box.\n___ Wrenfold v1.58\n")
      << sent;
  EXPECT_EQ(sent.find('\r'), std::string::npos) << sent;
}

// A failing editor command does not cost the reply: the client goes on to the
// compose menu with the reply as the editor left it; wrfedit added nothing.
TEST_P(WrfeditWithMutt, AFailedEditKeepsTheReplyWithoutATagline) {
  MuttScene scene(GetParam(), "exit 1");
  auto mutt = scene.StartComposing();
  if (!mutt) GTEST_SKIP() << GetParam() << " did not start here";
  ASSERT_TRUE(mutt->WaitForText("y:Send")) << mutt->Screen();
  EXPECT_EQ(scene.EditorCalls(), 1);
  mutt->Settle();
  mutt->Send("y");
  ASSERT_TRUE(mutt->WaitFor([&] { return !scene.Sent().empty() && mutt->Shows("Mail sent"); })) << mutt->Screen();
  const std::string sent = scene.Sent();
  EXPECT_EQ(sent.substr(sent.find("\n\n") + 2), "See you on Friday.\n") << sent;
}

// Quitting the editor without a change leaves the file untouched, so the
// client's abort_unmodified still drops the reply ("Aborted unmodified
// message"): nothing is sent.
TEST_P(WrfeditWithMutt, AnUnchangedFirstEditIsStillDropped) {
  MuttScene scene(GetParam(), "exit 0", /*firstEditChanges=*/false);
  auto mutt = scene.StartComposing();
  if (!mutt) GTEST_SKIP() << GetParam() << " did not start here";
  // Started to send one mail, the client ends once the reply is dropped.
  ASSERT_TRUE(mutt->WaitForExit()) << mutt->Screen();
  EXPECT_EQ(scene.EditorCalls(), 1);
  EXPECT_EQ(scene.Sent(), "");
}

// slrn on a news spool of one group, posting through an inews stub that
// writes the article to posted.txt. slrn doubles a leading "." as NNTP wants
// it (the tagline line begins with "..."); the stub takes it off again, as a
// news server does.
class SlrnScene {
 public:
  // `editorEnd` ends the editor script: its exit status.
  explicit SlrnScene(const std::string& editorEnd = "exit 0") {
    WriteFile(dir_ / "WRENFLD.CFG", "DEFAULTTAGFILE ONE.TAG\nDISABLECOUNTERS\n");
    WriteFile(dir_ / "ONE.TAG", "The only quip in the box.\r\n");
    std::filesystem::create_directories(dir_ / "news/spool/local/test");
    WriteFile(dir_ / "news/active", "local.test 0000000001 0000000001 y\n");
    WriteFile(dir_ / "newsrc", "local.test: \n");
    WriteScript(dir_ / "inews", "sed -e 's/^[.][.]/./' > '" + (dir_ / "posted.txt") + "'");
    WriteScript(dir_ / "editor", "printf 'Works for me.\\n' >> \"$1\"\n" + editorEnd);
    WriteFile(dir_ / "slrnrc",
              "set server_object \"spool\"\nset post_object \"inews\"\n"
              "set inews_program \"" +
                  (dir_ / "inews") +
                  "\"\n"
                  "set spool_inn_root \"" +
                  (dir_ / "news") +
                  "\"\n"
                  "set spool_root \"" +
                  (dir_ / "news/spool") +
                  "\"\n"
                  "set spool_nov_root \"" +
                  (dir_ / "news/spool") +
                  "\"\n"
                  "set spool_active_file \"active\"\n"
                  "set editor_command \"" +
                  testing::BuiltProgram("wrfedit") +
                  "\"\n"
                  "set hostname \"example.org\"\nset username \"robin\"\n"
                  "set realname \"Robin Tester\"\nset confirm_actions 0\n");
  }
  std::unique_ptr<PtyHarness> Start() {
    testing::PtyRun run;
    run.arguments = {"-i", dir_ / "slrnrc", "-f", dir_ / "newsrc", "--spool"};
    run.environment = {"HOME=" + dir_.path(), "EDITOR=" + (dir_ / "editor"),
                       "VISUAL=", "WRFCFG=" + (dir_ / "WRENFLD.CFG")};
    return std::make_unique<PtyHarness>("/usr/bin/slrn", run);
  }
  std::string Posted() const { return FileExists(dir_ / "posted.txt") ? ReadFile(dir_ / "posted.txt") : std::string(); }

 private:
  TempDir dir_;
};

// Starts slrn and asks to post to the group; null when slrn cannot start here.
std::unique_ptr<PtyHarness> StartPosting(SlrnScene& scene) {
  auto slrn = scene.Start();
  if (!slrn->WaitForText("p:Post", 10000)) {
    std::cerr << "slrn did not start here:\n" << slrn->Screen();
    return nullptr;
  }
  slrn->Send("p");
  EXPECT_TRUE(slrn->WaitForText("Newsgroup")) << slrn->Screen();
  slrn->Send("local.test\r");
  EXPECT_TRUE(slrn->WaitForText("Subject")) << slrn->Screen();
  slrn->Send("Hello\r");
  return slrn;
}

TEST(WrfeditWithSlrn, PostedArticleCarriesOneTaglineWithLfEnds) {
  if (!std::filesystem::exists("/usr/bin/slrn")) GTEST_SKIP() << "slrn is not installed (scripts/setup installs it)";
  SlrnScene scene;
  auto slrn = StartPosting(scene);
  if (!slrn) GTEST_SKIP() << "slrn did not start here";
  ASSERT_TRUE(slrn->WaitForText("Number of lines: 1 ")) << slrn->Screen();
  slrn->Settle();
  slrn->Send("\r");
  ASSERT_TRUE(slrn->WaitForText("Post the message?")) << slrn->Screen();
  slrn->Send("y");
  ASSERT_TRUE(slrn->WaitFor([&] { return scene.Posted().find("___ Wrenfold v1.58\n") != std::string::npos; }))
      << slrn->Screen();
  const std::string posted = scene.Posted();
  EXPECT_NE(posted.find("\nWorks for me.\n\n... The only quip in the box.\n___ Wrenfold v1.58\n"), std::string::npos)
      << posted;
  EXPECT_EQ(posted.find('\r'), std::string::npos);
  EXPECT_EQ(Occurrences(posted, "\n... "), 1u);
}

// A failed edit: slrn says so and still offers to post the article as the editor left it.
TEST(WrfeditWithSlrn, AFailedEditIsStillOfferedForPosting) {
  if (!std::filesystem::exists("/usr/bin/slrn")) GTEST_SKIP() << "slrn is not installed (scripts/setup installs it)";
  SlrnScene scene("exit 1");
  auto slrn = StartPosting(scene);
  if (!slrn) GTEST_SKIP() << "slrn did not start here";
  ASSERT_TRUE(slrn->WaitForText("Post the message?")) << slrn->Screen();
  EXPECT_NE(slrn->output().find("The editor returned a non-zero status."), std::string::npos);
  slrn->Send("y");
  ASSERT_TRUE(slrn->WaitFor([&] { return scene.Posted().find("Works for me.") != std::string::npos; }))
      << slrn->Screen();
  EXPECT_EQ(Occurrences(scene.Posted(), "\n... "), 0u);
}

INSTANTIATE_TEST_SUITE_P(Clients, WrfeditWithMutt, ::testing::Values("/usr/bin/neomutt", "/usr/bin/mutt"),
                         [](const ::testing::TestParamInfo<const char*>& info) {
                           return std::string(info.param).substr(9);  // the name after /usr/bin/
                         });

}  // namespace
}  // namespace wrf
