// wrenfld in a real mail client: NeoMutt runs it as part of its editor command on a UTF-8 reply.
#include <unistd.h>

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "testing/program_runner.h"
#include "testing/pty_harness.h"
#include "testing/temp_dir.h"
#include "testing/wrenfld_scene.h"

namespace wrf {
namespace {

using testing::PtyHarness;
using testing::PtyRun;
using testing::WrenfldScene;

constexpr const char* kNeoMutt = "/usr/bin/neomutt";

// A letter to answer, in UTF-8 as mail is written today.
constexpr const char* kMailbox =
    "From ana@example.org Mon Mar  7 09:15:00 2022\n"
    "From: Ana Silva <ana@example.org>\n"
    "To: Robin <robin@example.org>\n"
    "Subject: Lunch\n"
    "Date: Mon, 07 Mar 2022 09:15:00 +0000\n"
    "Message-ID: <lunch@example.org>\n"
    "MIME-Version: 1.0\n"
    "Content-Type: text/plain; charset=utf-8\n"
    "Content-Transfer-Encoding: 8bit\n"
    "\n"
    "Shall we meet at the caf\xC3\xA9 on Friday?\n"
    "\n";

// A client set up for the test alone: no system or user files, no prompts,
// the reply edited by a command that ends with wrenfld, and a sendmail that
// keeps the message in SENT.
std::string ClientSettings(const WrenfldScene& scene) {
  const std::string wrenfld = testing::BuiltProgram("wrenfld");
  return "set folder=\"" + scene.Path("") +
         "\"\n"
         "set spoolfile=\"" +
         scene.Path("INBOX") +
         "\"\n"
         "set mbox_type=mbox\n"
         "set tmpdir=\"" +
         scene.Path("tmp") +
         "\"\n"
         "set header_cache=\"\" message_cachedir=\"\"\n"
         "set charset=utf-8 send_charset=utf-8\n"
         "set from=\"robin@example.org\" realname=\"Robin\" hostname=example.org use_from=yes\n"
         "set include=yes fast_reply=yes autoedit=no edit_headers=no\n"
         "set abort_unmodified=no copy=no record=\"\" postpone=no\n"
         "set signature=\"\" sig_dashes=no crypt_autosign=no crypt_opportunistic_encrypt=no\n"
         "set wait_key=no quit=yes beep=no sleep_time=0 help=no confirmappend=no move=no mark_old=no\n"
         "set editor=\"touch %s; " +
         wrenfld +
         " %s /Q\"\n"
         "set sendmail=\"" +
         scene.Path("sendmail") + "\"\n";
}

TEST(WrenfldInNeoMutt, TheSentMailCarriesTheCodePageTaglineInUtf8) {
  if (::access(kNeoMutt, X_OK) != 0) GTEST_SKIP() << "neomutt is not installed (scripts/setup installs it)";
  WrenfldScene scene;
  scene.MakeDirectory("tmp");
  scene.Put("WRENFLD.CFG", "DEFAULTTAGFILE TAGS.TAG\r\n");
  scene.Put("TAGS.TAG",
            "\x80"
            "a va - na\x8Bve caf\x82\r\n");  // "Ça va - naïve café" in code page 437
  scene.Put("INBOX", kMailbox);
  testing::WriteScript(scene.Path("sendmail"), "cat > \"" + scene.Path("SENT") + "\"");
  scene.Put("muttrc", ClientSettings(scene));

  PtyRun run;
  run.arguments = {"-n", "-F", scene.Path("muttrc")};
  run.environment = scene.Environment();
  run.environment.push_back("HOME=" + scene.Path(""));
  run.environment.push_back("LC_ALL=C.UTF-8");
  auto client = std::make_unique<PtyHarness>(kNeoMutt, run);
  if (!client->WaitForText("Lunch")) GTEST_SKIP() << "neomutt did not start:\n" << client->Screen();

  client->Send("r");  // reply; the editor command runs wrenfld, then the compose screen shows
  ASSERT_TRUE(client->WaitForText("NeoMutt: Compose")) << client->Screen();
  EXPECT_TRUE(client->Shows("Re: Lunch")) << client->Screen();
  client->Send("y");
  ASSERT_TRUE(client->WaitFor([&] { return !scene.Get("SENT").empty(); })) << client->Screen();
  client->Send("q");
  client->WaitForExit();

  const std::string sent = scene.Get("SENT");
  EXPECT_NE(sent.find("charset=utf-8"), std::string::npos) << sent;
  EXPECT_NE(sent.find("\n... \xC3\x87"
                      "a va - na\xC3\xAFve caf\xC3\xA9\n"),
            std::string::npos)
      << sent;
  EXPECT_NE(sent.find("caf\xC3\xA9 on Friday?"), std::string::npos) << sent << "\nthe quoted letter stays UTF-8";
}

}  // namespace
}  // namespace wrf
