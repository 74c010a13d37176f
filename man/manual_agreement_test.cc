// The manual pages against the code: every keyword, default, limit, delay and error text they state.
#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <regex>
#include <set>
#include <sstream>
#include <string>

#include "config/configuration.h"
#include "platform/memory.h"
#include "platform/random.h"
#include "steps/script_expression.h"
#include "testing/fake_ui.h"
#include "testing/manual_pages.h"
#include "testing/temp_dir.h"
#include "text/key_decoder.h"
#include "text/stand_ins.h"

namespace wrf {
namespace {

// Holds the manual pages to the values the code itself gives, so that a changed default, limit,
// delay or error text fails here until the page follows. Page loads a page's roff source,
// Paragraph cuts out one keyword's entry, and Plain undoes escaped hyphens before words are
// searched. The configuration tests compare a fresh Settings, or one filled by a real
// ReadConfiguration run, with wrenfld.cfg.5; the others check the key decoder, the script error
// constants and the install prefix. A page that can't be opened reads as empty text and shows up
// as a failed match or a failed emptiness check.
std::string Page(const std::string& name) {
  std::ifstream in(std::string(WRF_MAN_DIR) + "/" + name);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// A .TP paragraph's tag names its keywords in bold: the first word, and each word after a
// separator ("\fR, \fP" or ", "). Values such as AUTO or FAIR follow a plain blank and are not
// keywords.
std::set<std::string> TaggedKeywords(const std::string& page) {
  static const std::regex kTag(R"(\.TP\n\.B[IR]? ([^\n]*))");
  // A keyword has at least three characters. In a tag like CHARSET AUTO only CHARSET is found,
  // because AUTO follows neither the line start nor a separator.
  static const std::regex kWord(R"((?:^|\\fP" |", " )([A-Z][A-Z0-9_]{2,})\b)");
  std::set<std::string> found;
  for (auto tag = std::sregex_iterator(page.begin(), page.end(), kTag); tag != std::sregex_iterator(); ++tag) {
    // The inner iterator points into this string, so it has to be a named copy that outlives the
    // loop; a temporary would leave it dangling.
    const std::string line = (*tag)[1].str();
    for (auto word = std::sregex_iterator(line.begin(), line.end(), kWord); word != std::sregex_iterator(); ++word)
      found.insert((*word)[1].str());
  }
  return found;
}

// The paragraph whose tag starts with `keyword`, up to the next paragraph or section.
std::string Paragraph(const std::string& page, const std::string& keyword) {
  // The keyword must directly follow the bold macro, so CHARSET doesn't find REPLYCHARSET, and the
  // closing word boundary keeps it from matching a longer keyword that begins the same way.
  const std::regex start("\\.TP\\n\\.B[IR]? " + keyword + "\\b");
  std::smatch found;
  if (!std::regex_search(page, found, start)) return {};
  const std::size_t from = static_cast<std::size_t>(found.position(0));
  const std::size_t to = page.find("\n.TP\n", from + 1);
  const std::size_t section = page.find("\n.SH ", from + 1);
  // Either search may give npos; min then picks the other one. With both npos the length is larger
  // than what is left, and substr simply runs to the end of the page.
  return page.substr(from, std::min(to, section) - from);
}

// Roff writes a literal hyphen as a backslash and a hyphen, while the strings of the code hold the
// bare one.
std::string Plain(const std::string& roff) { return std::regex_replace(roff, std::regex(R"(\\-)"), "-"); }

// Checks both directions: a keyword the reader knows but the page lacks, and one the page tags but
// the reader doesn't know. A new .TP tag that begins with a capitalised word counts as a keyword
// here, even if it is meant as something else.
TEST(ConfigurationManual, NamesEveryKeywordOfTheReaderAndNoOther) {
  std::set<std::string> known;
  for (std::string_view keyword : ConfigurationKeywords()) known.insert(std::string(keyword));
  // Guards against a nearly empty keyword list, with which the loops below would prove little.
  ASSERT_GT(known.size(), 40u);
  const std::set<std::string> documented = TaggedKeywords(Page("wrenfld.cfg.5"));
  for (const std::string& keyword : known)
    EXPECT_TRUE(documented.count(keyword)) << keyword << " is not in wrenfld.cfg(5)";
  for (const std::string& keyword : documented) EXPECT_TRUE(known.count(keyword)) << keyword << " is no keyword";
}

// The defaults the page states, from a Settings that no line has changed.
TEST(ConfigurationManual, DefaultsAreTheSettingsBeforeAnyLine) {
  const Settings fresh;
  const auto quoted = [](const std::string& text) { return "\"" + text + "\""; };
  struct Case {
    const char* keyword;
    std::string stated;
  };
  // The expected words are built from the fresh Settings, so a changed default changes what is
  // searched for. The cast to unsigned char keeps a code above 127 positive, 200 rather than -56.
  // A question mark stands for a default these rows have no wording for.
  const Case cases[] = {
      {"RANDOMRECENT", std::to_string(fresh.randomRecent)},
      {"TITLE_TAG", quoted(fresh.titleTag) + ", " + quoted(fresh.titleExpand) + ", " + quoted(fresh.titleError) + ", " +
                        quoted(fresh.titleNotify) + ", " + quoted(fresh.titleHelp) + ", " + quoted(fresh.titleSearch)},
      {"MOREMESSAGE", quoted(fresh.moreMessage)},
      {"HEBFILTER", std::string("the character is ") + fresh.hebrewFilterChar},
      {"INPUTCHAR", "(code " + std::to_string(static_cast<unsigned char>(fresh.inputChar)) + ")"},
      {"SCREENBLANKER", std::to_string(fresh.screenBlankerSeconds) + ", never"},
      {"CUSTOMLINE", fresh.customLine == kBannerCustomLine ? "the banner alone" : fresh.customLine},
      {"CHARSET", fresh.charset == CharsetSetting::kAuto ? "AUTO" : "?"},
      {"REPLYCHARSET", fresh.replyCharset == CharsetSetting::kAuto ? "AUTO" : "?"},
      {"CHECKTEARLINE", fresh.checkTearline ? "on" : "off"},
      {"SIGDASHES", fresh.signatureDashes ? "on" : "off"},
      {"REPLYCRLF", fresh.replyCrLf ? "on" : "off"},
      {"MACROQUOTE", fresh.macroQuote ? "on" : "off"},
      {"NOTAGLINECHECK", fresh.checkTaglines ? "the check is on" : "the check is off"},
      {"DISABLECOUNTERS", fresh.countersEnabled && fresh.encodingEnabled ? "both are on" : "?"},
  };
  const std::string page = Page("wrenfld.cfg.5");
  for (const Case& c : cases) {
    const std::string paragraph = Plain(Paragraph(page, c.keyword));
    const std::size_t from = paragraph.find("Default: ");
    ASSERT_NE(from, std::string::npos) << c.keyword << " has no default\n" << paragraph;
    // Stops before the example, so that a value shown only there can't pass for the default.
    // Without an example the length runs past the end and substr takes the rest of the paragraph.
    const std::string sentence = paragraph.substr(from, paragraph.find("\nExample", from) - from);
    EXPECT_NE(sentence.find(c.stated), std::string::npos)
        << c.keyword << ": " << sentence << " should say " << c.stated;
  }
}

// The limits the page states, as the reader cuts a longer value.
class ConfigurationLimits : public ::testing::Test {
 protected:
  // Runs the real reader on a configuration of one line and returns what it left in the settings.
  // Each call overwrites the same file.
  Settings Read(const std::string& line) {
    // The temporary stream is closed at the end of this statement, so the line is on disk before
    // ReadConfiguration opens the file.
    std::ofstream(dir.path() + "/WRENFLD.CFG") << line << "\r\n";
    testing::FakeUi ui;
    Random random(1);
    FakeMemory memory(1u << 20);
    ConfigurationPlaces beside{[](std::string_view) { return std::string(); }, dir.path() + "/wrenfld"};
    StandIns standIns;
    Settings settings;
    ReadConfiguration(kConfigurationFileName, RunOptions{}, settings, {ui, random, memory, beside, standIns});
    return settings;
  }
  testing::TempDir dir;
};

// Feeds the reader a value well beyond each limit and compares what it keeps with the figure
// captured from the page. If the page said 60 and the reader kept 61, the row would fail. For
// ranges only the upper end is tried.
TEST_F(ConfigurationLimits, AreTheLengthsAndRangesTheReaderKeeps) {
  struct Case {
    const char* keyword;
    const char* statement;                      // the words of the page that give the figure, the figure as (\d+)
    std::function<long(const Settings&)> kept;  // what a line far beyond the figure leaves
    std::string line;
  };
  // Must stay longer than every length the page states, or a value would be kept whole and its own
  // length measured instead of the limit. It has no blank, which the external editor's entry rules
  // out.
  const std::string longText(300, 'x');
  const Case cases[] = {
      {"TITLE_TAG", R"((\d+) characters at most)", [](const Settings& s) { return long(s.titleTag.size()); },
       "TITLE_TAG " + longText},
      {"MOREMESSAGE", R"((\d+) characters at most)", [](const Settings& s) { return long(s.moreMessage.size()); },
       "MOREMESSAGE " + longText},
      {"CUSTOMLINE", R"(\((\d+) characters at most in)", [](const Settings& s) { return long(s.customLine.size()); },
       "CUSTOMLINE " + longText},
      {"USERNAME", R"(\((\d+) characters\))", [](const Settings& s) { return long(s.userName.size()); },
       "USERNAME " + longText},
      {"EXTRNEDITOR", R"(\((\d+) characters, no blank\))",
       [](const Settings& s) { return long(s.externalEditor.size()); }, "EXTRNEDITOR " + longText},
      // A relative name is kept as written, then taken from the configuration's directory.
      {"VOC_ERROR", R"(\((\d+) characters\))",
       [](const Settings& s) {
         const std::string& name = s.vocFiles[kSoundError];
         // Counts the characters after the last slash: "/tmp/ab" has 7, the slash is at 4, which
         // leaves 2. Without a slash the unsigned arithmetic wraps round to the full size.
         return long(name.size() - name.rfind('/') - 1);
       },
       "VOC_ERROR " + longText},
      {"RANDOMRECENT", R"(\(0 to (\d+)\))", [](const Settings& s) { return long(s.randomRecent); },
       "RANDOMRECENT 99999999"},
      {"SCREENBLANKER", R"(\(0 to (\d+)\))", [](const Settings& s) { return long(s.screenBlankerSeconds); },
       "SCREENBLANKER 65535"},
  };
  const std::string page = Page("wrenfld.cfg.5");
  for (const Case& c : cases) {
    const std::string paragraph = Plain(Paragraph(page, c.keyword));
    std::smatch figure;
    // Has to stop the test on a miss, since the capture would be empty and stol would throw.
    ASSERT_TRUE(std::regex_search(paragraph, figure, std::regex(c.statement))) << c.keyword << "\n" << paragraph;
    EXPECT_EQ(c.kept(Read(c.line)), std::stol(figure[1].str())) << c.keyword;
  }
}

// The Esc delay the page gives, in both places, is the one the key decoder waits.
TEST(ProgramManual, EscDelayIsTheDecodersDefault) {
  const std::string page = Plain(Page("wrenfld.1"));
  const std::regex statements[] = {std::regex(R"(A lone Esc is taken after (\d+) ms)"),
                                   std::regex(R"(waits for the rest of a key \((\d+) ms by default)")};
  for (const std::regex& statement : statements) {
    std::smatch found;
    ASSERT_TRUE(std::regex_search(page, found, statement));
    const int delay = std::stoi(found[1].str());
    StandIns standIns;
    // A new decoder for each statement, so that no Esc or time from the previous round carries
    // over.
    KeyDecoder decoder(standIns);
    EXPECT_TRUE(decoder.Feed("\x1b", 0).empty());
    // Pins the delay from both sides: for a stated 50 ms, nothing may come at 49 and exactly one
    // key must come at 50.
    EXPECT_TRUE(decoder.Expire(delay - 1).empty()) << "the decoder takes Esc before " << delay << " ms";
    const std::vector<InputEvent> keys = decoder.Expire(delay);
    ASSERT_EQ(keys.size(), 1u) << "no Esc after " << delay << " ms";
    EXPECT_EQ(std::get<DosKey>(keys[0]), DosKey::Char(0x1B));
  }
}

// Works from the constants to the page only; an extra text in the ERRORS section goes unnoticed.
// The list is written by hand, so a new error constant is checked only once it is added here.
TEST(ScriptManual, GivesEveryErrorText) {
  const std::string errors = Plain(testing::ManualSection(std::string(WRF_MAN_DIR) + "/wrenfld-script.5", "ERRORS"));
  ASSERT_FALSE(errors.empty());
  for (std::string_view text : {kInvalidToken, kOperandMismatch, kKeywordOrdered, kBadIfSentence, kIfNotEnded,
                                kElseNotEnded, kMessageUnreadable}) {
    // The text must stand alone in quotes as the tag of its own paragraph; a mention within a
    // sentence doesn't count.
    EXPECT_NE(errors.find(".TP\n\"" + std::string(text) + "\"\n"), std::string::npos) << text;
  }
}

// Installed paths are written as @PREFIX@, which the install replaces by the prefix it installs
// under; a fixed /usr/share would be wrong for every install into ~/.local.
TEST(Manuals, NameInstalledFilesUnderThePrefixTheyAreInstalledWith) {
  for (const char* name : {"wrenfld.1", "wrenfld.cfg.5", "wrenfld-script.5", "wrfedit.1", "wrfxlat.1", "cookconv.1",
                           "wrfgrab.1", "wrfenc.1", "wrfdec.1", "wrfupd.1"}) {
    const std::string page = Page(name);
    // An empty page has no paths in it and would otherwise pass unnoticed.
    ASSERT_FALSE(page.empty()) << name;
    for (const std::string installed : {"share/wrenfold", "share/doc/wrenfold", "share/man"}) {
      for (std::size_t at = page.find(installed); at != std::string::npos; at = page.find(installed, at + 1)) {
        // On the first line of a page rfind gives npos, and adding 1 wraps it to 0, the start of
        // the text.
        const std::size_t lineStart = page.rfind('\n', at) + 1;
        // For "@PREFIX@/share/man" the text before the match ends in "@PREFIX@/" and passes; for
        // "/usr/share/man" it ends in "/usr/" and fails.
        EXPECT_TRUE(page.substr(lineStart, at - lineStart).ends_with("@PREFIX@/"))
            << name << ": " << page.substr(lineStart, page.find('\n', at) - lineStart);
      }
    }
  }
}

}  // namespace
}  // namespace wrf
