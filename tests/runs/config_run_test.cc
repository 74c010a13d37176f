// Runs of the built wrenfld whose reply the configuration file shapes, each in a fresh directory.
#include <gtest/gtest.h>

#include <array>
#include <cctype>
#include <cstdio>
#include <ctime>
#include <string>
#include <utility>
#include <vector>

#include "testing/wrenfld_scene.h"

namespace wrf {
namespace {

using testing::Concat;
using testing::ConsoleLines;
using testing::kQuietLoad;
using testing::kQuietPrepare;
using testing::kQuietWritten;
using testing::kQuietWrittenAboveTearline;
using testing::TextLines;
using testing::WithBanner;
using testing::WrenfldScene;

// Names and bytes of the files to put; a name ending in "/" is a directory to make.
using Files = std::vector<std::pair<std::string, std::string>>;

// Takes the first list by value, so appending works on a copy and a table shared by several cases,
// such as taglinesFiles, stays as it was. The added files come last, which keeps their order for
// PutAll.
Files Plus(Files files, const Files& more) {
  files.insert(files.end(), more.begin(), more.end());
  return files;
}

// A message with no tear line, no earlier tagline block and no macro text, so a successful run
// should give exactly these bytes followed by one block.
const std::string kHello = "Hello\r\n";

// The block a run appends for a one-line tagline.
std::string Appended(const std::string& taglineLine, const std::string& customLine = testing::kDefaultCustomLine) {
  // The block uses CRLF line ends, as the messages in these tests do. A caller passes customLine
  // only when the configuration changes that line.
  return testing::AppendedBlock({taglineLine}, "\r\n", customLine);
}

// Puts the entries in list order, so a directory entry has to stand before the files inside it:
// "Tags/" first, then "Tags/Fun.TAG".
void PutAll(WrenfldScene& scene, const Files& files) {
  for (const auto& [name, bytes] : files) {
    // A directory entry loses its trailing slash, and its bytes are ignored.
    if (name.ends_with('/'))
      scene.MakeDirectory(name.substr(0, name.size() - 1));
    else
      scene.Put(name, bytes);
  }
}

// Runs with `files` put in a fresh directory and checks the console, the
// message `onDisk` byte for byte, and that nothing else changed. A
// configuration with `configProblems` lines a run cannot use says so first.
void ExpectRun(const char* name, const Files& files, const TextLines& arguments, const std::string& onDisk,
               const std::string& messageAfter, const TextLines& console, int configProblems = 0) {
  WrenfldScene scene;
  PutAll(scene, files);
  // Read before the run, because the last check needs the old bytes to decide whether the message
  // should be listed as changed at all.
  std::string before = scene.Get(onDisk);
  auto result = scene.Run(arguments);
  // A run that ends "Aborted." reports the failure in its status.
  EXPECT_EQ(result.exitCode, !console.empty() && console.back() == "Aborted." ? 1 : 0) << name;
  // Callers pass the console lines without the banner, which is added here. The status check above
  // therefore looks at the caller's list, whose last line is the same either way.
  TextLines expected = WithBanner(console);
  // The count of problems goes in at the front, after WithBanner has done its work, because the
  // configuration is read before the banner is written.
  if (configProblems > 0)
    expected.insert(expected.begin(), "wrenfld: " + std::to_string(configProblems) + " problems in " +
                                          scene.Path("WRENFLD.CFG") + ": wrenfld --check-config lists them");
  EXPECT_EQ(ConsoleLines(result), expected) << name;
  EXPECT_EQ(scene.Get(onDisk), messageAfter) << name;
  // A run that should leave the message alone must show no change in the directory, so an aborted
  // run that left a stray file behind fails here too.
  EXPECT_EQ(scene.Changes(), messageAfter == before ? TextLines{} : TextLines{"~" + onDisk}) << name;
}

// Combines the tear line, user name, text macro and custom line settings in one run, so the
// expected reply also fixes how they work together. Only the custom line differs between the
// cases.
TEST(WrenfldConfiguredRun, SettingsShapeTheReply) {
  // The lines try the limits of the text macro. It matches in any case and inside a word, so
  // "subtwine" becomes "suby the wayine". A ">" near the start, as in "BT>", marks a quote that is
  // left alone, but after fourteen characters it is ordinary text and the macro applies.
  const std::string message =
      "Hi Bob,\r\n"
      "btw, Btw and BTW; subtwine\r\n"
      "BT> quoted btw stays\r\n"
      "12345678901234> btw\r\n"
      "--- Reader 2.0\r\n"
      " * Origin: far away\r\n";
  // The line starting with ";" is a comment in the taglines file, so one tagline is left to choose
  // and the result is fixed. Unlike text macros, name macros are matched by case: "@name@" must
  // come through unexpanded.
  const std::string taglines = "; my own\r\nQuip by @NAME@ (@FIRST@/@LAST@), not @name@\r\n";
  // The underscores of "by_the_way" in the configuration come out as blanks, since a blank would
  // end the macro's value there.
  const std::string body =
      "Hi Bob,\r\n"
      "by the way, by the way and by the way; suby the wayine\r\n"
      "BT> quoted btw stays\r\n"
      "12345678901234> by the way\r\n";
  // With CHECKTEARLINE the block goes above the tear line, and a blank line parts the two. The
  // tear line and origin line themselves are unchanged.
  const std::string tail = "\r\n--- Reader 2.0\r\n * Origin: far away\r\n";
  const TextLines console = Concat({{"Checking for macros."}, kQuietWrittenAboveTearline});
  struct Case {
    const char* name;
    std::string customLine;  // the configuration line
    std::string written;     // the custom line in the reply
  };
  // The first blank after CUSTOMLINE only separates the keyword from its text; a second one
  // belongs to the text. The limit of 70 counts the banner: "___ Wrenfold v1.58" is 18 characters
  // and the kept blank makes 19, so 51 of the 60 z's fit.
  const Case cases[] = {
      {"one blank glues the text to the banner", "CUSTOMLINE -by @FIRST@", "___ Wrenfold v1.58-by Ada"},
      {"two blanks keep one", "CUSTOMLINE  - by @FIRST@", "___ Wrenfold v1.58 - by Ada"},
      {"no text", "CUSTOMLINE", "___ Wrenfold v1.58"},
      {"cut to 70", "CUSTOMLINE  " + std::string(60, 'z'), "___ Wrenfold v1.58 " + std::string(51, 'z')},
  };
  for (const Case& c : cases) {
    const std::string configuration =
        "; settings of a test\r\nDEFAULTTAGFILE FUN.TAG\r\nCHECKTEARLINE\r\n"
        "USERNAME Ada King Lovelace\r\n" +
        c.customLine + "\r\nTEXTMACRO btw by_the_way\r\n";
    ExpectRun(c.name, {{"WRENFLD.CFG", configuration}, {"FUN.TAG", taglines}, {"REPLY.MSG", message}},
              {"REPLY.MSG", "/Q"}, "REPLY.MSG",
              body + Appended("Quip by Ada King Lovelace (Ada/King Lovelace), not @name@", c.written) + tail, console);
  }
}

// Text macros go over every line of the message; a line longer than 255 bytes
// must come through whole, as it does when no macro is set.
TEST(WrenfldConfiguredRun, TextMacrosKeepLongLinesWhole) {
  // 300 characters and the line end make 302 bytes, well past 255, so a line that was cut or split
  // at that length would differ from the expected reply.
  const std::string longLine = std::string(300, 'x') + "\r\n";
  // The short "btw" line proves that the macro pass really ran over this message; without it, a
  // skipped pass would also leave the long line whole.
  ExpectRun("a long line beside a macro",
            {{"WRENFLD.CFG", "DEFAULTTAGFILE T.TAG\r\nTEXTMACRO btw by_the_way\r\n"},
             {"T.TAG", "The quip\r\n"},
             {"REPLY.MSG", longLine + "btw\r\n"}},
            {"REPLY.MSG", "/Q"}, "REPLY.MSG", longLine + "by the way\r\n" + Appended("The quip"),
            Concat({{"Checking for macros."}, kQuietWritten}));
}

// Today's date as "@D@" gives it: 05-Mar-94.
std::string TodayText() {
  // The names are spelled out here because strftime's month names would follow the locale of the
  // test process.
  static constexpr std::array<const char*, 12> kMonths = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                                          "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
  std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  // The text takes nine characters and a terminator, as in "05-Mar-94". tm_mon counts from 0, so
  // it indexes the table directly, and tm_year counts from 1900, so 2005 is 105 and the remainder
  // gives "05".
  char text[16];
  std::snprintf(text, sizeof text, "%02d-%s-%02d", local.tm_mday, kMonths[static_cast<std::size_t>(local.tm_mon)],
                local.tm_year % 100);
  return text;
}

TEST(WrenfldConfiguredRun, NameAndDateMacrosInTheTagline) {
  struct Case {
    const char* name;
    std::string userNameLine;
    std::string expanded;  // of "@NAME@|@FIRST@|@LAST@"
  };
  // The first word is the first name and all the rest is the last name. With one word the last
  // name is empty, and without USERNAME the three macros expand to nothing instead of staying in
  // the text, which leaves just the two bars.
  const Case cases[] = {
      {"two words", "USERNAME Ada Lovelace\r\n", "Ada Lovelace|Ada|Lovelace"},
      {"one word", "USERNAME Ada\r\n", "Ada|Ada|"},
      {"three words", "USERNAME Ada King Lovelace\r\n", "Ada King Lovelace|Ada|King Lovelace"},
      {"no USERNAME", "", "||"},
  };
  for (const Case& c : cases) {
    WrenfldScene scene;
    scene.Put("WRENFLD.CFG", "DEFAULTTAGFILE T.TAG\r\n" + c.userNameLine);
    scene.Put("T.TAG", "@NAME@|@FIRST@|@LAST@ on @D@, not @d@\r\n");
    scene.Put("REPLY.MSG", kHello);
    // The program reads the clock itself at some moment between these two calls, so its date must
    // equal one of them.
    std::string before = TodayText();
    auto result = scene.Run({"REPLY.MSG", "/Q"});
    std::string after = TodayText();
    EXPECT_EQ(ConsoleLines(result), WithBanner(kQuietWritten)) << c.name;
    std::string reply = scene.Get("REPLY.MSG");
    // The run may straddle midnight.
    EXPECT_TRUE(reply == kHello + Appended(c.expanded + " on " + before + ", not @d@") ||
                reply == kHello + Appended(c.expanded + " on " + after + ", not @d@"))
        << c.name << ": " << reply;
  }
}

TEST(WrenfldConfiguredRun, WhichTaglinesFileIsRead) {
  // Each file holds one line that names the file, so the tagline in the reply shows which one was
  // read.
  const Files taglinesFiles = {
      {"DEF.TAG", "from DEF\r\n"}, {"NAMED.TAG", "from NAMED\r\n"}, {"CMD.TAG", "from CMD\r\n"}};
  struct Case {
    const char* name;
    std::string configuration;
    std::string message;
    TextLines switches;
    std::string chosen;
  };
  // Just the name part of the pattern counts: the directory C:\MAIL and the extension .TXT do not
  // fit REPLY.MSG, yet "REP*" matches it. OTHER.MSG does not match.
  const std::string byName = "FILESPECFILE C:\\MAIL\\REP*.TXT NAMED.TAG\r\n";
  // DEFAULTTAGFILE and a matching FILESPECFILE set the same choice in file order, so the later
  // line wins. A match also turns /T off for good: with byName first and DEFAULTTAGFILE after it,
  // DEF.TAG is read although /TCMD.TAG was given.
  const Case cases[] = {
      {"DEFAULTTAGFILE", "DEFAULTTAGFILE DEF.TAG\r\n", "REPLY.MSG", {}, "from DEF"},
      {"/T wins over DEFAULTTAGFILE", "DEFAULTTAGFILE DEF.TAG\r\n", "REPLY.MSG", {"/TCMD.TAG"}, "from CMD"},
      {"the last /T wins, in any case",
       "DEFAULTTAGFILE DEF.TAG\r\n",
       "REPLY.MSG",
       {"/TDEF.TAG", "/tcmd.tag"},
       "from CMD"},
      {"a matching FILESPECFILE wins over /T",
       "DEFAULTTAGFILE DEF.TAG\r\n" + byName,
       "REPLY.MSG",
       {"/TCMD.TAG"},
       "from NAMED"},
      {"a FILESPECFILE that does not match leaves /T",
       "DEFAULTTAGFILE DEF.TAG\r\n" + byName,
       "OTHER.MSG",
       {"/TCMD.TAG"},
       "from CMD"},
      {"a later DEFAULTTAGFILE after a match, and /T still ignored",
       byName + "DEFAULTTAGFILE DEF.TAG\r\n",
       "REPLY.MSG",
       {"/TCMD.TAG"},
       "from DEF"},
      {"a lone * as the name matches any message", "FILESPECFILE *.XYZ NAMED.TAG\r\n", "OTHER.MSG", {}, "from NAMED"},
  };
  for (const Case& c : cases) {
    ExpectRun(c.name, Plus(taglinesFiles, {{"WRENFLD.CFG", c.configuration}, {c.message, kHello}}),
              Concat({{c.message, "/Q"}, c.switches}), c.message, kHello + Appended(c.chosen), kQuietWritten);
  }
}

TEST(WrenfldConfiguredRun, AlternateLists) {
  const Files taglinesFiles = {{"DEF.TAG", "from DEF\r\n"}, {"ALT.TAG", "from ALT\r\n"}, {"TEN.TAG", "from TEN\r\n"}};
  // Without a filled slot, /G ends the run instead of falling back to DEFAULTTAGFILE, although
  // that setting is present in these cases.
  const TextLines noLists = {"wrenfld: No Alternate lists were declared!", "Aborted."};
  struct Case {
    const char* name;
    std::string altLists;  // configuration lines
    TextLines switches;
    std::string messageAfter;
    TextLines console;
    int configProblems = 0;
  };
  // A slot is a single digit, and 0 is one of them. "10" and a slot without a file fill nothing
  // and count as one problem each, so /G then finds no list at all. The names in lower case also
  // have to find the files in upper case.
  const Case cases[] = {
      {"slot 3 alone", "ALTLIST 3 alt.tag\r\n", {"/G"}, kHello + Appended("from ALT"), kQuietWritten},
      {"0 fills a slot too", "ALTLIST 0 ten.tag\r\n", {"/g"}, kHello + Appended("from TEN"), kQuietWritten},
      {"without /G the lists are not used", "ALTLIST 3 alt.tag\r\n", {}, kHello + Appended("from DEF"), kQuietWritten},
      {"no list", "", {"/G"}, kHello, noLists},
      {"slot 10 written as 10 is no slot", "ALTLIST 10 ten.tag\r\n", {"/G"}, kHello, noLists, 1},
      {"a slot without a file", "ALTLIST 3\r\n", {"/G"}, kHello, noLists, 1},
  };
  for (const Case& c : cases) {
    // The draw is random: a single filled slot must win every time.
    for (int run = 0; run < 8; ++run) {
      // Built anew for each round, as ExpectRun makes its own directory; a reply that already held
      // a block from an earlier round would be refused.
      Files files =
          Plus(taglinesFiles, {{"WRENFLD.CFG", "DEFAULTTAGFILE DEF.TAG\r\n" + c.altLists}, {"REPLY.MSG", kHello}});
      ExpectRun(c.name, files, Concat({{"REPLY.MSG", "/Q"}, c.switches}), "REPLY.MSG", c.messageAfter, c.console,
                c.configProblems);
    }
  }
}

TEST(WrenfldConfiguredRun, ConfigurationInAnotherDirectory) {
  WrenfldScene scene;
  scene.MakeDirectory("setup");
  // A relative name in the file lives beside the file, not in the current directory.
  scene.Put("setup/My.Cfg", "DEFAULTTAGFILE T.TAG\r\n");
  scene.Put("setup/T.TAG", "beside the configuration\r\n");
  // A file of the same name in the current directory makes a wrong lookup show up as a wrong
  // tagline, not merely as a file that is missing.
  scene.Put("T.TAG", "in the current directory\r\n");
  scene.Put("REPLY.MSG", kHello);
  scene.SetConfiguration(scene.Path("setup/My.Cfg"));
  auto result = scene.Run({"REPLY.MSG", "/Q"});
  EXPECT_EQ(ConsoleLines(result), WithBanner(kQuietWritten));
  EXPECT_EQ(scene.Get("REPLY.MSG"), kHello + Appended("beside the configuration"));
  // "~" marks a changed file and "+" a new one. REPLY.MSG comes from the command line and is still
  // looked up in the current directory, unlike the names in the configuration.
  EXPECT_EQ(scene.Changes(), (TextLines{"~REPLY.MSG", "+setup/WRFCOUNT.DAT"}))
      << "the usage counts live beside the configuration";
}

TEST(WrenfldConfiguredRun, ConfigurationThatCannotBeOpened) {
  struct Case {
    const char* name;
    std::string configuration;  // relative to the directory
  };
  // A path that exists but is a directory must be reported just like a missing one. The directory
  // is made in both cases, so they differ in the configured path alone.
  const Case cases[] = {{"missing", "NONE.CFG"}, {"a directory", "setup"}};
  for (const Case& c : cases) {
    WrenfldScene scene;
    scene.MakeDirectory("setup");
    scene.Put("REPLY.MSG", kHello);
    scene.SetConfiguration(scene.Path(c.configuration));
    auto result = scene.Run({"REPLY.MSG", "/Q"});
    EXPECT_EQ(result.exitCode, 1) << c.name;
    // Read before the banner is written; the path as WRFCFG has it.
    EXPECT_EQ(ConsoleLines(result),
              (TextLines{"wrenfld: Cannot open " + scene.Path(c.configuration) + "!",
                         "wrenfld: WRFCFG names that file: set it to your WRENFLD.CFG, or unset it.", "Aborted."}))
        << c.name;
    // The run stops before it touches anything: the message keeps its bytes and no usage counts
    // appear.
    EXPECT_EQ(scene.Changes(), TextLines{}) << c.name;
  }
}

// The message has a tear line, so the place of the block tells whether CHECKTEARLINE was
// understood: above the tear line if it was, at the end of the message if not.
TEST(WrenfldConfiguredRun, KeywordSpelling) {
  const std::string message = "text\r\n--- Reader\r\n";
  const std::string cut = "text\r\n" + Appended("The quip") + "\r\n--- Reader\r\n";
  const std::string appended = message + Appended("The quip");
  struct Case {
    const char* name;
    std::string configuration;
    std::string messageAfter;
    TextLines console;
    int configProblems = 0;  // the ignored lines, which the run counts first
  };
  // DEFAULTTAGFILE is well formed throughout, so a tagline is written even when the other line is
  // ignored. Keywords start in the first column, and a tab does not end one: "CHECKTEARLINE" with
  // a tab behind it is an unknown word. A comment is skipped without counting as a problem.
  const Case cases[] = {
      {"upper case", "DEFAULTTAGFILE T.TAG\r\nCHECKTEARLINE\r\n", cut, kQuietWrittenAboveTearline},
      {"lower case", "defaulttagfile t.tag\r\nchecktearline\r\n", cut, kQuietWrittenAboveTearline},
      {"mixed case", "DefaultTagFile T.Tag\r\nCheckTearLine\r\n", cut, kQuietWrittenAboveTearline},
      {"LF line ends", "DEFAULTTAGFILE T.TAG\nCHECKTEARLINE\n", cut, kQuietWrittenAboveTearline},
      {"a blank before the keyword", "DEFAULTTAGFILE T.TAG\r\n CHECKTEARLINE\r\n", appended, kQuietWritten, 1},
      {"a tab after the keyword", "DEFAULTTAGFILE T.TAG\r\nCHECKTEARLINE\t\r\n", appended, kQuietWritten, 1},
      {"a comment", "DEFAULTTAGFILE T.TAG\r\n;CHECKTEARLINE\r\n", appended, kQuietWritten},
      {"misspelt", "DEFAULTTAGFILE T.TAG\r\nCHECKTEARLIN\r\n", appended, kQuietWritten, 1},
  };
  for (const Case& c : cases) {
    ExpectRun(c.name, {{"WRENFLD.CFG", c.configuration}, {"T.TAG", "The quip\r\n"}, {"REPLY.MSG", message}},
              {"REPLY.MSG", "/Q"}, "REPLY.MSG", c.messageAfter, c.console, c.configProblems);
  }
}

TEST(WrenfldConfiguredRun, NamesResolveWhateverTheirCaseOnDisk) {
  struct Case {
    const char* name;
    Files files;  // the message last
    TextLines arguments;
    std::string chosen;
  };
  // The files are given in another case than the configuration or command line uses, and a
  // backslash separates directories as a slash does. In the last case the configuration is empty,
  // so /T alone has to supply the taglines file.
  const Case cases[] = {
      {"taglines file and message",
       {{"WRENFLD.CFG", "defaulttagfile mixed.tag\r\n"}, {"Mixed.Tag", "from Mixed\r\n"}, {"Reply.Msg", kHello}},
       {"reply.msg", "/q"},
       "from Mixed"},
      {"a taglines file in a subdirectory, DOS separator",
       {{"WRENFLD.CFG", "DEFAULTTAGFILE tags\\fun.tag\r\n"},
        {"Tags/", ""},
        {"Tags/Fun.TAG", "from Tags\r\n"},
        {"REPLY.MSG", kHello}},
       {"REPLY.MSG", "/Q"},
       "from Tags"},
      {"an alternate list",
       {{"WRENFLD.CFG", "ALTLIST 5 alt/x.tag\r\n"}, {"Alt/", ""}, {"Alt/X.Tag", "from Alt\r\n"}, {"REPLY.MSG", kHello}},
       {"REPLY.MSG", "/Q", "/G"},
       "from Alt"},
      {"a message in a subdirectory, DOS separator",
       {{"WRENFLD.CFG", "DEFAULTTAGFILE T.TAG\r\n"},
        {"T.TAG", "from T\r\n"},
        {"Mail/", ""},
        {"Mail/Reply.Msg", kHello}},
       {"mail\\reply.msg", "/Q"},
       "from T"},
      {"/T",
       {{"WRENFLD.CFG", ""}, {"cmd.Tag", "from cmd\r\n"}, {"REPLY.MSG", kHello}},
       {"REPLY.MSG", "/Q", "/Tcmd.tag"},
       "from cmd"},
  };
  // The message changed is the one on disk: no new file under the name as typed.
  for (const Case& c : cases)
    ExpectRun(c.name, c.files, c.arguments, c.files.back().first, kHello + Appended(c.chosen), kQuietWritten);
}

TEST(WrenfldConfiguredRun, TaglineAlreadyInTheMessage) {
  // The old quip is not the one in T.TAG, so what the check detects is an earlier block of any
  // wording, not a repeat of the same tagline.
  const std::string message = "text\r\n... an old quip\r\n___ Wrenfold v1.58\r\n";
  // The check comes after the preparing and loading steps, so their lines are still printed. The
  // closing "Aborted." makes ExpectRun expect status 1.
  const TextLines skipped =
      Concat({kQuietPrepare, kQuietLoad, {"wrenfld: Tagline was already detected. Skipping.", "Aborted."}});
  struct Case {
    const char* name;
    std::string configuration;
    TextLines switches;
    std::string messageAfter;
    TextLines console;
  };
  // With the check off, a second block is added below the first, which is neither replaced nor
  // removed. The switch on the command line turns the check back on despite the configuration.
  const Case cases[] = {
      {"checked by default", "DEFAULTTAGFILE T.TAG\r\n", {}, message, skipped},
      {"NOTAGLINECHECK adds another",
       "DEFAULTTAGFILE T.TAG\r\nNOTAGLINECHECK\r\n",
       {},
       message + Appended("The quip"),
       kQuietWritten},
      {"/C wins over NOTAGLINECHECK", "DEFAULTTAGFILE T.TAG\r\nNOTAGLINECHECK\r\n", {"/c"}, message, skipped},
  };
  for (const Case& c : cases) {
    ExpectRun(c.name, {{"WRENFLD.CFG", c.configuration}, {"T.TAG", "The quip\r\n"}, {"REPLY.MSG", message}},
              Concat({{"REPLY.MSG", "/Q"}, c.switches}), "REPLY.MSG", c.messageAfter, c.console);
  }
}

// "@QUITQ" as the quote file, from any setting that names one and in any
// case, inserts no header: the run writes its tagline as without a quote file.
TEST(WrenfldConfiguredRun, TheReservedQuoteNameInsertsNoHeader) {
  const std::string marked = "Hello\r\n";
  struct Case {
    const char* name;
    std::string configuration;  // besides DEFAULTTAGFILE
    TextLines arguments;
    Files more;
  };
  // ECHOIDQUOTE needs the matching /E switch and FILESPECQUOTE a message that fits its pattern;
  // without them the setting would not apply and the case would prove nothing. The script case
  // names the quote file from outside the configuration.
  const Case cases[] = {
      {"QUOTEFILE", "QUOTEFILE @QUITQ\r\n", {"REPLY.MSG", "/Q"}, {}},
      {"in lower case", "QUOTEFILE @quitq\r\n", {"REPLY.MSG", "/Q"}, {}},
      {"ECHOIDQUOTE", "ECHOIDQUOTE LOCAL @QUITQ\r\n", {"REPLY.MSG", "/ELOCAL+", "/Q"}, {}},
      {"FILESPECQUOTE", "FILESPECQUOTE *.MSG @QuitQ\r\n", {"REPLY.MSG", "/Q"}, {}},
      {"a script's QUOTEFILE", "", {"REPLY.MSG", "/UQ.SCR", "/Q"}, {{"Q.SCR", "QUOTEFILE @QUITQ\r\n"}}},
  };
  for (const Case& c : cases) {
    // Both the reply and the console must equal those of a run without a quote file, so a
    // complaint about a file that cannot be found would fail as well. Only the script case has
    // extra files, and it prints one more line before the others.
    ExpectRun(c.name,
              Plus({{"WRENFLD.CFG", "DEFAULTTAGFILE T.TAG\r\n" + c.configuration},
                    {"T.TAG", "Only one\r\n"},
                    {"REPLY.MSG", marked}},
                   c.more),
              c.arguments, "REPLY.MSG", marked + Appended("Only one"),
              c.more.empty() ? kQuietWritten : Concat({{"Running script."}, kQuietWritten}));
  }
}

}  // namespace
}  // namespace wrf
