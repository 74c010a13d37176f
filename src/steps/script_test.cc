// The script of /U: its lines run one by one, IF blocks with their else parts, the statements that set the files.
#include "steps/script.h"

#include <gtest/gtest.h>

#include <functional>
#include <random>
#include <string>
#include <vector>

#include "platform/exit.h"
#include "testing/fake_ui.h"
#include "testing/temp_dir.h"

namespace wrf {
namespace {

using testing::FakeUi;
using testing::TempDir;
using testing::WriteFile;

// Runs whole scripts from a file and judges them by what they leave behind: settings, console
// output, UI events and the error that ended them. Run writes the script text and passes its name
// to RunFile, which starts with fresh settings, UI and console and turns a program exit into its
// message. The file statements double as probes, since the names that end up set show which lines
// were executed. Tables cover statements, blocks, line ends and errors; very large and randomly
// changed scripts follow.
constexpr char kScript[] = "S.SCR";
// True because RunFile sets the user name to Robin and text comparison ignores case.
const std::string kTrue = "IF USERNAME=\"robin\"";
const std::string kFalse = "IF USERNAME=\"nobody\"";

// The lines joined with CR LF, each ended.
std::string Script(const std::vector<std::string>& lines, const std::string& end = "\r\n") {
  // The last line gets its end too; a script that stops without one has to be written out by hand.
  std::string text;
  for (const std::string& line : lines) text += line + end;
  return text;
}

// Settings, UI and console are new for each run and can be inspected until the next one. Options,
// message info, clock and the name rule keep what a test puts into them over all its runs.
class ScriptTest : public ::testing::Test {
 protected:
  // Runs the script text; the error message it ended the run with, or "" when the run goes on.
  std::string Run(const std::string& script, bool quiet = false) {
    // Tests reuse this one file name; a test about a missing or differently spelled file calls
    // RunFile itself.
    WriteFile(dir_ / kScript, script);
    return RunFile(kScript, quiet);
  }

  std::string RunFile(const std::string& name, bool quiet = false) {
    // Without this reset, names set by one table row would still show in Files() for the next.
    settings_ = Settings();
    settings_.userName = "Robin";
    ui_ = std::make_unique<FakeUi>(quiet);
    console_ = std::make_unique<CapturedConsole>();
    // A new context for each run, so line numbers do not carry over from the script before.
    ScriptContext context{settings_, options_, info_, *ui_, clock_, *console_, standIns_};
    // Empty unless a test sets it; names then stay as written.
    context.fileNameRule = fileNameRule_;
    try {
      RunScript(name, context);
    } catch (const ProgramExit&) {
      // Not empty, so an exit without a message cannot pass for a run that went on.
      return ui_->errors.empty() ? "ended without a message" : ui_->errors.back();
    }
    // Also the result for an unreadable script outside quiet mode, where the error is shown but
    // the run continues; such a test must look at the UI's events.
    return "";
  }

  // The three file settings, "|"-separated: what the executed statements left.
  std::string Files() const {
    // The order is taglines, signature, quote, and unset names leave their place empty: "a||q"
    // means no signature file.
    return settings_.taglinesFile + "|" + settings_.signatureFile + "|" + settings_.quoteFile;
  }

  TempDir dir_;
  Settings settings_;
  RunOptions options_;
  MessageInfo info_;
  FakeClock clock_;
  std::unique_ptr<FakeUi> ui_;
  std::unique_ptr<CapturedConsole> console_;
  StandIns standIns_;
  std::function<std::string(std::string_view)> fileNameRule_;
};

TEST_F(ScriptTest, Statements) {
  // What a run leaves as the custom line when no CUSTOMLINE gives it text.
  const std::string banner = kBannerCustomLine;
  struct Case {
    const char* name;
    std::vector<std::string> lines;
    std::string files;
    std::string customLine;
    std::string console{};  // a case may leave it out
  };
  // Some widths cover more than the argument. "TAGFILE " takes 8 characters of a line cut to 255,
  // which leaves 247 of the 300. The custom line's 70 include the banner, so 52 of the 60 remain.
  // Two blanks after a word make the second field empty, and that clears a name set before, as
  // with q.hdr. The row with bytes of any kind passes its length of 16, since the literal would
  // otherwise end at its NUL; 8 of them are the name.
  const Case cases[] = {
      {"nothing but comments and other words",
       {"; a comment", ";TAGFILE X.TAG", "", "   ", "HELLO there", "ENDIF", "ENDELSE", "TAGFILES X.TAG"},
       "||",
       banner},
      {"the files as written",
       {"TAGFILE Lake.Tag", "SIGNFILE ~/robin.sig", "QUOTEFILE q.hdr"},
       "Lake.Tag|~/robin.sig|q.hdr",
       banner},
      {"words in any case, leading blanks",
       {"   tagfile a.tag", "\tTAGFILE b.tag", "SignFile s.sig"},
       "a.tag|s.sig|",
       banner},
      {"the second field only", {"TAGFILE a.tag and more"}, "a.tag||", banner},
      {"two blanks give an empty name",
       {"QUOTEFILE q.hdr", "TAGFILE x", "TAGFILE  b.tag", "QUOTEFILE  q2"},
       "||",
       banner},
      {"no argument", {"TAGFILE"}, "||", banner},
      {"the last one wins", {"TAGFILE a.tag", "TAGFILE b.tag"}, "b.tag||", banner},
      {"file names cut to 70",
       {"SIGNFILE " + std::string(80, 's'), "QUOTEFILE " + std::string(71, 'q')},
       "|" + std::string(70, 's') + "|" + std::string(70, 'q'),
       banner},
      {"a taglines file name of up to 255", {"TAGFILE " + std::string(300, 't')}, std::string(247, 't') + "||", banner},
      {"custom line after the word and one blank", {"CUSTOMLINE by the lake"}, "||", banner + "by the lake"},
      {"custom line keeps a second blank", {"customline  by the lake"}, "||", banner + " by the lake"},
      {"custom line cut to 70", {"CUSTOMLINE " + std::string(60, 'c')}, "||", banner + std::string(52, 'c')},
      {"custom line without text", {"CUSTOMLINE x", "CUSTOMLINE"}, "||", banner},
      {"beep", {"BEEP", "beep twice"}, "||", banner, "\a\a"},
      {"a statement word longer than 50", {"TAGFILE" + std::string(60, 'x') + " a.tag"}, "||", banner},
      {"IF without a blank is no IF", {"IF(USERNAME=\"nobody\")", "TAGFILE a.tag", "ENDIF"}, "a.tag||", banner},
      {"IF alone is no IF", {"IF", "TAGFILE a.tag"}, "a.tag||", banner},
      {"bytes of any kind",
       {std::string("TAGFILE a\0\x01\xff.tag", 16), "\x1b[2J"},
       std::string("a\0\x01\xff.tag", 8) + "||",
       banner},
  };
  for (const Case& c : cases) {
    // An empty outcome is part of each case: words that are no statement are passed over, not
    // reported.
    EXPECT_EQ(Run(Script(c.lines)), "") << c.name;
    EXPECT_EQ(Files(), c.files) << c.name;
    EXPECT_EQ(settings_.customLine, c.customLine) << c.name;
    EXPECT_EQ(console_->text(), c.console) << c.name;
  }
}

// The names that TAGFILE, SIGNFILE and QUOTEFILE write go through the rule
// of the configuration's names, after the cut to their width.
TEST_F(ScriptTest, FileNamesGoThroughTheNameRule) {
  fileNameRule_ = [](std::string_view written) { return "/home/robin/" + std::string(written); };
  EXPECT_EQ(Run(Script({"TAGFILE night.tag", "SIGNFILE " + std::string(75, 's'), "QUOTEFILE q.hdr", "CUSTOMLINE x"})),
            "");
  // The 75 characters are cut to 70 first and the directory is added afterwards, so the result may
  // be longer than 70.
  EXPECT_EQ(Files(), "/home/robin/night.tag|/home/robin/" + std::string(70, 's') + "|/home/robin/q.hdr");
  // The custom line is no file name and must not pass through the rule.
  EXPECT_EQ(settings_.customLine, std::string(kBannerCustomLine) + "x");
}

// A UTF-8 script names files as the file system holds them: in UTF-8, and
// with characters the code page lacks, not as the inside text it was read as.
TEST_F(ScriptTest, NamesOfAUtf8ScriptKeepTheirBytes) {
  // The literal is split because "c" is a hexadecimal digit and would otherwise be read as part of
  // the escape before it.
  const std::string night =
      "N\xC3\xA4"
      "chte.tag";                                                 // a letter of the code page
  const std::string quote = "\xE2\x80\x9CQuote\xE2\x80\x9D.hdr";  // characters it lacks
  EXPECT_EQ(Run(Script({"TAGFILE " + night, "QUOTEFILE " + quote, "SIGNFILE plain.sig"})), "");
  EXPECT_EQ(Files(), night + "|plain.sig|" + quote);
  // and compares them as it wrote them.
  EXPECT_EQ(Run(Script({"QUOTEFILE " + quote, "IF QUOTEFILE=\"" + quote + "\"", "TAGFILE matched.tag", "ENDIF"})), "");
  // Set only if the condition held, that is, if the stored name and the quoted name in the IF line
  // compare equal.
  EXPECT_EQ(settings_.taglinesFile, "matched.tag");
  // A code page 437 script keeps its bytes too.
  EXPECT_EQ(Run(Script({"TAGFILE N\x84"
                        "chte.tag"})),
            "");
  // A lone 0x84 is not valid UTF-8, so this script is not taken for a UTF-8 one.
  EXPECT_EQ(settings_.taglinesFile,
            "N\x84"
            "chte.tag");
}

// Blocks do not nest by counting. A skipped part runs to the first line that begins with its end
// word in column 1, whatever IF lines lie between. In parts that run, one ENDIF closes all that
// are open, and an end word outside a block is passed over like any unknown word.
TEST_F(ScriptTest, Blocks) {
  struct Case {
    const char* name;
    std::vector<std::string> lines;
    std::string files;
  };
  // In the row where a nested IF ran, kFalse skips "TAGFILE a" up to ENDIF, which also closes the
  // outer part. "SIGNFILE b" then stands outside any block, "ENDIF ELSE" opens nothing, and
  // "QUOTEFILE q" runs, giving "|b|q". If the outer part were still open there, its else part
  // would be skipped and q would be missing.
  const Case cases[] = {
      {"true", {kTrue, "TAGFILE a", "ENDIF", "SIGNFILE b"}, "a|b|"},
      {"false", {kFalse, "TAGFILE a", "ENDIF", "SIGNFILE b"}, "|b|"},
      {"true with an else part", {kTrue, "TAGFILE a", "ENDIF ELSE", "TAGFILE b", "ENDELSE", "QUOTEFILE q"}, "a||q"},
      {"false with an else part", {kFalse, "TAGFILE a", "ENDIF ELSE", "TAGFILE b", "ENDELSE", "QUOTEFILE q"}, "b||q"},
      {"the end words in any case", {kFalse, "TAGFILE a", "endif else", "TAGFILE b", "EndElse", "QUOTEFILE q"}, "b||q"},
      {"ENDIF ELSE with a trailing blank opens no else part",
       {kTrue, "TAGFILE a", "ENDIF ELSE ", "SIGNFILE b", "ENDELSE"},
       "a|b|"},
      {"an indented ENDIF ends a part that runs", {kTrue, "TAGFILE a", "   ENDIF", "SIGNFILE b"}, "a|b|"},
      {"an indented ENDIF ELSE opens the else part",
       {kTrue, "TAGFILE a", "  endif else", "SIGNFILE b", "ENDELSE"},
       "a||"},
      {"a skipped part ends only at ENDIF in column 1",
       {kFalse, "TAGFILE a", "  ENDIF", "SIGNFILE b", "ENDIF", "QUOTEFILE q"},
       "||q"},
      {"a skipped else part ends only at ENDELSE in column 1",
       {kTrue, "ENDIF ELSE", "TAGFILE a", " ENDELSE", "SIGNFILE b", "ENDELSE", "QUOTEFILE q"},
       "||q"},
      {"any line that begins with ENDIF ends the part", {kTrue, "TAGFILE a", "ENDIFFY", "SIGNFILE b"}, "a|b|"},
      {"a skipped IF is not counted: its ENDIF ends the outer part",
       {kFalse, kTrue, "TAGFILE a", "ENDIF", "SIGNFILE b", "ENDIF", "QUOTEFILE q"},
       "|b|q"},
      {"a nested IF that ran ends the outer part with its own ENDIF",
       {kTrue, kFalse, "TAGFILE a", "ENDIF", "SIGNFILE b", "ENDIF ELSE", "QUOTEFILE q", "ENDELSE"},
       "|b|q"},
      {"a nested else part's ENDELSE ends the outer else part",
       {kFalse, "TAGFILE a", "ENDIF ELSE", kTrue, "SIGNFILE b", "ENDIF ELSE", "TAGFILE c", "ENDELSE", "QUOTEFILE q",
        "ENDELSE"},
       "|b|q"},
      {"nested blocks in order",
       {kTrue, "TAGFILE a", kFalse, "TAGFILE b", "ENDIF ELSE", "SIGNFILE s", "ENDELSE", "QUOTEFILE q", "ENDIF"},
       "a|s|q"},
      {"a commented IF opens nothing", {"; " + kFalse, "TAGFILE a", "ENDIF"}, "a||"},
      {"the block's last line ends the file", {kFalse, "TAGFILE a", "ENDIF"}, "||"},
  };
  for (const Case& c : cases) {
    // Checks the block structure as well, because a part left open at the end of the script is an
    // error.
    EXPECT_EQ(Run(Script(c.lines)), "") << c.name;
    EXPECT_EQ(Files(), c.files) << c.name;
  }
}

// The lines have both a skipped part and an else part that runs, so end words must be recognized
// in both states under each line end.
TEST_F(ScriptTest, LineEnds) {
  const std::vector<std::string> lines = {kFalse, "TAGFILE a", "ENDIF ELSE", "TAGFILE b", "ENDELSE", "SIGNFILE s"};
  for (std::string end : {"\r\n", "\n", "\r"}) {
    EXPECT_EQ(Run(Script(lines, end)), "");
    EXPECT_EQ(Files(), "b|s|");
  }
  // The line before Ctrl-Z has been executed and keeps its effect; b.tag's place would otherwise
  // hold the name after it.
  EXPECT_EQ(Run("TAGFILE a\r\n\x1aTAGFILE b\r\n"), "");  // Ctrl-Z ends the script
  EXPECT_EQ(Files(), "a||");
  EXPECT_EQ(Run("TAGFILE last"), "");  // no line end at all
  EXPECT_EQ(Files(), "last||");
}

TEST_F(ScriptTest, ErrorsNameTheLastLineRead) {
  // Moves the lines behind it past 256, where the reported number starts again.
  const std::string comments = Script(std::vector<std::string>(299, "; filler"));
  struct Case {
    const char* name;
    std::string script;
    std::string message;
  };
  const Case cases[] = {
      {"true part without ENDIF", Script({kTrue, "TAGFILE a"}),
       "Script Error in line 2: IF Senetence must be ended with ENDIF!"},
      {"IF on the last line", Script({"TAGFILE a", kTrue}),
       "Script Error in line 2: IF Senetence must be ended with ENDIF!"},
      {"skipped part without ENDIF counts its lines", Script({kFalse, "TAGFILE a", "  ENDIF", "SIGNFILE b"}),
       "Script Error in line 4: IF Senetence must be ended with ENDIF!"},
      {"false IF on the last line", Script({kFalse}), "Script Error in line 1: IF Senetence must be ended with ENDIF!"},
      {"skipped else part without ENDELSE", Script({kTrue, "ENDIF ELSE", "TAGFILE b", " ENDELSE"}),
       "Script Error in line 4: ELSE Senetence must be ended with ENDELSE!"},
      {"else part that runs without ENDELSE", Script({kFalse, "ENDIF ELSE", "TAGFILE b"}),
       "Script Error in line 3: ELSE Senetence must be ended with ENDELSE!"},
      {"ENDIF ELSE on the last line", Script({kFalse, "ENDIF ELSE"}),
       "Script Error in line 2: ELSE Senetence must be ended with ENDELSE!"},
      {"a condition's error", Script({"", "; next", "  IF CURTIME=\"12:00\"", "ENDIF"}),
       "Script Error in line 3: Operand mismatches."},
      {"line numbers wrap at 256", comments + Script({"IF ROBIN=\"x\"", "ENDIF"}),
       "Script Error in line 44: Invalid IF/ELSE token!"},
      {"skipped lines count towards the wrap", Script({kFalse}) + comments + Script({"ENDIF", "IF SUBJECT>"}),
       "Script Error in line 46: Invalid IF/ELSE token!"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Run(c.script), c.message) << c.name;
    // A script error ends the program even outside quiet mode, unlike a script that cannot be
    // read.
    EXPECT_TRUE(ui_->fatalExit) << c.name;
    EXPECT_EQ(ui_->openNotices, 0) << c.name << ": the notice is closed on the way out";
  }
}

TEST_F(ScriptTest, NoticeAndAScriptThatCannotBeRead) {
  EXPECT_EQ(Run("TAGFILE a\r\n"), "");
  ASSERT_EQ(ui_->notices.size(), 1u);
  EXPECT_EQ(ui_->notices[0].dialog, DialogId::kScriptRun);
  EXPECT_EQ(ui_->notices[0].text, "     Running script...    ");
  // The notice is closed before the cursor is hidden, and the same pair must follow when reading
  // fails.
  EXPECT_EQ(ui_->events,
            (std::vector<std::string>{"notice:     Running script...    ", "close-notice", "hide-cursor"}));

  // The run goes on without the script...
  EXPECT_EQ(RunFile("NOSUCH.SCR"), "");
  // The error appears while the notice is still open.
  EXPECT_EQ(ui_->events, (std::vector<std::string>{"notice:     Running script...    ",
                                                   "error:Cannot read script file.", "close-notice", "hide-cursor"}));
  EXPECT_EQ(Files(), "||");
  // ...except in quiet mode, where the message ends it.
  EXPECT_EQ(RunFile("NOSUCH.SCR", true), "Cannot read script file.");
  // In quiet mode the notice and the error become plain console lines.
  EXPECT_EQ(ui_->consoleLines, (std::vector<std::string>{"Running script.", "Cannot read script file."}));
  EXPECT_TRUE(ui_->fatalExit);
}

TEST_F(ScriptTest, ScriptNamesAreLookedUpCaseBlind) {
  // Stored in lower case and asked for in upper case, which matters on file systems that tell the
  // two apart.
  WriteFile(dir_ / "evening.scr", "TAGFILE night.tag\r\n");
  EXPECT_EQ(RunFile("EVENING.SCR"), "");
  EXPECT_EQ(Files(), "night.tag||");
}

// The nested IF lines would use up the stack if each open part cost a level of recursion.
TEST_F(ScriptTest, HugeScriptsRunInOnePass) {
  constexpr int kLines = 100000;
  std::string nested;
  for (int i = 0; i < kLines; ++i) nested += kTrue + "\r\n";
  EXPECT_EQ(Run(nested + "ENDIF\r\nTAGFILE after\r\n"), "");
  EXPECT_EQ(Files(), "after||") << "one ENDIF closes every part that runs";

  // All parts are still open at the end, and the run must report that once.
  EXPECT_EQ(Run(nested), "Script Error in line 160: IF Senetence must be ended with ENDIF!");  // 100000 mod 256

  // Lines of 300 equal bytes, each byte but the line ends and Ctrl-Z, NUL among them.
  std::string skipped = kFalse + "\r\n";
  for (int i = 0; i < kLines; ++i) {
    char c = static_cast<char>(i % 256);
    // These three would break the line or end the script early, so NUL takes their place.
    if (c == '\n' || c == '\r' || c == '\x1a') c = '\0';
    // Ended with CR alone although the first line ends with CR LF, so the script mixes its line
    // ends. It comes to about 30 MB, all of it in one skipped part.
    skipped += std::string(300, c) + "\r";
  }
  EXPECT_EQ(Run(skipped + "ENDIF\rTAGFILE after\r"), "");
  EXPECT_EQ(Files(), "after||");
}

// Mutations of a script that uses every statement and operator: whatever the
// bytes, the script runs to its end or stops with a script error.
TEST_F(ScriptTest, MutatedScriptsEndInAnOrderlyWay) {
  WriteFile(dir_ / "reply.msg", "Hello,\r\nthe old car again.\r\n");
  // Set in the options, which RunFile does not reset, so the KEYWORD and MSGFILE conditions have a
  // real message in each round.
  options_.messageFile = "reply.msg";
  const std::string seed =
      Script({"; evening taglines", "IF ((CURTIME>18:00)|(CURTIME<06:00))&(CURDATE>01-01-00)", "  TAGFILE night.tag",
              "  IF KEYWORD=\"old car,boat\"", "    SIGNFILE car.sig", "  ENDIF ELSE", "    QUOTEFILE q.hdr",
              "  ENDELSE", "ENDIF ELSE", "  CUSTOMLINE by day", "ENDELSE", "IF (MSGFILE=\"*.MSG\")&(USERNAME!\"\")",
              "BEEP", "ENDIF", "IF (ECHOID=\"X\")|(SUBJECT<\"M\")|(MSGTIME>12:00)", "TAGFILE x.tag", "ENDIF"});
  // The length of 16 keeps the NUL at the end of the literal. Inserted bytes come from the
  // script's own syntax, so that they disturb its structure more often than random bytes would.
  const std::string alphabet = std::string("()|&=!<>\"-: \r\n\x1a\0", 16) + "ENDIFELSEKEYWORDCURTIME";
  // The fixed seed repeats the same scripts on each run, though another standard library may draw
  // different numbers from it.
  std::mt19937 random(1994);
  // Gives 0 to n - 1. n must not be 0, as n - 1 would wrap around to the largest value.
  auto below = [&](std::size_t n) { return std::uniform_int_distribution<std::size_t>(0, n - 1)(random); };
  int orderlyErrors = 0;
  for (int round = 0; round < 3000; ++round) {
    std::string script = seed;
    // One to eight edits. An erase can empty the script, and the loop must stop then, because
    // below needs a size above 0.
    for (int edits = 1 + static_cast<int>(below(8)); edits > 0 && !script.empty(); --edits) {
      const std::size_t at = below(script.size());
      switch (below(4)) {
        case 0:
          script[at] = static_cast<char>(below(256));
          break;
        case 1:
          script.insert(at, 1, alphabet[below(alphabet.size())]);
          break;
        case 2:
          // Removes up to 19 bytes; erase itself stops at the end of the string.
          script.erase(at, below(20));
          break;
        default:
          // Copies up to 299 bytes of the script to another place, which doubles IF lines and end
          // words. substr makes its own copy, so the insertion does not disturb its source.
          script.insert(at, script.substr(below(script.size()), below(300)));
      }
    }
    const std::string outcome = Run(script);
    if (!outcome.empty()) {
      // Stops at the first exit that is no script error; an exit without a message fails here too.
      ASSERT_TRUE(outcome.starts_with("Script Error in line ")) << outcome;
      ++orderlyErrors;
    }
  }
  // Guards the test itself: if all rounds ran through, the check of the messages would have proved
  // nothing.
  EXPECT_GT(orderlyErrors, 0) << "the mutations never reached an error path";
}

}  // namespace
}  // namespace wrf
