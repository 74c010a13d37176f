// aerc, alot and tin in a pseudo-terminal with wrfedit as their editor: what they send carries one tagline.
#include <unistd.h>

#include <gtest/gtest.h>

#include <cctype>
#include <filesystem>
#include <functional>
#include <iostream>
#include <memory>
#include <string>
#include <vector>

#include "testing/program_runner.h"
#include "testing/pty_harness.h"
#include "testing/temp_dir.h"

namespace wrf {
namespace {

using testing::FileExists;
using testing::Occurrences;
using testing::PtyHarness;
using testing::PtyRun;
using testing::ReadFile;
using testing::TempDir;
using testing::WriteFile;
using testing::WriteScript;

// The tagline, in UTF-8 (the taglines file's set), so that the clients must
// say the character set of what they send.
constexpr const char* kTagline = "Caf\xC3\xA9 at noon, as ever.";
constexpr const char* kTypedLine = "See you on Friday.";
constexpr const char* kQuestion = "Is the ferry running on Sunday?";

// The letter answered, as a mail store and a news spool hold it.
std::string Letter(const std::string& header) {
  return header +
         "From: Alex Mariner <alex@example.org>\nSubject: Ferry times\n"
         "Date: Thu, 31 Dec 2026 10:00:00 +0000\nMessage-ID: <ferry-1@example.org>\n\n" +
         kQuestion + "\n";
}

// What a message looks like once the transport's CR LF and quoted-printable are taken off.
struct Sent {
  std::string headers;               // in lower case
  std::string body;                  // with one line end at its end (alot sends none after the last line)
  bool strayCarriageReturn = false;  // a CR that is not part of a CR LF line end
};

std::string DecodeQuotedPrintable(const std::string& text) {
  std::string out;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] != '=' || i + 1 >= text.size()) {
      out += text[i];
    } else if (text[i + 1] == '\n') {
      ++i;  // a soft line break
    } else if (i + 2 < text.size() && std::isxdigit(static_cast<unsigned char>(text[i + 1])) &&
               std::isxdigit(static_cast<unsigned char>(text[i + 2]))) {
      out += static_cast<char>(std::stoi(text.substr(i + 1, 2), nullptr, 16));
      i += 2;
    } else {
      out += text[i];
    }
  }
  return out;
}

Sent ReadSent(const std::string& raw) {
  std::string text;
  Sent sent;
  for (std::size_t i = 0; i < raw.size(); ++i) {
    if (raw[i] == '\r' && i + 1 < raw.size() && raw[i + 1] == '\n') continue;
    if (raw[i] == '\r') sent.strayCarriageReturn = true;
    text += raw[i];
  }
  const std::size_t split = text.find("\n\n");
  if (split == std::string::npos) return sent;
  for (char c : text.substr(0, split + 1))
    sent.headers += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  sent.body = text.substr(split + 2);
  if (sent.headers.find("content-transfer-encoding: quoted-printable") != std::string::npos)
    sent.body = DecodeQuotedPrintable(sent.body);
  while (sent.body.ends_with("\n")) sent.body.pop_back();
  sent.body += "\n";
  return sent;
}

// One client's scene: a home directory with the client set up to use
// wrfedit, a configuration with one tagline, and the user's editor, which
// types a line on its first call and changes nothing on later ones.
class ClientScene {
 public:
  ClientScene() {
    WriteFile(dir_ / "WRENFLD.CFG", "DEFAULTTAGFILE ONE.TAG\nDISABLECOUNTERS\n");
    WriteFile(dir_ / "ONE.TAG", std::string(kTagline) + "\r\n");
    // tin takes a file whose time has not moved to the next second for one
    // left unedited, so the first call waits as a person's typing does.
    WriteScript(dir_ / "editor", "calls='" + (dir_ / "calls") +
                                     "'\necho x >> \"$calls\"\n"
                                     "[ \"$(wc -l < \"$calls\")\" -eq 1 ] || exit 0\nsleep 1.1\n"
                                     "printf '" +
                                     kTypedLine + "\\n' >> \"$1\"\n");
    WriteScript(dir_ / "deliver", "cat > '" + (dir_ / "sent.txt") + "'");
  }
  int EditorCalls() const {
    return FileExists(dir_ / "calls") ? static_cast<int>(Occurrences(ReadFile(dir_ / "calls"), "\n")) : 0;
  }
  std::string SentBytes() const { return FileExists(dir_ / "sent.txt") ? ReadFile(dir_ / "sent.txt") : ""; }
  std::string Path(const std::string& name) const { return dir_ / name; }
  std::vector<std::string> Environment() const {
    return {"HOME=" + (dir_ / "home"), "EDITOR=" + (dir_ / "editor"), "VISUAL=", "WRFCFG=" + (dir_ / "WRENFLD.CFG"),
            "TZ=UTC"};
  }

 private:
  TempDir dir_;
};

// How one client is driven: its program, its set-up, how a reply (or a
// follow-up) is started, and the prompt it shows once the editor is done,
// with the keys that edit again and send from there.
struct Client {
  const char* name;
  const char* program;
  std::function<void(ClientScene&)> setUp;
  std::function<void(ClientScene&, PtyRun&)> command;
  const char* ready;  // shown once the letter is listed
  std::function<void(PtyHarness&)> startReply;
  const char* afterEdit;  // shown when the editor has ended
  const char* editAgain;
  const char* send;
  int columns = 80;
  int rows = 25;
};

void MakeMaildir(ClientScene& scene) {
  for (const char* sub : {"cur", "new", "tmp"}) std::filesystem::create_directories(scene.Path("mail/INBOX/") + sub);
  WriteFile(scene.Path("mail/INBOX/cur/1.ferry:2,S"), Letter("To: Robin Tester <robin@example.org>\n"));
}

void SetUpAerc(ClientScene& scene) {
  MakeMaildir(scene);
  std::filesystem::create_directories(scene.Path("home/.config/aerc"));
  WriteFile(scene.Path("home/.config/aerc/accounts.conf"),
            "[Test]\nsource = maildir://" + scene.Path("mail") + "\noutgoing = " + scene.Path("deliver") +
                "\ndefault = INBOX\nfrom = Robin Tester <robin@example.org>\ncopy-to =\n");
  std::filesystem::permissions(scene.Path("home/.config/aerc/accounts.conf"),
                               std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
  WriteFile(scene.Path("home/.config/aerc/aerc.conf"),
            "[compose]\neditor = " + testing::BuiltProgram("wrfedit") + "\n");
}

void SetUpAlot(ClientScene& scene) {
  MakeMaildir(scene);
  WriteFile(scene.Path("notmuch-config"), "[database]\npath=" + scene.Path("mail") +
                                              "\n[user]\nname=Robin Tester\nprimary_email=robin@example.org\n"
                                              "[new]\ntags=inbox;\n");
  const testing::ProgramResult indexed =
      testing::Run({"/usr/bin/notmuch", {"new"}, {"NOTMUCH_CONFIG=" + scene.Path("notmuch-config")}, "", ""});
  EXPECT_EQ(indexed.exitCode, 0) << indexed.output;
  std::filesystem::create_directories(scene.Path("home/.config/alot"));
  WriteFile(scene.Path("home/.config/alot/config"),
            "editor_cmd = " + testing::BuiltProgram("wrfedit") +
                "\n[accounts]\n  [[test]]\n    realname = Robin Tester\n    address = robin@example.org\n"
                "    sendmail_command = " +
                scene.Path("deliver") + "\n");
}

// tin on a local news spool of one group, posting through an inews stub.
void SetUpTin(ClientScene& scene) {
  std::filesystem::create_directories(scene.Path("spool/local/test"));
  std::filesystem::create_directories(scene.Path("lib"));
  std::filesystem::create_directories(scene.Path("home/.tin"));
  WriteFile(scene.Path("lib/active"), "local.test 0000000001 0000000001 y\n");
  WriteFile(scene.Path("spool/local/test/1"), Letter("Path: example.org!not-for-mail\nNewsgroups: local.test\n"));
  WriteFile(scene.Path("home/.newsrc"), "local.test: \n");
  WriteFile(scene.Path("home/.tin/tinrc"), "editor_format=" + testing::BuiltProgram("wrfedit") +
                                               " %F\n"
                                               "inews_prog=" +
                                               scene.Path("deliver") +
                                               "\n"
                                               "mail_address=robin@example.org\nmm_network_charset=UTF-8\n");
}

const Client kClients[] = {
    {"aerc", "/usr/bin/aerc", SetUpAerc, [](ClientScene&, PtyRun&) {}, "Ferry times",
     [](PtyHarness& aerc) { aerc.Send(":reply -q\r"); }, "Send this email?", "e", "y",
     // aerc runs the editor in a terminal of its own below the headers: room for 80 x 25 there.
     100, 40},
    {"alot", "/usr/bin/alot", SetUpAlot,
     [](ClientScene& scene, PtyRun& run) {
       run.arguments = {"-n", scene.Path("notmuch-config")};
       run.environment.push_back("NOTMUCH_CONFIG=" + scene.Path("notmuch-config"));
     },
     "Ferry times",
     [](PtyHarness& alot) {
       alot.Send("\r");
       EXPECT_TRUE(alot.WaitForText(kQuestion)) << alot.Screen();
       alot.Send("r");
     },
     "envelope", "\r", "y"},
    {"tin", "/usr/bin/tin", SetUpTin,
     [](ClientScene& scene, PtyRun& run) {
       for (const std::string& v : {"TIN_HOMEDIR=" + scene.Path("home"), "TIN_SPOOLDIR=" + scene.Path("spool"),
                                    "TIN_NOVROOTDIR=" + scene.Path("spool"), "TIN_LIBDIR=" + scene.Path("lib"),
                                    std::string("NAME=Robin Tester")})
         run.environment.push_back(v);
     },
     "local.test",
     [](PtyHarness& tin) {
       tin.Send("\r");
       EXPECT_TRUE(tin.WaitForText("Ferry times")) << tin.Screen();
       tin.Send("\r");
       EXPECT_TRUE(tin.WaitForText(kQuestion)) << tin.Screen();
       tin.Send("f");
     },
     "p=post", "e", "p"},
};

class WrfeditInClient : public ::testing::TestWithParam<Client> {
 protected:
  void SetUp() override {
    if (::access(GetParam().program, X_OK) != 0)
      GTEST_SKIP() << GetParam().program << " is not installed (scripts/setup installs it)";
  }

  // Starts the client on the scene and a reply to the letter; null when the client cannot start here.
  std::unique_ptr<PtyHarness> StartReply(ClientScene& scene) {
    const Client& client = GetParam();
    client.setUp(scene);
    PtyRun run;
    run.columns = client.columns;
    run.rows = client.rows;
    run.environment = scene.Environment();
    client.command(scene, run);
    auto pty = std::make_unique<PtyHarness>(client.program, run);
    if (!pty->WaitForText(client.ready, 15000)) {
      std::cerr << client.name << " did not start here:\n" << pty->Screen();
      return nullptr;
    }
    pty->Settle();
    client.startReply(*pty);
    return pty;
  }

  // Sends from the prompt after the editor, once the message is out.
  Sent SendIt(PtyHarness& pty, ClientScene& scene) {
    pty.Settle();
    pty.Send(GetParam().send);
    EXPECT_TRUE(pty.WaitFor([&] { return !scene.SentBytes().empty(); })) << pty.Screen();
    pty.Settle();
    return ReadSent(scene.SentBytes());
  }
};

TEST_P(WrfeditInClient, WhatIsSentCarriesOneTaglineAndTheUsersText) {
  ClientScene scene;
  auto pty = StartReply(scene);
  if (!pty) GTEST_SKIP() << GetParam().name << " did not start here";
  ASSERT_TRUE(pty->WaitForText(kTagline, 15000)) << pty->Screen();
  pty->Settle();
  pty->Send("\r");
  ASSERT_TRUE(pty->WaitForText(GetParam().afterEdit)) << pty->Screen();
  EXPECT_EQ(scene.EditorCalls(), 1);

  // Edited again without a change: nothing is added.
  pty->Settle();
  pty->Send(GetParam().editAgain);
  ASSERT_TRUE(pty->WaitFor([&] { return scene.EditorCalls() == 2 && pty->Shows(GetParam().afterEdit); }))
      << pty->Screen();
  const Sent sent = SendIt(*pty, scene);

  EXPECT_TRUE(sent.headers.find("charset=utf-8") != std::string::npos ||
              sent.headers.find("charset=\"utf-8\"") != std::string::npos)
      << sent.headers;
  EXPECT_NE(sent.body.find("> " + std::string(kQuestion) + "\n"), std::string::npos) << sent.body;
  EXPECT_TRUE(sent.body.ends_with(std::string(kTypedLine) + "\n\n... " + kTagline + "\n___ Wrenfold v1.58\n"))
      << sent.body;
  EXPECT_EQ(Occurrences(sent.body, "... "), 1u) << sent.body;
  EXPECT_FALSE(sent.strayCarriageReturn) << "the reply's lines end in LF; only the transport adds CR";
}

TEST_P(WrfeditInClient, EscInTheSelectorKeepsTheReplyWithoutATagline) {
  ClientScene scene;
  auto pty = StartReply(scene);
  if (!pty) GTEST_SKIP() << GetParam().name << " did not start here";
  ASSERT_TRUE(pty->WaitForText(kTagline, 15000)) << pty->Screen();
  pty->Settle();
  pty->Send("\x1b");
  ASSERT_TRUE(pty->WaitForText(GetParam().afterEdit)) << pty->Screen();
  const Sent sent = SendIt(*pty, scene);
  EXPECT_TRUE(sent.body.ends_with(std::string(kTypedLine) + "\n")) << sent.body;
  EXPECT_EQ(Occurrences(sent.body, "... "), 0u) << sent.body;
}

INSTANTIATE_TEST_SUITE_P(Clients, WrfeditInClient, ::testing::ValuesIn(kClients),
                         [](const ::testing::TestParamInfo<Client>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace wrf
