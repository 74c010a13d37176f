// The configuration file: line splitting, every keyword, priorities, limits, bad lines and finding the file.
#include "config/configuration.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <map>
#include <ostream>

#include "base/short_string.h"
#include "platform/exit.h"
#include "platform/files.h"
#include "testing/environment_map.h"
#include "testing/fake_ui.h"
#include "testing/temp_dir.h"

namespace wrf {

// Readable failures: every field, one per line.
void PrintTo(const Settings& s, std::ostream* out) {
  // Values go in quotes so that an empty string, or a blank at either end, can be seen in a
  // failure message.
  auto text = [&](const char* name, const std::string& value) { *out << "\n  " << name << " \"" << value << '"'; };
  // The cast to long lets one lambda print booleans, enums and integers of different widths, and
  // makes a byte come out as a number rather than as a character.
  auto flag = [&](const char* name, auto value) { *out << "\n  " << name << " " << static_cast<long>(value); };
  // The index printed counts from zero while the keyword counts from one, so a file set by
  // "ALTLIST 3" shows up here as altLists[2].
  for (std::size_t i = 0; i < s.altLists.size(); ++i)
    text(("altLists[" + std::to_string(i) + "]").c_str(), s.altLists[i]);
  text("taglinesFile", s.taglinesFile);
  flag("taglinesFileBySpec", s.taglinesFileBySpec);
  flag("explodeWindows", s.explodeWindows);
  flag("shadowWindows", s.shadowWindows);
  // Entries that map a code to itself are left out, or 256 lines would bury the one or two that a
  // test changed. The int{} keeps the target byte from being printed as a raw character.
  for (int i = 0; i < 256; ++i)
    if (s.xlatTable[i] != i) *out << "\n  xlatTable[" << i << "] " << int{s.xlatTable[i]};
  flag("checkTaglines", s.checkTaglines);
  flag("soundBlasterPort", s.soundBlasterPort);
  flag("soundBlasterVector", s.soundBlasterVector);
  for (int i = 0; i < kSoundEventCount; ++i) text(("vocFiles[" + std::to_string(i) + "]").c_str(), s.vocFiles[i]);
  for (int i = 0; i < kSoundEventCount; ++i) text(("tunes[" + std::to_string(i) + "]").c_str(), s.tunes[i]);
  text("titleTag", s.titleTag);
  text("titleExpand", s.titleExpand);
  text("titleError", s.titleError);
  text("titleNotify", s.titleNotify);
  text("titleHelp", s.titleHelp);
  text("titleSearch", s.titleSearch);
  text("moreMessage", s.moreMessage);
  flag("hebrewFilter", s.hebrewFilter);
  flag("hebrewFilterChar", s.hebrewFilterChar);
  flag("checkTearline", s.checkTearline);
  text("userName", s.userName);
  for (const TaglinesRule& r : s.keywordRules) text("keywordRule", r.items + " -> " + r.taglinesFile);
  for (const TaglinesRule& r : s.echoIdRules) text("echoIdRule", r.items + " -> " + r.taglinesFile);
  flag("swapMethods", s.swapMethods);
  flag("swapThreshold", s.swapThreshold);
  text("signatureFile", s.signatureFile);
  text("quoteFile", s.quoteFile);
  flag("screenBlankerSeconds", s.screenBlankerSeconds);
  text("externalEditor", s.externalEditor);
  text("password", s.password);
  flag("macroQuote", s.macroQuote);
  flag("countersEnabled", s.countersEnabled);
  flag("encodingEnabled", s.encodingEnabled);
  // Through unsigned char a code above 127 prints as 128 to 255, also where plain char is signed
  // and would give a negative number.
  flag("inputChar", static_cast<unsigned char>(s.inputChar));
  for (const TextMacro& m : s.textMacros) text("textMacro", m.name + " = " + m.value);
  text("customLine", s.customLine);
  text("configDirectory", s.configDirectory);
  flag("typeToNarrow", s.typeToNarrow);
}

namespace {

using wrf::testing::FakeUi;
using wrf::testing::TempDir;
using wrf::testing::WriteFile;
using namespace std::string_literals;

// Runs the four splitters on the same line without any file, so a failure here points at the
// splitting and not at a keyword. Two blanks in a row are the case to keep in mind: in "KEY  a b"
// the second word lies between the two blanks and is empty, the third is then empty as well
// instead of "a", and the rest still keeps its leading blank, " a b".
TEST(LineSplitting, Words) {
  struct Case {
    std::string line, first, second, third, rest;
  };
  // At 80 bytes the word is longer than the limit of 70. In the row that holds it twice, the third
  // word is still found behind all 80 bytes of the second, so the cut comes after the splitting.
  // The rest there is 80 + 1 + 80 = 161 bytes, and its first 70 end before the blank, which is why
  // the result is all 'w'.
  const std::string longWord(80, 'w');
  const Case cases[] = {
      {"KEY", "KEY", "", "", ""},
      {"KEY a", "KEY", "a", "", "a"},
      {"KEY a b", "KEY", "a", "b", "a b"},
      {"KEY a b c d", "KEY", "a", "b", "a b c d"},
      {"KEY  a b", "KEY", "", "", " a b"},
      {"KEY a  b", "KEY", "a", "", "a  b"},
      {"KEY\ta b", "KEY\ta", "b", "", "b"},
      {" KEY a", "", "KEY", "a", "KEY a"},
      {"KEY ", "KEY", "", "", ""},
      {"", "", "", "", ""},
      {"KEY " + longWord + " " + longWord, "KEY", std::string(70, 'w'), std::string(70, 'w'), std::string(70, 'w')},
      {longWord, std::string(70, 'w'), "", "", ""},
  };
  for (const Case& c : cases) {
    // The brackets around the line make leading and trailing blanks visible, and those are what
    // several rows differ in.
    EXPECT_EQ(FirstWord(c.line), c.first) << "first of [" << c.line << "]";
    EXPECT_EQ(SecondWord(c.line), c.second) << "second of [" << c.line << "]";
    EXPECT_EQ(ThirdWord(c.line), c.third) << "third of [" << c.line << "]";
    EXPECT_EQ(RestOfLine(c.line), c.rest) << "rest of [" << c.line << "]";
  }
}

// One configuration text and its effect. The expectation is a function that edits a copy of the
// defaults, so a case states just its differences, and an empty body says that the text changes
// nothing.
struct EffectCase {
  const char* name;
  std::string text;
  std::function<void(Settings&)> expect;  // what the text changes in the defaults
};

// Reads configuration texts from a file in a fresh directory, found through WRFCFG.
class ConfigurationTest : public ::testing::Test {
 protected:
  // Compares whole Settings objects, so a keyword that also disturbs some other compared field
  // fails its case. The checks are EXPECT and not ASSERT, so one wrong case does not hide those
  // after it. The file is rewritten and the settings start afresh for each case, but ui, random
  // and memory are shared by all cases of a test.
  void ExpectEffects(const std::vector<EffectCase>& cases) {
    for (const EffectCase& c : cases) {
      Settings expected = Defaults();
      c.expect(expected);
      EXPECT_EQ(Read(c.text), expected) << c.name;
    }
  }

  // Overwrites the one configuration file of the fixture and reads it into fresh settings, leaving
  // the list of problems unasked for. The file is written below `dir` but opened by the bare name
  // in WRFCFG, so this works just while `dir` is the working directory.
  Settings Read(std::string_view text, const RunOptions& options = {}) {
    WriteFile(dir / "wrenfld.cfg", text);
    Settings settings;
    ReadConfiguration(kConfigurationFileName, options, settings, services);
    return settings;
  }

  // What a file without effect gives: the defaults, found in this directory.
  Settings Defaults() const {
    Settings settings;
    settings.configDirectory = "";
    return settings;
  }

  TempDir dir;
  FakeUi ui;
  // A fixed seed makes the picks repeatable. Tests assign a new generator to this member to change
  // the seed; `services` refers to the member, so the reader sees the new one.
  Random random{1};
  // 1u << 20 is 1,048,576 bytes, far above the 1000 at which rules and macros are dropped, so the
  // heap plays no part unless a test lowers it.
  FakeMemory memory{1u << 20};
  // Tests may change this map after `places` is built: the lookup made from it sees the later
  // values. It must therefore be declared before `places` and live as long.
  std::map<std::string, std::string> environment{{"WRFCFG", "wrenfld.cfg"}};
  ConfigurationPlaces places{testing::LookupIn(environment), ""};
  StandIns standIns;
  // Holds references to the members above and so has to be declared after them.
  ConfigurationServices services{ui, random, memory, places, standIns};
};

// One row for a keyword or for one of its edge cases. No row depends on options, since all are
// read with default RunOptions; keywords that look at the message file or the echo identifier have
// tests of their own further down.
TEST_F(ConfigurationTest, KeywordEffects) {
  // Exactly 70 bytes, the limit for a word, so the general cut leaves it whole and any shorter
  // result comes from the narrower limit of the field itself: 50 for a voc file, 25 for a title.
  const std::string x70(70, 'x');
  // ALTLIST slot n is stored at index n - 1, with 0 standing for slot 10; a word that is no number
  // counts as 0 and so lands there too. Numbers are taken modulo the width of their target. With
  // 16 bits, 65539 - 65536 = 3 selects slot 3, and 70000 - 65536 = 4464 seconds. With 8 bits,
  // XLATCHAR target 322 - 256 = 66, and source -1 becomes 255. A number too large to be read at
  // all, such as 5000000000, gives 0 instead of wrapping.
  const std::vector<EffectCase> cases = {
      {"only comments and empty lines", "; a comment\r\n\r\n;EXPLODEWIN\r\n", [](Settings&) {}},
      {"altlist slot 3", "ALTLIST 3 one.tag", [](Settings& s) { s.altLists[2] = "ONE.TAG"; }},
      {"altlist 0 is slot 10", "ALTLIST 0 ten.tag", [](Settings& s) { s.altLists[9] = "TEN.TAG"; }},
      {"altlist 10 changes nothing", "ALTLIST 10 x.tag", [](Settings&) {}},
      {"altlist without a file", "ALTLIST 3", [](Settings&) {}},
      {"altlist with two blanks", "ALTLIST  3 x.tag", [](Settings&) {}},
      {"altlist word that is no number fills slot 10", "ALTLIST two x.tag",
       [](Settings& s) { s.altLists[9] = "X.TAG"; }},
      {"altlist number taken as 16 bits", "ALTLIST 65539 x.tag", [](Settings& s) { s.altLists[2] = "X.TAG"; }},
      {"altlist negative", "ALTLIST -1 x.tag", [](Settings&) {}},
      {"default taglines file", "DEFAULTTAGFILE my.tag", [](Settings& s) { s.taglinesFile = "MY.TAG"; }},
      {"last line wins", "DEFAULTTAGFILE a.tag\r\nDEFAULTTAGFILE b.tag", [](Settings& s) { s.taglinesFile = "B.TAG"; }},
      {"explode and shade", "EXPLODEWIN\r\nSHADEWIN", [](Settings& s) { s.explodeWindows = s.shadowWindows = true; }},
      {"typing does not narrow", "TYPETONARROW OFF", [](Settings& s) { s.typeToNarrow = false; }},
      {"typing narrows again, any case", "TYPETONARROW off\r\nTYPETONARROW On", [](Settings&) {}},
      {"another word than ON or OFF keeps what was set", "TYPETONARROW OFF\r\nTYPETONARROW NO",
       [](Settings& s) { s.typeToNarrow = false; }},
      {"xlat A to B", "XLATCHAR 65 66", [](Settings& s) { s.xlatTable[65] = 66; }},
      {"xlat block as wrfxlat saves it",
       ";========= BEGIN OF WRENFLD XLAT DEFINITION =========\r\nXLATCHAR 142 65\r\n"
       ";========== END OF WRENFLD XLAT DEFINITION ==========",
       [](Settings& s) { s.xlatTable[142] = 'A'; }},
      {"xlat low 8 bits of the target", "XLATCHAR 65 322", [](Settings& s) { s.xlatTable[65] = 66; }},
      {"xlat hex codes", "XLATCHAR $8e $41", [](Settings& s) { s.xlatTable[0x8E] = 'A'; }},
      {"xlat with one code", "XLATCHAR 65", [](Settings&) {}},
      {"xlat target no number maps to 0", "XLATCHAR 142 A", [](Settings& s) { s.xlatTable[142] = 0; }},
      {"xlat source 256 selects entry 0 (low 8 bits)", "XLATCHAR 256 65", [](Settings& s) { s.xlatTable[0] = 65; }},
      {"xlat source 65601 selects entry 65", "XLATCHAR 65601 66", [](Settings& s) { s.xlatTable[65] = 66; }},
      {"xlat source -1 selects entry 255", "XLATCHAR -1 65", [](Settings& s) { s.xlatTable[255] = 65; }},
      {"no tagline check", "NOTAGLINECHECK", [](Settings& s) { s.checkTaglines = false; }},
      {"sound blaster port in hex", "SOUNDBLASTER 220 5",
       [](Settings& s) {
         // The port's digits are hexadecimal without any prefix, unlike XLATCHAR, where a
         // hexadecimal code needs a '$'. The second number is decimal and is stored with 8 added:
         // 5 + 8 = 13.
         s.soundBlasterPort = 0x220;
         s.soundBlasterVector = 13;
       }},
      {"sound blaster bad port", "SOUNDBLASTER 2g0 7",
       [](Settings& s) {
         // 'g' is no hexadecimal digit, so the port as a whole becomes 0 and is not cut to the
         // leading 2. The second number is still taken: 7 + 8 = 15.
         s.soundBlasterPort = 0;
         s.soundBlasterVector = 15;
       }},
      {"sound blaster vector wraps", "SOUNDBLASTER 240 250",
       [](Settings& s) {
         // The sum is kept in 8 bits: 250 + 8 = 258, and 258 - 256 = 2.
         s.soundBlasterPort = 0x240;
         s.soundBlasterVector = 2;
       }},
      {"voc files", "VOC_ERROR e.voc\r\nVOC_COMMENT c.voc\r\nVOC_SAVE s.voc\r\nVOC_READ r.voc\r\nVOC_HELP h.voc",
       [](Settings& s) {
         // The order of the array is error, comment, save, read, help. The names come out in
         // capitals because no such files exist in the fresh directory.
         s.vocFiles = {"E.VOC", "C.VOC", "S.VOC", "R.VOC", "H.VOC"};
       }},
      {"voc file cut to 50", "VOC_SAVE " + x70, [](Settings& s) { s.vocFiles[kSoundSave] = std::string(50, 'X'); }},
      {"titles",
       "TITLE_TAG Pick one:\r\nTITLE_EXPAND Full text\r\nTITLE_ERROR Oops\r\nTITLE_NOTIFY Note\r\n"
       "TITLE_HELP Hints\r\nTITLE_SEARCH Find:",
       [](Settings& s) {
         // Titles are shown text: they keep their case and the blanks inside them, unlike file
         // names, which are one word and may be put in capitals.
         s.titleTag = "Pick one:";
         s.titleExpand = "Full text";
         s.titleError = "Oops";
         s.titleNotify = "Note";
         s.titleHelp = "Hints";
         s.titleSearch = "Find:";
       }},
      {"title cut to 25", "TITLE_TAG " + x70, [](Settings& s) { s.titleTag = std::string(25, 'x'); }},
      {"more message cut to 10", "MOREMESSAGE [more text here]", [](Settings& s) { s.moreMessage = "[more text"; }},
      {"hebfilter alone", "HEBFILTER", [](Settings& s) { s.hebrewFilter = true; }},
      {"hebfilter with a character", "HEBFILTER x",
       [](Settings& s) {
         // The keyword alone switches the filter on and leaves its character as it was; with an
         // argument it sets both.
         s.hebrewFilter = true;
         s.hebrewFilterChar = 'x';
       }},
      {"hebfilter takes the first character", "HEBFILTER #!",
       [](Settings& s) {
         s.hebrewFilter = true;
         s.hebrewFilterChar = '#';
       }},
      {"check tearline", "CHECKTEARLINE", [](Settings& s) { s.checkTearline = true; }},
      {"user name keeps case and blanks", "USERNAME Robin  Q. Tester",
       [](Settings& s) { s.userName = "Robin  Q. Tester"; }},
      {"suggest keyword", "SUGGESTKEYWORD star_trek,linux trek.tag",
       [](Settings& s) {
         // A blank would end the word, so an underscore stands for it: "star_trek,linux" becomes
         // "STAR TREK,LINUX". The comma between the items stays in the stored string.
         s.keywordRules = {{"STAR TREK,LINUX", "TREK.TAG"}};
       }},
      {"echo id file keeps underscores", "ECHOIDFILE fido_chat,dos chat.tag",
       [](Settings& s) {
         // An echo identifier is put in capitals like a suggestion keyword, but its underscores
         // belong to the name and are left alone.
         s.echoIdRules = {{"FIDO_CHAT,DOS", "CHAT.TAG"}};
       }},
      {"swap methods", "NOEMSSWAP", [](Settings& s) { s.swapMethods = 0x206; }},
      {"no xms swap", "NOXMSSWAP", [](Settings& s) { s.swapMethods = 0x205; }},
      {"no file swap", "NOFILESWAP", [](Settings& s) { s.swapMethods = 0x203; }},
      {"no swap", "NOSWAP", [](Settings& s) { s.swapThreshold = 0; }},
      {"screen blanker", "SCREENBLANKER 120", [](Settings& s) { s.screenBlankerSeconds = 120; }},
      {"screen blanker low 16 bits", "SCREENBLANKER 70000", [](Settings& s) { s.screenBlankerSeconds = 4464; }},
      {"screen blanker overflow is 0", "SCREENBLANKER 5000000000", [](Settings&) {}},
      {"screen blanker no number", "SCREENBLANKER soon", [](Settings&) {}},
      {"external editor is one word", "EXTRNEDITOR vi -n", [](Settings& s) { s.externalEditor = "vi"; }},
      {"password keeps case, cut to 30", "PASSWORD Open Sesame and a very long tail",
       [](Settings& s) { s.password = "Open Sesame and a very long ta"; }},
      {"a password hash is kept whole",
       "PASSWORD $y$j9T$9Z9kvKdt08rlFQYLk1zp3.$FF5ZTquEhhhZGW5SypzxHbG9c1pgAJeOKdZKJXLxog8",
       [](Settings& s) { s.password = "$y$j9T$9Z9kvKdt08rlFQYLk1zp3.$FF5ZTquEhhhZGW5SypzxHbG9c1pgAJeOKdZKJXLxog8"; }},
      {"a malformed hash is kept whole too", "PASSWORD $6$not-a-valid-hash-but-long-enough-to-cut",
       [](Settings& s) { s.password = "$6$not-a-valid-hash-but-long-enough-to-cut"; }},
      {"macro quote, counters, encoding", "MACROQUOTE\r\nDISABLECOUNTERS\r\nDISABLEENCODING",
       [](Settings& s) {
         // Three flags in one text: MACROQUOTE switches its setting on, the two DISABLE keywords
         // switch theirs off.
         s.macroQuote = true;
         s.countersEnabled = false;
         s.encodingEnabled = false;
       }},
      {"input char alone is a blank", "INPUTCHAR", [](Settings& s) { s.inputChar = ' '; }},
      {"input char", "INPUTCHAR #", [](Settings& s) { s.inputChar = '#'; }},
      {"text macro", "TEXTMACRO best_regards Yours_truly",
       [](Settings& s) {
         // Underscores turn into blanks on both sides, but just the name is put in capitals; the
         // value is text to be inserted and keeps its case.
         s.textMacros = {{"BEST REGARDS", "Yours truly"}};
       }},
      {"text macro cut to 50", "TEXTMACRO " + x70 + " " + x70,
       [](Settings& s) {
         // Name and value are each cut to 50 on their own, so a long name takes nothing away from
         // its value.
         s.textMacros = {{std::string(50, 'X'), std::string(50, 'x')}};
       }},
      {"tunes", "TUNE_ERROR L8 C\r\nTUNE_COMMENT D\r\nTUNE_SAVE E\r\nTUNE_READ F\r\nTUNE_HELP G A",
       [](Settings& s) {
         // A tune is the whole rest of the line, blanks included, where EXTRNEDITOR above stops at
         // the first blank.
         s.tunes = {"L8 C", "D", "E", "F", "G A"};
       }},
      {"custom line glued to the banner", "CUSTOMLINE Hi", [](Settings& s) { s.customLine = "___ Wrenfold v1.58Hi"; }},
      {"custom line after a second blank", "CUSTOMLINE  * Hi",
       [](Settings& s) { s.customLine = "___ Wrenfold v1.58 * Hi"; }},
      {"custom line cut to 70", "CUSTOMLINE " + x70,
       [](Settings& s) { s.customLine = "___ Wrenfold v1.58" + std::string(52, 'x'); }},
      {"character sets", "CHARSET utf-8\r\nREPLYCHARSET CP437",
       [](Settings& s) {
         // The names are matched without regard to case. The two settings are independent, so text
         // can be read in one set and replies written in another.
         s.charset = CharsetSetting::kUtf8;
         s.replyCharset = CharsetSetting::kCp437;
       }},
      {"an unknown character set changes nothing", "CHARSET latin1", [](Settings&) {}},
      // The texts of a UTF-8 file are inside text; file names keep their bytes.
      {"texts of a UTF-8 file", "TITLE_TAG Caf\xC3\xA9:\r\nTEXTMACRO CAF\xC3\x89 cr\xC3\xA8me\r\nSIGNFILE \xC3\xA9.sig",
       [](Settings& s) {
         // In code page 437 é is 0x82, É is 0x90 and è is 0x8A, so each two-byte UTF-8 sequence in
         // a title or macro shrinks to one byte. The signature's name must keep the bytes C3 A9,
         // because it has to match the name in the file system.
         s.titleTag = "Caf\x82:";
         s.textMacros = {{"CAF\x90", "cr\x8Ame"}};
         s.signatureFile = "\xC3\xA9.sig";
       }},
      {"texts of a code page file", "TITLE_TAG Caf\x82:", [](Settings& s) { s.titleTag = "Caf\x82:"; }},
      {"CHARSET CP437 keeps UTF-8 bytes", "CHARSET CP437\r\nTITLE_TAG Caf\xC3\xA9:",
       [](Settings& s) {
         // The same title bytes as in the UTF-8 case, but the CHARSET line rules the conversion
         // out, and C3 A9 stays as two code page characters.
         s.charset = CharsetSetting::kCp437;
         s.titleTag = "Caf\xC3\xA9:";
       }},
  };
  ExpectEffects(cases);
}

// Names the run takes in capitals still find a file by the name as written
// first; a name that finds nothing keeps its capitals, for the file to come.
TEST_F(ConfigurationTest, CapitalNamesFindTheFileAsWrittenFirst) {
  std::filesystem::create_directory(dir / "tags");
  // These two names differ in case alone, so a case-blind search could return either one. That
  // makes them the test that the exact spelling is tried first; it needs a file system that keeps
  // both files apart.
  WriteFile(dir / "tags/mine.tag", "");
  WriteFile(dir / "tags/MINE.TAG", "");
  WriteFile(dir / "quotes.qt", "");
  // The third case finds "quotes.qt" by a case-blind search and takes the spelling on disk. In the
  // fourth the directory exists and keeps its spelling, while the missing file's name is put in
  // capitals: "tags/NEW.TAG".
  ExpectEffects({
      {"a file spelt as written", "DEFAULTTAGFILE tags/mine.tag",
       [](Settings& s) { s.taglinesFile = "tags/mine.tag"; }},
      {"its capital twin when written so", "DEFAULTTAGFILE tags/MINE.TAG",
       [](Settings& s) { s.taglinesFile = "tags/MINE.TAG"; }},
      {"a case-blind match", "QUOTEFILE Quotes.Qt", [](Settings& s) { s.quoteFile = "quotes.qt"; }},
      {"no file: capitals", "DEFAULTTAGFILE tags/new.tag", [](Settings& s) { s.taglinesFile = "tags/NEW.TAG"; }},
      {"the reserved name", "DEFAULTTAGFILE @quit@", [](Settings& s) { s.taglinesFile = "@QUIT@"; }},
  });
}

// Lines a user may well get wrong. A keyword is accepted in any case, but it has to start in the
// first column and end at a blank or at the end of the line; surplus words after a flag keyword do
// no harm.
TEST_F(ConfigurationTest, BadLines) {
  // The binary texts need the s suffix: without it the string would be built from a C string and
  // stop at its first zero byte, which for the text of that case is the very first one. The
  // USERNAME line is 9 + 291 = 300 bytes long. The 300 'k's show that the tail of an overlong line
  // is dropped, and that reading goes on properly with the next line.
  const std::vector<EffectCase> cases = {
      {"lower-case keyword", "explodewin", [](Settings& s) { s.explodeWindows = true; }},
      {"mixed-case keyword", "ShadeWin", [](Settings& s) { s.shadowWindows = true; }},
      {"keyword preceded by a blank", " EXPLODEWIN", [](Settings&) {}},
      {"keyword followed by a tab", "DEFAULTTAGFILE\tx.tag", [](Settings&) {}},
      {"misspelt keyword", "EXPLODEWINDOW", [](Settings&) {}},
      {"arguments after a flag keyword", "CHECKTEARLINE please", [](Settings& s) { s.checkTearline = true; }},
      {"missing argument clears", "DEFAULTTAGFILE a.tag\r\nDEFAULTTAGFILE", [](Settings&) {}},
      {"missing arguments of a rule", "SUGGESTKEYWORD",
       [](Settings& s) {
         // Unlike ALTLIST without a file, this line is not ignored: it adds a rule whose two parts
         // are empty and which counts as an entry of the list.
         s.keywordRules = {{"", ""}};
       }},
      {"line of 300 bytes", "USERNAME " + std::string(291, 'n'),
       [](Settings& s) { s.userName = std::string(70, 'n'); }},
      {"rest of a 300-byte line is skipped", std::string(300, 'k') + "\r\nSHADEWIN",
       [](Settings& s) { s.shadowWindows = true; }},
      {"binary bytes", "\x00\xff\x01 \x02\r\nUSERNAME \x01\xfe\x00z"s,
       [](Settings& s) { s.userName = "\x01\xfe\x00z"s; }},
      {"LF line ends", "EXPLODEWIN\nSHADEWIN\n", [](Settings& s) { s.explodeWindows = s.shadowWindows = true; }},
  };
  ExpectEffects(cases);
  // One check after the loop is enough, because the same ui served all the cases.
  EXPECT_TRUE(ui.events.empty()) << "no line gives a message";
}

// FILESPECFILE takes effect when its pattern fits the name of the message file, so these cases
// need options, which ExpectEffects does not pass. The file named on such a line keeps its
// spelling, and taglinesFileBySpec records that the name came from a match.
TEST_F(ConfigurationTest, TaglinesFileBySpec) {
  struct Case {
    const char* name;
    std::string text, messageFile, taglinesFile;
    bool bySpec;
  };
  // Pattern and message are both reduced to their base names before they are compared without
  // regard to case: "C:\X\REP*.TXT" becomes "REP*" and "mail/reply.msg" becomes "reply", which
  // fits. In the last case DEFAULTTAGFILE stands between two matching lines and replaces neither;
  // the later match wins.
  const Case cases[] = {
      {"base name matches", "FILESPECFILE reply.* Reply.Tag", "REPLY.MSG", "Reply.Tag", true},
      {"directory and extension of the pattern ignored", "FILESPECFILE C:\\X\\REP*.TXT r.tag", "mail/reply.msg",
       "r.tag", true},
      {"a lone star matches any message", "FILESPECFILE *.ZZZ any.tag", "whatever.msg", "any.tag", true},
      {"no match", "FILESPECFILE news* n.tag", "reply.msg", "", false},
      {"last matching line wins over DEFAULTTAGFILE",
       "FILESPECFILE r* first.tag\r\nDEFAULTTAGFILE plain.tag\r\nFILESPECFILE re* second.tag", "reply.msg",
       "second.tag", true},
  };
  for (const Case& c : cases) {
    RunOptions options;
    options.messageFile = c.messageFile;
    Settings settings = Read(c.text, options);
    EXPECT_EQ(settings.taglinesFile, c.taglinesFile) << c.name;
    EXPECT_EQ(settings.taglinesFileBySpec, c.bySpec) << c.name;
  }
}

// Signature and quote files follow the same order of strength. Among plain lines the first one
// stays, while among matching ECHOID and FILESPEC lines the last one wins, whichever kind it is. A
// match beats a plain line whether it stands before or after it, so the reader has to remember
// that a match was seen and cannot go by the order of lines alone.
TEST_F(ConfigurationTest, SignatureAndQuotePriorities) {
  struct Case {
    const char* name;
    std::string text;
    std::string echoId, messageFile;
    std::string signatureFile, quoteFile;
  };
  // In "ECHOIDSIGN  x.sig" the word between the two blanks is empty and equals the empty echo
  // identifier, so the line matches. Its file name is the third word, which is then empty too, and
  // so the match clears plain.sig instead of setting x.sig. QUOTEFILE puts its name in capitals;
  // SIGNFILE and the matching lines keep theirs as written.
  const Case cases[] = {
      {"first SIGNFILE kept, as written", "SIGNFILE First.sig\r\nSIGNFILE second.sig", "", "m.msg", "First.sig", ""},
      {"QUOTEFILE upper case, first kept", "QUOTEFILE q1.txt\r\nQUOTEFILE q2.txt", "", "m.msg", "", "Q1.TXT"},
      {"echo sign after SIGNFILE wins", "SIGNFILE plain.sig\r\nECHOIDSIGN fido.chat Chat.sig", "FIDO.CHAT", "m.msg",
       "Chat.sig", ""},
      {"echo sign before SIGNFILE wins", "ECHOIDSIGN Fido.Chat chat.sig\r\nSIGNFILE plain.sig", "FIDO.CHAT", "m.msg",
       "chat.sig", ""},
      {"echo sign of another area", "ECHOIDSIGN other x.sig\r\nSIGNFILE plain.sig", "FIDO.CHAT", "m.msg", "plain.sig",
       ""},
      {"empty echo id matches an empty word", "SIGNFILE plain.sig\r\nECHOIDSIGN  x.sig", "", "m.msg", "", ""},
      {"empty echo id matches no other word", "ECHOIDSIGN a y.sig\r\nSIGNFILE plain.sig", "", "m.msg", "plain.sig", ""},
      {"FILESPECSIGN", "SIGNFILE plain.sig\r\nFILESPECSIGN rep* Rep.sig", "", "reply.msg", "Rep.sig", ""},
      {"last matching line wins", "FILESPECSIGN * one.sig\r\nECHOIDSIGN AREA two.sig", "AREA", "reply.msg", "two.sig",
       ""},
      {"echo quote and FILESPECQUOTE as written", "QUOTEFILE plain.q\r\nECHOIDQUOTE area Area.q", "AREA", "m.msg", "",
       "Area.q"},
      {"FILESPECQUOTE", "FILESPECQUOTE m* Mq.txt\r\nQUOTEFILE late.q", "", "m.msg", "", "Mq.txt"},
  };
  for (const Case& c : cases) {
    RunOptions options;
    options.echoId = c.echoId;
    options.messageFile = c.messageFile;
    Settings settings = Read(c.text, options);
    EXPECT_EQ(settings.signatureFile, c.signatureFile) << c.name;
    EXPECT_EQ(settings.quoteFile, c.quoteFile) << c.name;
  }
}

// The random lists come into play under two conditions: the option flag is set and no ECHOID or
// FILESPEC line has matched. The test takes these away one at a time, and last of all the list
// itself.
TEST_F(ConfigurationTest, RandomPicks) {
  const std::string text =
      "SIGNFILE plain.sig\r\nRANDOMSIGNFILE one.sig\r\nRANDOMSIGNFILE two.sig\r\n"
      "QUOTEFILE plain.q\r\nRANDOMQUOTEFILE a.q\r\nRANDOMQUOTEFILE b.q\r\n";
  RunOptions options;
  options.messageFile = "m.msg";

  Settings without = Read(text, options);
  EXPECT_EQ(without.signatureFile, "plain.sig") << "no pick without /N";
  EXPECT_EQ(without.quoteFile, "PLAIN.Q") << "no pick without /O";

  options.randomSignature = options.randomQuote = true;
  std::map<std::string, int> signatures, quotes;
  // The seeds are fixed, so the outcome is the same on each run; thirty of them are enough for
  // both files of each list to turn up.
  for (std::uint32_t seed = 1; seed <= 30; ++seed) {
    // Assigns to the fixture's generator in place, since `services` holds a reference to that
    // object; a local Random would not reach the reader.
    random = Random(seed);
    Settings settings = Read(text, options);
    ++signatures[settings.signatureFile];
    ++quotes[settings.quoteFile];
  }
  // Exactly two names means that the plain file was not picked with any seed. This check has to
  // come before the lookups below, because operator[] on a map adds a missing key and would change
  // the size.
  EXPECT_EQ(signatures.size(), 2u);
  EXPECT_GT(signatures["one.sig"], 0);
  EXPECT_GT(signatures["two.sig"], 0);
  EXPECT_EQ(quotes.size(), 2u);
  EXPECT_GT(quotes["a.q"], 0);
  EXPECT_GT(quotes["b.q"], 0);

  options.echoId = "AREA";
  Settings matched = Read(text + "ECHOIDSIGN area area.sig\r\nECHOIDQUOTE area area.q\r\n", options);
  EXPECT_EQ(matched.signatureFile, "area.sig") << "a matching line rules out the pick";
  EXPECT_EQ(matched.quoteFile, "area.q");

  // The flags are still set here, but the text has no RANDOMSIGNFILE line, so the plain file stays
  // instead of being replaced by an empty pick.
  options.echoId.clear();
  Settings emptyList = Read("SIGNFILE plain.sig", options);
  EXPECT_EQ(emptyList.signatureFile, "plain.sig") << "nothing to pick from";
}

// Each list gets one line more than it holds. The last entry kept shows that the surplus line is
// dropped and does not push out an earlier one.
TEST_F(ConfigurationTest, ListLimits) {
  // Numbers the arguments, so that an entry tells which line it came from: lines("TEXTMACRO", 2)
  // gives "TEXTMACRO W1 F1" and "TEXTMACRO W2 F2".
  auto lines = [](const std::string& keyword, int count) {
    std::string text;
    for (int i = 1; i <= count; ++i) text += keyword + " W" + std::to_string(i) + " F" + std::to_string(i) + "\r\n";
    return text;
  };
  Settings settings = Read(lines("TEXTMACRO", 31) + lines("ECHOIDFILE", 201) + lines("SUGGESTKEYWORD", 31));
  // ASSERT here, because back() on an empty vector is undefined.
  ASSERT_EQ(settings.textMacros.size(), 30u);
  EXPECT_EQ(settings.textMacros.back().name, "W30");
  ASSERT_EQ(settings.echoIdRules.size(), 200u);
  EXPECT_EQ(settings.echoIdRules.back().items, "W200");
  EXPECT_EQ(settings.keywordRules.size(), 30u);

  RunOptions options;
  options.randomSignature = true;
  const std::string signatures = lines("RANDOMSIGNFILE", 21);
  // The list of candidates is not part of Settings, so its limit can be seen through the picks
  // alone. If 21 names took part in an even draw, 200 picks would miss the last one about once in
  // 17,000 times.
  for (std::uint32_t seed = 1; seed <= 200; ++seed) {
    random = Random(seed);
    ASSERT_NE(Read(signatures, options).signatureFile, "W21") << "seed " << seed << ": beyond the 20 kept";
  }
}

TEST_F(ConfigurationTest, LowHeapDropsRulesAndMacros) {
  const std::string text = "TEXTMACRO A b\r\nTEXTMACRO C d\r\nECHOIDFILE E f\r\nSUGGESTKEYWORD G h\r\n";
  // 1000 bytes is the highest reading that still counts as low; with 1001, further down,
  // everything is kept.
  memory.Set(1000);
  Settings low = Read(text);
  EXPECT_TRUE(low.textMacros.empty());
  EXPECT_TRUE(low.echoIdRules.empty());
  EXPECT_TRUE(low.keywordRules.empty());

  memory.Set(1001);
  Settings enough = Read(text);
  EXPECT_EQ(enough.textMacros.size(), 2u);
  EXPECT_EQ(enough.echoIdRules.size(), 1u);
  EXPECT_EQ(enough.keywordRules.size(), 1u);

  // The readings go 1002, 1001, 1000 as each call takes one byte away. The two macros see the
  // first two and are kept, and the echo rule sees 1000 and is dropped. So the heap is asked again
  // for each such line and not once for the whole file.
  memory.Set(1002);
  memory.ShrinkEachCall(1);
  Settings shrinking = Read(text);
  EXPECT_EQ(shrinking.textMacros.size(), 2u);
  EXPECT_TRUE(shrinking.echoIdRules.empty()) << "dropped once the heap is down to 1000 bytes";
  EXPECT_TRUE(ui.events.empty());
}

// Finding the file: WRFCFG, beside the program, the XDG directory.
class LocateTest : public ::testing::Test {
 protected:
  // Builds the places anew on each call, so a test can change the environment and the program path
  // between two calls.
  std::string Locate() const { return LocateConfiguration(kConfigurationFileName, places()); }
  // The program path is copied into the result, so programPath has to be set before this is
  // called.
  ConfigurationPlaces places() const { return {testing::LookupIn(environment), programPath}; }

  TempDir dir;
  std::map<std::string, std::string> environment;
  std::string programPath;
};

// Checks the choice of path alone; nothing is opened. No configuration is ever written in the home
// or XDG directory, so these rows also show that the user's place is returned whether or not a
// file is there.
TEST_F(LocateTest, Places) {
  std::filesystem::create_directories(dir / "bin");
  std::filesystem::create_directories(dir / "home/.config/wrenfold");
  std::filesystem::create_directories(dir / "xdg/wrenfold");
  // Just a path: no program file is created, as the search needs nothing but the directory part.
  const std::string program = dir / "bin/wrenfld";
  struct Case {
    const char* name;
    std::map<std::string, std::string> environment;
    bool fileBesideProgram;
    std::string expected;
  };
  // The file beside the program is written as "wrenfld.cfg", yet the expected path ends in
  // "WRENFLD.CFG": the test for its existence ignores case, and the path returned carries the name
  // that was asked for. With no home at all that same path is returned without a file, so that a
  // message has something to name.
  const Case cases[] = {
      {"WRFCFG as written", {{"WRFCFG", "/etc/wrf/my.cfg"}, {"HOME", dir / "home"}}, true, "/etc/wrf/my.cfg"},
      {"beside the program", {{"HOME", dir / "home"}}, true, dir / "bin/WRENFLD.CFG"},
      {"empty WRFCFG counts as unset", {{"WRFCFG", ""}}, true, dir / "bin/WRENFLD.CFG"},
      {"XDG_CONFIG_HOME",
       {{"XDG_CONFIG_HOME", dir / "xdg"}, {"HOME", dir / "home"}},
       false,
       dir / "xdg/wrenfold/WRENFLD.CFG"},
      {"~/.config without XDG_CONFIG_HOME", {{"HOME", dir / "home"}}, false, dir / "home/.config/wrenfold/WRENFLD.CFG"},
      {"relative XDG_CONFIG_HOME ignored",
       {{"XDG_CONFIG_HOME", "xdg"}, {"HOME", dir / "home"}},
       false,
       dir / "home/.config/wrenfold/WRENFLD.CFG"},
      {"no home at all: beside the program", {}, false, dir / "bin/WRENFLD.CFG"},
  };
  for (const Case& c : cases) {
    environment = c.environment;
    programPath = program;
    // Clears away what the case before may have left, or the cases without a file beside the
    // program would find it. Removing a file that is not there is no error.
    std::filesystem::remove(dir / "bin/wrenfld.cfg");
    if (c.fileBesideProgram) WriteFile(dir / "bin/wrenfld.cfg", "");
    EXPECT_EQ(Locate(), c.expected) << c.name;
  }
}

// Goes one step further than Places: the file located is also opened, by a case-blind match where
// its spelling differs, and its directory is kept in the settings with the closing slash.
TEST_F(LocateTest, ReadsTheFileFoundAndRemembersItsDirectory) {
  StandIns standIns;
  struct Case {
    const char* name;
    std::string file;  // where the configuration is written
    std::map<std::string, std::string> environment;
    std::string configDirectory;
  };
  std::filesystem::create_directories(dir / "bin");
  std::filesystem::create_directories(dir / "Other Place");
  std::filesystem::create_directories(dir / "xdg/wrenfold");
  const Case cases[] = {
      {"WRFCFG names a file in another directory, written in lower case",
       dir / "Other Place/My.Cfg",
       {{"WRFCFG", dir / "Other Place/My.Cfg"}},
       dir / "Other Place/"},
      {"beside the program, any case", dir / "bin/Wrenfld.cfg", {}, dir / "bin/"},
      {"XDG directory", dir / "xdg/wrenfold/WRENFLD.CFG", {{"XDG_CONFIG_HOME", dir / "xdg"}}, dir / "xdg/wrenfold/"},
  };
  for (const Case& c : cases) {
    WriteFile(c.file, "USERNAME Found Here\r\n");
    environment = c.environment;
    programPath = dir / "bin/wrenfld";
    FakeUi ui;
    Random random(1);
    FakeMemory memory(1u << 20);
    // Taken after the environment and program path of this case are set, and given a name of its
    // own because the services hold it by reference.
    ConfigurationPlaces where = places();
    Settings settings;
    ReadConfiguration(kConfigurationFileName, RunOptions{}, settings, {ui, random, memory, where, standIns});
    EXPECT_EQ(settings.userName, "Found Here") << c.name;
    EXPECT_EQ(settings.configDirectory, c.configDirectory) << c.name;
    EXPECT_TRUE(ui.events.empty()) << c.name;
    // Without this the file beside the program would still be there in the XDG case and would be
    // found first.
    std::filesystem::remove(c.file);
  }
}

// In a window the message alone; on the console a second line says where the
// file was looked for and how to start.
TEST_F(LocateTest, CannotOpenEndsTheRunNamingThePathTriedLast) {
  StandIns standIns;
  std::filesystem::create_directories(dir / "bin");
  std::filesystem::create_directories(dir / "a dir");
  // Not created by this test: with nothing beside the program, this is the last path tried and so
  // the one the message names.
  const std::string userFile = dir / "home/.config/wrenfold/WRENFLD.CFG";
  const std::string lookedFor = "Looked beside the program (" + (dir / "bin/") + ") and in " +
                                (dir / "home/.config/wrenfold/") +
                                ": run \"wrenfld --setup\" to start from the installed samples.";
  const std::string wrfcfgHint = "WRFCFG names that file: set it to your WRENFLD.CFG, or unset it.";
  struct Case {
    const char* name;
    std::map<std::string, std::string> environment;
    bool quiet;
    std::vector<std::string> errors;        // in windows
    std::vector<std::string> consoleLines;  // on the console
  };
  // The hint depends on how the path was chosen: a path from WRFCFG gets advice about that
  // variable, and a search gets the two directories it looked in. A directory exists but cannot be
  // read as a file, so it ends the run with the same message as a missing path.
  const Case cases[] = {
      {"nowhere", {{"HOME", dir / "home"}}, false, {"Cannot open " + userFile + "!"}, {}},
      {"bad WRFCFG", {{"WRFCFG", "/no/such/file.cfg"}}, false, {"Cannot open /no/such/file.cfg!"}, {}},
      {"a directory", {{"WRFCFG", dir / "a dir"}}, false, {"Cannot open " + (dir / "a dir") + "!"}, {}},
      {"nowhere, on the console", {{"HOME", dir / "home"}}, true, {}, {"Cannot open " + userFile + "!", lookedFor}},
      {"bad WRFCFG, on the console",
       {{"WRFCFG", "/no/such/file.cfg"}},
       true,
       {},
       {"Cannot open /no/such/file.cfg!", wrfcfgHint}},
  };
  for (const Case& c : cases) {
    environment = c.environment;
    programPath = dir / "bin/wrenfld";
    FakeUi ui(c.quiet);
    Random random(1);
    FakeMemory memory(1u << 20);
    ConfigurationPlaces where = places();
    Settings settings;
    // Leaving the run shows up here as a ProgramExit exception, which lets the loop go on to the
    // next case.
    EXPECT_THROW(
        ReadConfiguration(kConfigurationFileName, RunOptions{}, settings, {ui, random, memory, where, standIns}),
        ProgramExit)
        << c.name;
    // Both channels are compared in each case, so a message that goes to the wrong one, or to
    // both, fails.
    EXPECT_EQ(ui.errors, c.errors) << c.name;
    EXPECT_EQ(ui.consoleLines, c.consoleLines) << c.name;
    EXPECT_TRUE(ui.fatalExit) << c.name;
    // Covers configDirectory too: it must not be set to a place whose file could not be opened.
    EXPECT_EQ(settings, Settings{}) << c.name << ": nothing was read";
  }
}

// --check-config and the trace: each line a run passes over, or that names a
// file that is not there or a value the keyword cannot take, with where it stands.
TEST_F(ConfigurationTest, ProblemsSayWhereAndWhat) {
  // The one file that the table's names can find; the GONE names are missing on purpose.
  WriteFile(dir / "TAGS.TAG", "One.\r\n");
  struct Case {
    std::string line;
    std::string problem;  // empty: the line is fine
  };
  // A report does not mean that the line has no effect: "XLATCHAR 65 322" is out of range here,
  // though a run takes it as 66. Two blanks are reported when a value follows them, but not when
  // the line ends there, nor for CUSTOMLINE, where the extra blank sets the text off from the
  // banner. @QUIT@ and NUL are reserved names and are not looked for as files.
  const Case cases[] = {
      {"SHADWIN", "unknown keyword SHADWIN"},
      {"shadwin", "unknown keyword SHADWIN"},
      {"shadewin", ""},
      {"  SHADEWIN", "line begins with a blank"},
      {"SHADEWIN\tplease", "a tab after the keyword: only a blank separates it from its value"},
      {"USERNAME\tRobin", "a tab after the keyword: only a blank separates it from its value"},
      {"DEFAULTTAGFILE  TAGS.TAG", "two blanks after the keyword: the value would begin with a blank"},
      {"USERNAME  Robin", "two blanks after the keyword: the value would begin with a blank"},
      {"SIGDASHES  ", ""},
      {"CUSTOMLINE  + written offline", ""},
      {"   ", ""},
      {";SHADWIN", ""},
      {"DEFAULTTAGFILE TAGS.TAG", ""},
      {"DEFAULTTAGFILE tags.tag", ""},
      {"DEFAULTTAGFILE GONE.TAG", "file not found"},
      {"DEFAULTTAGFILE", "file name missing"},
      {"DEFAULTTAGFILE @QUIT@", ""},
      {"DEFAULTTAGFILE NUL", ""},
      {"ALTLIST 0 TAGS.TAG", ""},
      {"ALTLIST 10 TAGS.TAG", "value out of range"},
      {"ALTLIST 3 GONE.TAG", "file not found"},
      {"FILESPECFILE *.MSG GONE.TAG", "file not found"},
      {"SIGNFILE GONE.SIG", "file not found"},
      {"VOC_HELP GONE.VOC", "file not found"},
      {"XLATCHAR 142 65", ""},
      {"XLATCHAR 65 322", "value out of range"},
      {"XLATCHAR -1 65", "value out of range"},
      {"XLATCHAR 65", "value missing"},
      {"SCREENBLANKER 300", ""},
      {"SCREENBLANKER 70000", "value out of range"},
      {"RANDOMRECENT -1", "value out of range"},
      {"TYPETONARROW off", ""},
      {"TYPETONARROW NO", "unknown value NO (one of OFF, ON)"},
      {"TYPETONARROW", "value missing (one of OFF, ON)"},
      {"RANDOMRECENT abc", "not a number: abc"},
      {"RANDOMRECENT $1F", ""},
      {"RANDOMRECENT", "value missing"},
      {"SCREENBLANKER 5m", "not a number: 5m"},
      {"RANDOMMODE fair", ""},
      {"RANDOMMODE FIAR", "unknown value FIAR (one of FAIR)"},
      {"CHARSET LATIN1", "unknown value LATIN1 (one of AUTO, CP437, UTF-8, UTF8)"},
      {"REPLYCHARSET utf8", ""},
      {"REPLYCHARSET", "value missing (one of AUTO, CP437, UTF-8, UTF8)"},
      {"CONSOLE brief", ""},
      {"CONSOLE QUIET", "unknown value QUIET (one of BRIEF, FULL)"},
      {"PASSWORD", "password missing: the line sets none"},
      {"PASSWORD ", "password missing: the line sets none"},
      {"PASSWORD Secret", ""},
  };
  for (const Case& c : cases) {
    // The comment in front puts the line under test second, so the "2" in the report also proves
    // that comment lines are counted.
    const std::string text = "; first line\r\n" + c.line + "\r\n";
    WriteFile(dir / "wrenfld.cfg", text);
    Settings checked;
    const auto problems = ReadConfiguration(kConfigurationFileName, {}, checked, services, true);
    EXPECT_EQ(problems,
              c.problem.empty() ? std::vector<std::string>{} : std::vector<std::string>{"wrenfld.cfg:2: " + c.problem})
        << c.line;
    // A run reads the same settings and says nothing.
    Settings run;
    // The same file read without `listProblems`: it must return nothing, and the settings must
    // come out equal, or --check-config would be checking something other than what a run does.
    EXPECT_TRUE(ReadConfiguration(kConfigurationFileName, {}, run, services).empty()) << c.line;
    EXPECT_EQ(run, checked) << c.line;
  }
  EXPECT_TRUE(ui.events.empty());
}

// The configuration lies in mail/ and not in the working directory. A relative name is looked for
// from the configuration's own directory, so TAGS.TAG and ../mail/TAGS.TAG are both found; from
// the working directory neither would be.
TEST_F(ConfigurationTest, ProblemsLookForFilesWhereTheRunWill) {
  std::filesystem::create_directory(dir / "mail");
  WriteFile(dir / "mail/TAGS.TAG", "One.\r\n");
  // The division binds tighter than the plus, so the last line names TAGS.TAG in `dir` itself by
  // its full path. That file does not exist, although its namesake in mail/ does.
  WriteFile(dir / "mail/wrenfld.cfg",
            "DEFAULTTAGFILE TAGS.TAG\r\nSIGNFILE ../mail/TAGS.TAG\r\nQUOTEFILE TAGS.TAG\r\n"
            "SHADWIN\r\nALTLIST 1 " +
                dir / "TAGS.TAG\r\n");
  // Reaches the reader although `places` was built earlier, because its lookup goes to this map.
  environment["WRFCFG"] = dir / "mail/wrenfld.cfg";
  Settings settings;
  EXPECT_EQ(ReadConfiguration(kConfigurationFileName, {}, settings, services, true),
            (std::vector<std::string>{dir / "mail/wrenfld.cfg:4: unknown keyword SHADWIN",
                                      dir / "mail/wrenfld.cfg:5: file not found"}));
}

// A check listed under a name the reader does not know could not be reached, and this catches such
// a slip. IsConfigurationKeyword compares exactly, so a caller has to put the word in capitals
// first.
TEST(ConfigurationKeywords, EveryCheckIsAKeywordsAndNamesItInUpperCase) {
  for (std::string_view keyword : CheckedKeywords()) EXPECT_TRUE(IsConfigurationKeyword(keyword)) << keyword;
  EXPECT_FALSE(IsConfigurationKeyword("SHADWIN"));
  EXPECT_FALSE(IsConfigurationKeyword("shadewin"));
}

// The sample names only keywords the reader knows: the lines in use, and the
// ones left commented out for the user to switch on (";SIGNFILE x").
TEST(ConfigurationKeywords, SampleNamesOnlyKnownKeywords) {
  files::TextReader sample;
  ASSERT_EQ(sample.Open(std::string(WRF_EXAMPLES_DIR) + "/WRENFLD.CFG"), files::kOk);
  int named = 0;
  for (std::string line; sample.ReadLine(line);) {
    // A semicolon directly followed by a capital letter counts as a keyword left switched off, as
    // in ";SIGNFILE x"; "; text" and ";====" are plain comments. Prose in the sample therefore
    // needs a blank after the semicolon, or its first word is looked up as a keyword. The size
    // test comes first because line[1] is read.
    const bool switchedOff = line.size() > 1 && line[0] == ';' && line[1] >= 'A' && line[1] <= 'Z';
    if (line.empty() || (line[0] == ';' && !switchedOff)) continue;
    const std::string key = UpperCase(FirstWord(switchedOff ? line.substr(1) : line));
    EXPECT_TRUE(IsConfigurationKeyword(key)) << "the sample's " << line;
    ++named;
  }
  // Keeps the test from passing on a sample in which the loop recognised next to nothing.
  EXPECT_GT(named, 5);
}

TEST(SampleConfiguration, ReadsAsItsCommentsSay) {
  StandIns standIns;
  const std::string examples = WRF_EXAMPLES_DIR;
  FakeUi ui;
  Random random(1);
  FakeMemory memory(1u << 20);
  // The lookup answers every name with an empty string, so variables set on the machine running
  // the test have no influence. The made-up program path puts the program inside the examples
  // directory, and the sample is found beside it.
  ConfigurationPlaces beside{[](std::string_view) { return std::string(); }, examples + "/wrenfld"};
  Settings settings;
  ReadConfiguration(kConfigurationFileName, RunOptions{}, settings, {ui, random, memory, beside, standIns});
  EXPECT_TRUE(ui.events.empty());
  // The sample names its files without a directory; the settings hold them joined to the directory
  // of the configuration.
  EXPECT_EQ(settings.taglinesFile, examples + "/TAGLINES.TAG");
  EXPECT_EQ(settings.altLists[0], examples + "/MORE.TAG");
  EXPECT_EQ(settings.userName, "Robin Tester");
  EXPECT_EQ(settings.customLine, "___ Wrenfold v1.58 + written offline");
  EXPECT_EQ(settings.signatureFile, "") << "left for the user to switch on";
  EXPECT_FALSE(settings.checkTearline);
  EXPECT_TRUE(settings.textMacros.empty());
  EXPECT_EQ(settings.configDirectory, examples + "/");
  // The paths alone do not prove this, since a name that finds no file is kept as well.
  for (const std::string& file : {settings.taglinesFile, settings.altLists[0]})
    EXPECT_TRUE(files::Exists(file)) << file << " is in the examples";
}

}  // namespace
}  // namespace wrf
