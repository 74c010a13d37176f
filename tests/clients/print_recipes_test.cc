// The recipes for wrenfld --print, each in its real program: signature commands, Emacs, Vim and a login shell.
#include <unistd.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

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

// The whole output the recipes expect from a plain `wrenfld --print`: both lines end in LF
// although ONE.TAG ends its line in CR LF. The login shell case can't use it, because
// `--print=text` gives the tagline alone.
constexpr const char* kBlock = "... A tagline for the road.\n___ Wrenfold v1.58\n";

// A home with one tagline; the recipes find wrenfld on PATH, as an installed one is.
class RecipeScene {
 public:
  // One tagline in the file makes the pick predictable. The configuration has no DISABLECOUNTERS
  // line, because Counted() relies on the counter file that a pick leaves behind.
  RecipeScene() {
    WriteFile(dir_ / "WRENFLD.CFG", "DEFAULTTAGFILE ONE.TAG\n");
    WriteFile(dir_ / "ONE.TAG", "A tagline for the road.\r\n");
    // Stands in for the mail transport: it takes the message from standard input and ignores its
    // arguments. Its `>` replaces sent.txt, so a second delivery would overwrite the first.
    WriteScript(dir_ / "deliver", "cat > '" + (dir_ / "sent.txt") + "'");
    std::filesystem::create_directories(dir_ / "home");
  }
  std::string Programs() const { return std::filesystem::path(testing::BuiltProgram("wrenfld")).parent_path(); }
  // The directory of the built wrenfld comes first in PATH, so a bare `wrenfld` in a recipe finds
  // it before an installed copy. WRFCFG has to name the configuration, as that lies beside HOME
  // and not in it.
  std::vector<std::string> Environment() const {
    return {"HOME=" + (dir_ / "home"), "WRFCFG=" + (dir_ / "WRENFLD.CFG"), "PATH=" + Programs() + ":/usr/bin:/bin",
            "TZ=UTC"};
  }
  std::string Path(const std::string& name) const { return dir_ / name; }
  // A missing file reads as empty, so a test can poll this before the client has delivered
  // anything.
  std::string Sent() const { return FileExists(dir_ / "sent.txt") ? ReadFile(dir_ / "sent.txt") : ""; }
  // The pick was counted: the recipe ran the real program.
  bool Counted() const { return FileExists(dir_ / "WRFCOUNT.DAT"); }

 private:
  TempDir dir_;
};

// A file that is there but may not be executed counts as not installed.
bool Installed(const char* program) { return ::access(program, X_OK) == 0; }

// The body of a sent mail, without the transport's CR.
std::string Body(const std::string& sent) {
  // The CRs go first, so that a CR LF blank line is found as "\n\n" too: "Subject:
  // Home\r\n\r\nBack at six.\r\n" gives "Back at six.\n". Only the first blank line divides, later
  // ones stay in the body. Without one the result is empty, which matches no expected body.
  std::string text;
  for (char c : sent)
    if (c != '\r') text += c;
  const std::size_t split = text.find("\n\n");
  return split == std::string::npos ? std::string() : text.substr(split + 2);
}

class SignatureInMutt : public ::testing::TestWithParam<const char*> {};

// set signature="wrenfld --print|": the block stands under the text the user typed.
TEST_P(SignatureInMutt, TheSignatureCommandPutsTheBlockUnderTheMail) {
  if (!Installed(GetParam())) GTEST_SKIP() << GetParam() << " is not installed (scripts/setup installs it)";
  RecipeScene scene;
  WriteScript(scene.Path("editor"), "sed -i '1i Back at six.' \"$1\"");
  WriteFile(scene.Path("muttrc"),
            "set signature=\"wrenfld --print|\"\nset sig_dashes=no\n"
            "set editor=\"" +
                scene.Path("editor") +
                "\"\n"
                "set sendmail=\"" +
                scene.Path("deliver") +
                "\"\n"
                "set from=\"robin@example.org\"\nset use_from=yes\nset record=\"\"\n"
                "set postpone=no\nset abort_unmodified=no\nset edit_headers=no\n"
                "set charset=\"utf-8\"\nset tmpdir=\"" +
                scene.Path("") +
                "\"\n"
                "set spoolfile=\"" +
                scene.Path("inbox") + "\"\nset folder=\"" + scene.Path("") + "\"\n");
  WriteFile(scene.Path("inbox"), "");
  PtyRun run;
  // `-n` leaves out the system-wide muttrc and `-F` replaces the user's. The subject and address
  // fill in the two prompts, so Enter accepts each.
  run.arguments = {"-n", "-F", scene.Path("muttrc"), "-s", "Home", "alex@example.org"};
  run.environment = scene.Environment();
  run.environment.push_back("MAILCAPS=/dev/null");
  PtyHarness mutt(GetParam(), run);
  if (!mutt.WaitForText("To: alex@example.org"))
    GTEST_SKIP() << GetParam() << " did not start here:\n" << mutt.Screen();
  mutt.Send("\r");
  ASSERT_TRUE(mutt.WaitForText("Subject: Home")) << mutt.Screen();
  mutt.Send("\r");
  ASSERT_TRUE(mutt.WaitForText("y:Send")) << mutt.Screen();
  mutt.Settle();
  mutt.Send("y");
  // The client delivers in its own time, and the shell creates sent.txt before `cat` fills it, so
  // the wait is for content, not for the file.
  ASSERT_TRUE(mutt.WaitFor([&] { return !scene.Sent().empty(); })) << mutt.Screen();
  EXPECT_EQ(Body(scene.Sent()), std::string("Back at six.\n") + kBlock);
  EXPECT_TRUE(scene.Counted());
}

INSTANTIATE_TEST_SUITE_P(Clients, SignatureInMutt, ::testing::Values("/usr/bin/neomutt", "/usr/bin/mutt"),
                         [](const ::testing::TestParamInfo<const char*>& info) {
                           // "/usr/bin/" has 9 characters, so "/usr/bin/mutt" becomes "mutt".
                           // GoogleTest allows no slashes in the name of a parameterized test.
                           return std::string(info.param).substr(9);  // the name after /usr/bin/
                         });

// signature-cmd = wrenfld --print in aerc's account.
TEST(SignatureInAerc, TheSignatureCommandPutsTheBlockUnderTheMail) {
  if (!Installed("/usr/bin/aerc")) GTEST_SKIP() << "aerc is not installed (scripts/setup installs it)";
  RecipeScene scene;
  // A maildir folder consists of these three directories.
  for (const char* sub : {"cur", "new", "tmp"}) std::filesystem::create_directories(scene.Path("mail/INBOX/") + sub);
  // aerc 0.14 fails on a maildir without a message.
  WriteFile(scene.Path("mail/INBOX/cur/1.hello:2,S"),
            "From: Alex <alex@example.org>\nSubject: Hello\nMessage-ID: <hello@example.org>\n\nHello.\n");
  std::filesystem::create_directories(scene.Path("home/.config/aerc"));
  const std::string accounts = scene.Path("home/.config/aerc/accounts.conf");
  WriteFile(accounts, "[Test]\nsource = maildir://" + scene.Path("mail") + "\noutgoing = " + scene.Path("deliver") +
                          "\ndefault = INBOX\nfrom = Robin Tester <robin@example.org>\ncopy-to =\n"
                          "signature-cmd = wrenfld --print\n");
  // Mode 0600: aerc refuses to start with an accounts.conf that others can read.
  std::filesystem::permissions(accounts, std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
  WriteScript(scene.Path("editor"), "sed -i '1i Back at six.' \"$1\"");
  WriteFile(scene.Path("home/.config/aerc/aerc.conf"), "[compose]\neditor = " + scene.Path("editor") + "\n");
  PtyRun run;
  run.columns = 100;
  run.rows = 40;
  run.environment = scene.Environment();
  PtyHarness aerc("/usr/bin/aerc", run);
  if (!aerc.WaitForText("Test", 15000)) GTEST_SKIP() << "aerc did not start here:\n" << aerc.Screen();
  aerc.Settle();
  // `:reply` acts on the selected message, so the list must show it first.
  ASSERT_TRUE(aerc.WaitForText("Hello")) << aerc.Screen();
  aerc.Settle();
  aerc.Send(":reply\r");
  ASSERT_TRUE(aerc.WaitForText("Send this email?")) << aerc.Screen();
  aerc.Settle();
  aerc.Send("y");
  ASSERT_TRUE(aerc.WaitFor([&] { return !scene.Sent().empty(); })) << aerc.Screen();
  EXPECT_EQ(Body(scene.Sent()), std::string("Back at six.\n") + kBlock);
  EXPECT_TRUE(scene.Counted());
}

// The batch recipes: the program runs, the output holds the block once.
TEST(PrintRecipes, EmacsVimAndALoginShell) {
  // `file` selects the check: empty compares the program's output, "-" expects the program to
  // create the file itself, and other text is written to it beforehand.
  struct Case {
    const char* name;
    const char* program;
    std::vector<std::string> arguments;  // "%F" stands for the file the program writes
    std::string file;                    // what "%F" holds before
    std::string expected;                // the file afterwards, or the output when `file` is empty
  };
  // `-Q` and `-u NONE` keep personal settings out. Emacs puts its own "-- " line before a
  // signature, hence the longer expected text; Vim's `$r` reads the output in below the last line.
  const Case cases[] = {
      {"Emacs message mode",
       "/usr/bin/emacs",
       {"--batch", "-Q", "-l", "message", "--eval",
        "(setq message-signature (lambda () (shell-command-to-string \"wrenfld --print\")))", "--eval",
        // NOLINTNEXTLINE(bugprone-suspicious-missing-comma): one Lisp form over two lines
        "(progn (message-mail \"alex@example.org\" \"Home\") (message-goto-body) (insert \"Back at six.\\n\")"
        " (write-region (point-min) (point-max) \"%F\"))"},
       "-",
       std::string("Back at six.\n\n-- \n") + kBlock},
      {"Vim",
       "/usr/bin/vim",
       {"-es", "-u", "NONE", "-i", "NONE", "-c", "$r !wrenfld --print", "-c", "wq", "%F"},
       "Back at six.\n",
       std::string("Back at six.\n") + kBlock},
      {"a login shell", "/bin/sh", {"-l", "-c", "true"}, "", "A tagline for the road.\n"},
  };
  for (const Case& c : cases) {
    if (!Installed(c.program)) {
      // GTEST_SKIP would leave the whole test and lose the remaining cases, so a missing program
      // only moves the loop on.
      std::cerr << c.program << " is not installed (scripts/setup installs it); " << c.name << " not tried\n";
      continue;
    }
    // A new scene for each case, so that a counter file from an earlier one can't satisfy
    // Counted().
    RecipeScene scene;
    // /etc/profile sets PATH anew, so a .profile adds the place of the programs, as one adds ~/.local/bin.
    WriteFile(scene.Path("home/.profile"), "PATH=" + scene.Programs() +
                                               ":$PATH\n"
                                               "command -v wrenfld >/dev/null && wrenfld --print=text\n");
    const std::string file = scene.Path("written.txt");
    if (!c.file.empty() && c.file != "-") WriteFile(file, c.file);
    std::vector<std::string> arguments;
    for (const std::string& a : c.arguments) {
      // Replaces the first "%F" wherever it stands, alone as for Vim or inside the Lisp form for
      // Emacs; the 2 is its length.
      const std::size_t at = a.find("%F");
      arguments.push_back(at == std::string::npos ? a : a.substr(0, at) + file + a.substr(at + 2));
    }
    const testing::ProgramResult result = testing::Run({c.program, arguments, scene.Environment(), "", scene.Path("")});
    EXPECT_EQ(result.exitCode, 0) << c.name << "\n" << result.output;
    if (c.file.empty()) {
      EXPECT_EQ(result.output, c.expected) << c.name;
    } else {
      const std::string written = FileExists(file) ? ReadFile(file) : "";
      // Only the end is compared, since Emacs writes the mail headers above the body. The count
      // then catches a second block further up, which the ending alone would not show.
      EXPECT_TRUE(written.ends_with(c.expected)) << c.name << "\n" << written;
      EXPECT_EQ(Occurrences(written, "... "), 1u) << c.name << "\n" << written;
    }
    EXPECT_TRUE(scene.Counted()) << c.name;
  }
}

}  // namespace
}  // namespace wrf
