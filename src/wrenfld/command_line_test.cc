// Both passes of the command line: switches, arguments, refusals and the usage text.
#include "wrenfld/command_line.h"

#include <gtest/gtest.h>

#include <regex>
#include <set>

#include "platform/exit.h"
#include "testing/manual_pages.h"
#include "testing/temp_dir.h"
#include "wrenfld/gnu_switches.h"

namespace wrf {
namespace {

using Params = std::vector<std::string>;

// What one call of ParseCommandLine left behind. ended stays false and exitCode stays -1 when the
// call returned and the run would go on; both change only when the program was ended.
struct Parsed {
  RunOptions options;
  Settings settings;
  std::string console;
  bool ended = false;
  int exitCode = -1;
};

// Runs the parser on fresh options and settings, so no case sees the switches of another. bySpec
// stands for a taglines file already chosen by a file spec, which makes the parser pass over /T.
Parsed Parse(const std::vector<std::string>& parameters, bool bySpec = false) {
  Parsed p;
  p.settings.taglinesFileBySpec = bySpec;
  // Cleared first, so that a true value afterwards can only come from /C.
  p.settings.checkTaglines = false;
  CapturedConsole console;
  try {
    // EndProgram surfaces here as a ProgramExit exception, which is how a refusal or the usage
    // text can be tested without ending the test program. Options set before the end keep their
    // values.
    ParseCommandLine(parameters, p.options, p.settings, console);
  } catch (const ProgramExit& exit) {
    p.exitCode = exit.code;
    p.ended = true;
  }
  // Taken after the catch, so the text written before an early end is kept too.
  p.console = console.text();
  return p;
}

// The whole console text of a refusal: the banner block, then the message. A refusal with a detail
// writes two lines, so those cases carry a line break inside the message.
std::string Refusal(const std::string& message) { return std::string("\n") + kBanner + "\n\n" + message + "\n"; }

TEST(CommandLine, Refusals) {
  struct Case {
    std::vector<std::string> parameters;
    std::string message;
  };
  const std::string hint = " (wrenfld --help lists the switches).";
  // The order of the checks decides which message appears. A GNU form such as -x is refused during
  // translation, without the "Invalid switch(es)" line. /E is checked before the line's validity,
  // and its last occurrence counts: "/Efido+ /x /e" fails on the empty argument of /e. With 45
  // letters and a "+", the cut to 40 characters drops the sign, so the id is refused. /M turns
  // import mode on, so "/M /D" gets the message about /I.
  const Case cases[] = {
      {{"msg.txt", "/x"}, "Invalid switch(es)\nUnknown switch /x" + hint},
      {{"msg.txt", "/-", "q"}, "Invalid switch(es)\nUnknown switch /-" + hint},
      {{"msg.txt", "q", "/-"}, "Invalid switch(es)\nUnknown switch /-" + hint},
      // The file is never called a switch: the switch that stands first is what is wrong.
      {{"/Z", "r1.txt"}, "Invalid switch(es)\nUnknown switch /Z: the message file comes first" + hint},
      {{"msg.txt", "extra"}, "Invalid switch(es)\nextra is no switch: switches start with \"/\" or \"-\"" + hint},
      {{"msg.txt", "-x"}, "Unknown switch -x" + hint},
      {{"-v"}, "Unknown switch -v: did you mean -V, --version?" + hint},
      {{"msg.txt", "--quiet", "/Eabc"}, "/EEchoID must end with + or - !"},
      {{"-i", "msg.txt", "-s"}, "/I and /S cannot used both by the same time!"},
      {{"msg.txt", "/Eabc"}, "/EEchoID must end with + or - !"},
      {{"msg.txt", "/E"}, "/EEchoID must end with + or - !"},
      {{"msg.txt", "/I", "/S"}, "/I and /S cannot used both by the same time!"},
      {{"msg.txt", "/i", "/d"}, "/I and /D cannot used both by the same time!"},
      {{"/M", "/D"}, "/I and /D cannot used both by the same time!"},
      {{"/m", "/s"}, "/I and /S cannot used both by the same time!"},
      {{"msg.txt", "/Efido+", "/x", "/e"}, "/EEchoID must end with + or - !"},
      {{"msg.txt", "/E" + std::string(45, 'a') + "+"}, "/EEchoID must end with + or - !"},
  };
  for (const Case& c : cases) {
    Parsed p = Parse(c.parameters);
    EXPECT_TRUE(p.ended) << c.message;
    EXPECT_EQ(p.exitCode, kExitRefused) << c.message;
    EXPECT_EQ(p.console, Refusal(c.message)) << c.parameters[1];
  }
}

TEST(CommandLine, NoParametersPrintTheUsageTextWithTheGnuForms) {
  // An empty command line is answered before any translation and ends as done, not as refused.
  Parsed p = Parse({});
  EXPECT_TRUE(p.ended);
  EXPECT_EQ(p.exitCode, kExitDone);
  EXPECT_TRUE(p.console.starts_with(std::string("\n") + kBanner + "\n\nUsage:\nWRENFLD filename.ext [/R]"));
  EXPECT_NE(p.console.find("\n/R             - Choose automaticlly randomaly a tagline.\n"), std::string::npos);
  // The DOS lines end with an empty one, which separates them from the GNU lines; hence the two
  // line breaks.
  EXPECT_NE(p.console.find("/Ufilename.ext - Run filename.ext script.\n\n"), std::string::npos);
  EXPECT_NE(p.console.find("\n  -q, --quiet               /Q  choose at random"), std::string::npos) << p.console;
}

// A text written whole shows at once on a terminal, and costs one system call.
TEST(CommandLine, TheUsageHelpAndVersionTextsGoOutInOneWrite) {
  // Counts the calls and drops the text. Sending the banner, the DOS lines and the GNU lines
  // separately would already give three.
  struct WriteCounter : Console {
    void Write(std::string_view) override { ++writes; }
    int writes = 0;
  };
  for (const Params& parameters : {Params{}, Params{"--help"}, Params{"--version"}}) {
    WriteCounter console;
    RunOptions options;
    Settings settings;
    // These texts never return to the caller, so the exception has to be taken here before the
    // count can be read.
    EXPECT_THROW(ParseCommandLine(parameters, options, settings, console), ProgramExit);
    EXPECT_EQ(console.writes, 1) << (parameters.empty() ? "usage" : parameters[0]);
  }
}

// --help is the GNU text made from the switch table, wherever it stands; it
// reads nothing and writes nothing else.
TEST(CommandLine, HelpPrintsTheGnuText) {
  // Joined as the parser joins them, one line break after each line and no banner block before
  // them.
  std::string expected;
  for (const std::string& line : HelpLines(kWrenfldSwitches)) expected += line + "\n";
  for (const Params& parameters : {Params{"--help"}, Params{"-h"}, Params{"msg.txt", "-q", "--help"}}) {
    Parsed p = Parse(parameters);
    EXPECT_TRUE(p.ended) << parameters.back();
    EXPECT_EQ(p.exitCode, kExitDone) << parameters.back();
    EXPECT_EQ(p.console, expected) << parameters.back();
  }
  // The expected text comes from the same HelpLines as the output, so comparing the two can't show
  // a wrong table. These fixed pieces pin the wording itself.
  EXPECT_TRUE(expected.starts_with("Usage: wrenfld MESSAGE-FILE [/SWITCH]...\n")) << expected;
  EXPECT_NE(expected.find("\n  -t, --taglines=FILE       /T  use FILE as the taglines file\n"), std::string::npos);
  EXPECT_TRUE(expected.ends_with("\nFull documentation: man 1 wrenfld\n")) << expected;
}

// Collects one group of every match. The set drops repeats and order, so a switch shown both in
// the synopsis and in its own line counts once.
std::set<std::string> AllMatches(const std::string& text, const std::regex& pattern, int group = 1) {
  std::set<std::string> found;
  for (auto it = std::sregex_iterator(text.begin(), text.end(), pattern); it != std::sregex_iterator(); ++it)
    found.insert((*it)[group].str());
  return found;
}

// Both calls return a span over the same array, so begin and end belong together. The copies as
// strings can be compared with what AllMatches returns.
std::set<std::string> Taken() { return {DosSwitchTexts().begin(), DosSwitchTexts().end()}; }

// The usage text is kept as users know it; the switch tables must agree with it
// both ways, and the GNU table must give every DOS switch its form.
TEST(CommandLineTexts, UsageTextShowsExactlyTheSwitchesTaken) {
  const std::string usage = Parse({}).console;
  // "[/R]", "/R   - ...", "[/EEchoID+|-]", and the GNU lines' "  /Q  ".
  const std::set<std::string> shown = AllMatches(usage, std::regex(R"((?:^|[\[ ])(/[A-Z]))", std::regex::multiline));
  // Equality fails both ways: for a switch shown but not taken, and for one taken but not shown.
  // "/EEchoID+|-" counts as /E, because the pattern keeps only the slash and one capital letter.
  EXPECT_EQ(shown, Taken());
  // Table entries without a DOS form are left out, since Taken() holds DOS texts only.
  std::set<std::string> gnu;
  for (const Switch& s : kWrenfldSwitches.switches)
    if (!s.dos.empty()) gnu.insert(std::string(s.dos));
  EXPECT_EQ(gnu, Taken());
}

// The other way from GnuSwitches.EveryFormIsInTheManual: each option the
// manual describes is one the command line takes.
TEST(CommandLineTexts, ManualDescribesOnlySwitchesTaken) {
  const std::string options = testing::ManualSection(std::string(WRF_MAN_DIR) + "/wrenfld.1", "OPTIONS");
  // Without this stop, a missing page or section would leave the loops below nothing to check, and
  // the test would pass.
  ASSERT_FALSE(options.empty()) << WRF_MAN_DIR;
  // Each option is a .TP paragraph whose tag line starts with its DOS or GNU form.
  const std::set<std::string> dos = AllMatches(options, std::regex(R"(\.TP\n\.B[RI]? (/[A-Z]))"));
  // Keeps the whole tag line, because one tag can hold several forms of the same option.
  const std::set<std::string> tags = AllMatches(options, std::regex(R"(\.TP\n(\.B[RI]? [^\n]*))"));
  // The same guard for the pattern: tags written in another roff style would match nothing.
  ASSERT_FALSE(dos.empty());
  for (const std::string& form : dos) EXPECT_TRUE(Taken().count(form)) << form;
  std::set<std::string> longNames;
  for (const Switch& s : kWrenfldSwitches.switches) longNames.insert(std::string(s.longName));
  for (const std::string& tag : tags) {
    // roff writes a dash as "\-".
    std::string plain = std::regex_replace(tag, std::regex(R"(\\-)"), "-");
    // Works on the text with plain dashes; in "\-\-quiet" no two dashes stand together and the
    // name would be skipped. A name ends at the first character that is neither a lower-case
    // letter nor a dash, so "--taglines=FILE" gives "taglines".
    for (const std::string& name : AllMatches(plain, std::regex(R"(--([a-z][a-z-]*))"))) {
      EXPECT_TRUE(longNames.count(name)) << name << " in " << tag;
    }
  }
}

TEST(CommandLine, VersionLine) {
  // Case matters in the GNU forms: -V is the version, while -v is refused above. DOS switches are
  // compared in upper case.
  for (const char* form : {"--version", "-V"}) {
    Parsed p = Parse({form});
    EXPECT_EQ(p.exitCode, kExitDone) << form;
    EXPECT_EQ(p.console, "wrenfld (Wrenfold) 1.58\n") << form;
  }
}

TEST(CommandLine, SwitchesTakeEffect) {
  struct Case {
    std::vector<std::string> parameters;
    bool (*check)(const Parsed&);
    const char* what;
  };
  // Validity asks only how a parameter begins, but a flag must match whole: /Rx passes the first
  // and sets nothing. /M acts only as the first parameter. An id of 39 letters and its sign make
  // exactly the 40 characters that are kept.
  const Case cases[] = {
      {{"msg.txt"},
       [](const Parsed& p) { return p.options.messageFile == "msg.txt" && !p.options.autoRandom; },
       "no switches runs, name kept as written"},
      {{"msg.txt", "/r", "/x"},
       [](const Parsed& p) { return p.options.autoRandom && !p.options.quietMode; },
       "lower-case /r counts; /x ignored beside a real switch"},
      {{"msg.txt", "/Q"}, [](const Parsed& p) { return p.options.autoRandom && p.options.quietMode; }, "/Q"},
      {{"msg.txt", "/Efido.chat+"},
       [](const Parsed& p) { return p.options.echoId == "FIDO.CHAT" && p.options.echoCheck; },
       "/E+"},
      {{"msg.txt", "/Efido.chat-"},
       [](const Parsed& p) { return p.options.echoId == "FIDO.CHAT" && !p.options.echoCheck; },
       "/E-"},
      {{"/m"},
       [](const Parsed& p) {
         return p.options.maintenanceMode && p.options.importMode && p.options.messageFile == "NUL";
       },
       "/M first"},
      {{"msg.txt", "/M"},
       [](const Parsed& p) { return !p.options.maintenanceMode && p.options.messageFile == "msg.txt"; },
       "/M later is no switch but makes the line valid"},
      {{"m", "/Tone.tag", "/ttwo.tag"},
       [](const Parsed& p) { return p.settings.taglinesFile == "TWO.TAG"; },
       "last /T wins, upper case"},
      {{"m", "/Uscript.scr"}, [](const Parsed& p) { return p.options.scriptFile == "SCRIPT.SCR"; }, "/U"},
      {{"m", "/C"}, [](const Parsed& p) { return p.settings.checkTaglines; }, "/C"},
      {{"m", "/G", "/O", "/N", "/D", "/S"},
       [](const Parsed& p) {
         // /S and /D may stand together; each is refused only beside import mode, which nothing
         // here turns on.
         const RunOptions& o = p.options;
         return o.randomAltList && o.randomQuote && o.randomSignature && o.deleteOldTagline && o.suggestByKeywords;
       },
       "flag switches"},
      {{"m", "/Rx"}, [](const Parsed& p) { return !p.options.autoRandom; }, "/Rx is valid but is not /R"},
      {{"-q", "--taglines=one.tag", "reply.txt"},
       [](const Parsed& p) {
         return p.options.messageFile == "reply.txt" && p.options.quietMode && p.settings.taglinesFile == "ONE.TAG";
       },
       "GNU forms before the message file"},
      {{"-m", "-t", "x.tag"},
       [](const Parsed& p) { return p.options.maintenanceMode && p.settings.taglinesFile == "X.TAG"; },
       "-m is /M"},
      {{"m", "/E" + std::string(39, 'a') + "+"},
       [](const Parsed& p) { return p.options.echoId == std::string(39, 'A') && p.options.echoCheck; },
       "an echo id of 39 characters and its sign fit"},
  };
  for (const Case& c : cases) {
    Parsed p = Parse(c.parameters);
    // A line that is accepted writes nothing, so any text here is a refusal or a usage text and is
    // shown with the failure.
    EXPECT_TRUE(p.console.empty()) << c.what << ": " << p.console;
    EXPECT_FALSE(p.ended) << c.what;
    EXPECT_TRUE(c.check(p)) << c.what;
  }
}

// The three ways a /T name can end: a file on disk gives its own spelling, a name not found stays
// in upper case, and the null device skips the lookup and becomes NUL.
TEST(CommandLine, SlashTNamesTheFileAsTheDiskSpellsIt) {
  testing::TempDir dir;
  testing::WriteFile(dir / "Funny.tag", "x\r\n");
  EXPECT_EQ(Parse({"m", "/Tfunny.tag"}).settings.taglinesFile, "Funny.tag");
  EXPECT_EQ(Parse({"m", "--taglines=missing.tag"}).settings.taglinesFile, "MISSING.TAG");
  EXPECT_EQ(Parse({"m", "/Tnul"}).settings.taglinesFile, "NUL");
}

// /T still counts as a valid switch here, but its argument is not stored, so the name keeps its
// initial value.
TEST(CommandLine, SlashTLeavesAMatchingFileSpecAlone) {
  Parsed p = Parse({"m", "/Tother.tag"}, /*bySpec=*/true);
  EXPECT_EQ(p.settings.taglinesFile, "");
}

TEST(CommandLine, SecondPassSeesOnlyTheCommandLineForAutoRandom) {
  RunOptions options;
  Settings settings;
  CapturedConsole console;
  // Set by hand, as an earlier pass could leave it; Parse starts from fresh options and can't show
  // this. The parser clears the flag first, and of the switches only /R, /Q and /P set it again,
  // so /D leaves it false.
  options.autoRandom = true;
  ParseCommandLine({"m", "/D"}, options, settings, console);
  EXPECT_FALSE(options.autoRandom);
}

}  // namespace
}  // namespace wrf
