// GNU forms turned into DOS switches: aliases, arguments, bundles, the message file anywhere, refusals.
#include "wrenfld/gnu_switches.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

namespace wrf {
namespace {

using Params = std::vector<std::string>;

// Each row must come out as kRun with exactly the DOS parameters given, order included.
TEST(TranslateGnuSwitches, IntoDosForms) {
  struct Case {
    Params given;
    Params dos;
  };
  // The first row has no GNU form and passes unchanged, down to the lower-case "/tx.tag". In "-rq"
  // the letters keep their order, and in "-qe fido+" the last letter of the bundle takes the next
  // parameter. After "--" the text "-odd name" is a file name, and it still moves ahead of the /Q.
  const Case cases[] = {
      {{"msg.txt", "/Q", "/tx.tag"}, {"msg.txt", "/Q", "/tx.tag"}},
      {{"msg.txt", "-q"}, {"msg.txt", "/Q"}},
      {{"-q", "msg.txt"}, {"msg.txt", "/Q"}},
      {{"--quiet", "--random", "msg.txt", "/C"}, {"msg.txt", "/Q", "/R", "/C"}},
      {{"-rq", "msg.txt"}, {"msg.txt", "/R", "/Q"}},
      {{"msg.txt", "-t", "my.tag"}, {"msg.txt", "/Tmy.tag"}},
      {{"msg.txt", "-tmy.tag"}, {"msg.txt", "/Tmy.tag"}},
      {{"msg.txt", "--taglines=my.tag", "--script", "go.scr"}, {"msg.txt", "/Tmy.tag", "/Ugo.scr"}},
      {{"msg.txt", "-qe", "fido+"}, {"msg.txt", "/Q", "/Efido+"}},
      {{"msg.txt", "--echo=area-"}, {"msg.txt", "/Earea-"}},
      {{"-m"}, {"/M"}},
      {{"--maintenance", "-t", "x.tag"}, {"/M", "/Tx.tag"}},
      {{"-q", "--", "-odd name"}, {"-odd name", "/Q"}},
      {{"-q", "-"}, {"-", "/Q"}},
      {{"--check-taglines", "--import", "--random-list", "--suggest", "--random-signature", "--random-quote",
        "--delete-old", "--dry-run", "m"},
       {"m", "/C", "/I", "/G", "/S", "/N", "/O", "/D", "/P"}},
  };
  for (const Case& c : cases) {
    TranslatedCommandLine t = TranslateGnuSwitches(c.given);
    EXPECT_EQ(t.action, CommandAction::kRun) << c.given[0] << " " << t.refusal;
    EXPECT_EQ(t.parameters, c.dos) << c.given[0];
  }
}

// The refusal text is compared for the accepted actions too, where it must be empty.
TEST(TranslateGnuSwitches, ActionsAndRefusals) {
  struct Case {
    Params given;
    CommandAction action;
    std::string refusal;
  };
  const std::string unknown = " (wrenfld --help lists the switches).";
  // "-qh" shows help working inside a bundle, and "--help --bogus" shows it winning over an
  // unknown switch that follows. "--quiet=yes" is refused because that switch takes no argument. A
  // lone "-q" is a known switch but leaves the run without a message file. "-v" and "-Q" differ
  // from a known letter only in case, and the refusal then names the likely one.
  const Case cases[] = {
      {{"--help"}, CommandAction::kHelp, ""},
      {{"msg.txt", "-h"}, CommandAction::kHelp, ""},
      {{"msg.txt", "-qh"}, CommandAction::kHelp, ""},
      {{"--version"}, CommandAction::kVersion, ""},
      {{"-V"}, CommandAction::kVersion, ""},
      {{"--setup"}, CommandAction::kSetup, ""},
      {{"--help", "--bogus"}, CommandAction::kHelp, ""},
      {{"msg.txt", "-x"}, CommandAction::kRefused, "Unknown switch -x" + unknown},
      {{"msg.txt", "-qx"}, CommandAction::kRefused, "Unknown switch -x" + unknown},
      {{"msg.txt", "--bogus"}, CommandAction::kRefused, "Unknown switch --bogus" + unknown},
      {{"msg.txt", "--quiet=yes"}, CommandAction::kRefused, "Unknown switch --quiet=yes" + unknown},
      {{"msg.txt", "-t"},
       CommandAction::kRefused,
       "The switch -t needs an argument (wrenfld --help lists the switches)."},
      {{"msg.txt", "--taglines"},
       CommandAction::kRefused,
       "The switch --taglines needs an argument (wrenfld --help lists the switches)."},
      {{"-q"}, CommandAction::kRefused, "No message file was named (wrenfld --help shows how)."},
      {{"-v"}, CommandAction::kRefused, "Unknown switch -v: did you mean -V, --version?" + unknown},
      {{"msg.txt", "-Q"}, CommandAction::kRefused, "Unknown switch -Q: did you mean -q, --quiet?" + unknown},
      {{"--print=all"},
       CommandAction::kRefused,
       "The switch --print takes =text or nothing (wrenfld --help lists the switches)."},
      {{"--print", "msg.txt"},
       CommandAction::kRefused,
       "--print writes no reply: it takes no message file and no --maintenance."},
      {{"--print", "-m"},
       CommandAction::kRefused,
       "--print writes no reply: it takes no message file and no --maintenance."},
      {{"msg.txt", "--reply-charset=latin1"},
       CommandAction::kRefused,
       "The switch --reply-charset takes CP437, UTF-8 or AUTO, not latin1."},
  };
  for (const Case& c : cases) {
    // Messages below are labelled with the last parameter, as many rows share "msg.txt" as their
    // first.
    TranslatedCommandLine t = TranslateGnuSwitches(c.given);
    EXPECT_EQ(t.action, c.action) << c.given.back();
    EXPECT_EQ(t.refusal, c.refusal) << c.given.back();
  }
}

// --print names no message file: a quiet run on the null device, its other switches kept.
TEST(TranslateGnuSwitches, PrintAndReplyCharset) {
  struct Case {
    Params given;
    Params dos;
    TaglinePrint print;
    std::optional<CharsetSetting> replyCharset;
  };
  // NUL and /Q come first in a print, even when another switch stood before --print, as in the "-e
  // fido-" row. The reply character set leaves no trace in the DOS parameters, so it is checked in
  // its own field, and "cp437" shows that lower case is accepted.
  const Case cases[] = {
      {{"--print"}, {"NUL", "/Q"}, TaglinePrint::kBlock, std::nullopt},
      {{"--print=text", "-t", "my.tag"}, {"NUL", "/Q", "/Tmy.tag"}, TaglinePrint::kText, std::nullopt},
      {{"-e", "fido-", "--print"}, {"NUL", "/Q", "/Efido-"}, TaglinePrint::kBlock, std::nullopt},
      {{"msg.txt", "--reply-charset=cp437"}, {"msg.txt"}, TaglinePrint::kNone, CharsetSetting::kCp437},
      {{"--reply-charset", "UTF-8", "-q", "msg.txt"}, {"msg.txt", "/Q"}, TaglinePrint::kNone, CharsetSetting::kUtf8},
  };
  for (const Case& c : cases) {
    TranslatedCommandLine t = TranslateGnuSwitches(c.given);
    EXPECT_EQ(t.action, CommandAction::kRun) << c.given[0] << " " << t.refusal;
    EXPECT_EQ(t.parameters, c.dos) << c.given[0];
    EXPECT_EQ(t.print, c.print) << c.given[0];
    EXPECT_EQ(t.replyCharset, c.replyCharset) << c.given[0];
  }
}

TEST(GnuUsageLines, NameEveryFormWithItsDosSwitch) {
  const std::vector<std::string> lines = GnuUsageLines();
  // A line of exactly 80 characters still passes.
  for (const std::string& line : lines) EXPECT_LE(line.size(), 80u) << line;
  for (const Switch& s : kWrenfldSwitches.switches) {
    std::string form = "--" + std::string(s.longName);
    bool listed = false;
    for (const std::string& line : lines) {
      // All three texts must stand on the same line, so a form listed beside another switch's
      // description does not count. A row without a DOS form passes the middle test, because an
      // empty text is found in any line.
      if (line.find(form) != std::string::npos && line.find(s.dos) != std::string::npos &&
          line.find(s.what) != std::string::npos)
        listed = true;
    }
    EXPECT_TRUE(listed) << form;
  }
}

// The manual lists the same table: every form, as roff writes its dashes.
TEST(GnuSwitches, EveryFormIsInTheManual) {
  std::ifstream in(std::string(WRF_MAN_DIR) + "/wrenfld.1");
  // Without the page the test stops here, instead of failing once for every switch.
  ASSERT_TRUE(in) << WRF_MAN_DIR;
  std::stringstream page;
  page << in.rdbuf();
  std::string dashed;
  for (const Switch& s : kWrenfldSwitches.switches) {
    dashed.clear();
    // Dashes inside a name are escaped as well: "dry-run" is looked for as "\-\-dry\-run".
    for (char c : std::string(s.longName)) dashed += c == '-' ? std::string("\\-") : std::string(1, c);
    EXPECT_NE(page.str().find("\\-\\-" + dashed), std::string::npos) << s.longName;
    // Rows without a short letter are skipped. The blank after the letter keeps a longer word that
    // starts with it from matching.
    if (s.shortName) {
      EXPECT_NE(page.str().find("\\-" + std::string(1, s.shortName) + " "), std::string::npos) << s.shortName;
    }
    if (!s.dos.empty()) {
      const std::string dos(s.dos);
      // The DOS form must head a tagged paragraph of its own, so a mention in running text is not
      // enough. Either macro will do: .BR alternates bold with roman and .BI bold with italic,
      // which suits a switch followed by an argument.
      EXPECT_TRUE(page.str().find(".TP\n.BR " + dos) != std::string::npos ||
                  page.str().find(".TP\n.BI " + dos) != std::string::npos)
          << s.dos;
    }
  }
}

}  // namespace
}  // namespace wrf
