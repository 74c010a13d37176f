// WRENFLD.CFG: where it is found, how its lines split, and what each keyword does to Settings.
#include "config/configuration.h"

#include <algorithm>
#include <cctype>
#include <functional>
#include <map>
#include <vector>

#include "base/path_ops.h"
#include "base/short_string.h"
#include "base/text_utils.h"
#include "config/password_check.h"
#include "config/pick_history.h"
#include "config/state_files.h"
#include "config/xlat_char_line.h"
#include "platform/crash.h"
#include "platform/environment.h"
#include "platform/files.h"
#include "platform/trace.h"

namespace wrf {
namespace {

// Rules and macros are not added while this little heap or less is free.
constexpr std::uint64_t kHeapKeptFree = 1000;
constexpr std::size_t kKeywordRulesMax = 30;
constexpr std::size_t kEchoIdRulesMax = 200;
constexpr std::size_t kTextMacrosMax = 30;
constexpr std::size_t kRandomFilesMax = 20;
constexpr std::int32_t kRandomRecentMax = 100000;

constexpr std::size_t kTitleMax = 25;
constexpr std::size_t kMoreMessageMax = 10;
constexpr std::size_t kVocFileMax = 50;
constexpr std::size_t kEditorMax = 50;
constexpr std::size_t kPasswordMax = 30;
constexpr std::size_t kMacroFieldMax = 50;
constexpr std::size_t kCustomLineMax = 70;

// The parts of one line that the keywords use; the words keep their case.
struct ConfigLine {
  std::string word2;
  std::string word3;
  std::string rest;
  std::int32_t number2 = 0;
  std::int32_t number3 = 0;
  std::string_view wholeRest;  // the rest before its cut
};

// What lives while the file is read.
struct Reading {
  Settings& settings;
  const RunOptions& options;
  Memory& memory;
  const EnvironmentLookup& environment;
  std::vector<std::string> randomSignatures;
  std::vector<std::string> randomQuotes;
  bool signatureChosen = false;
  bool quoteChosen = false;

  bool HasRoom(std::size_t count, std::size_t limit) { return count < limit && memory.FreeHeap() > kHeapKeptFree; }
  // Only the base names count: the pattern's directory and extension play no part.
  bool MatchesMessage(std::string_view pattern) const {
    return FileSpecMatch(PathName(pattern), PathName(options.messageFile), files::CurrentDirectory());
  }
  bool MatchesEcho(std::string_view id) const { return UpperCase(options.echoId) == UpperCase(id); }
  // A file name of the file, as the run opens it: relative names live beside the configuration.
  std::string Name(std::string_view written) const { return File(written).path; }
  // A name the run takes in capitals, as DOS did: the file that the name as
  // written finds (with one look when it is spelt as the file is), else the
  // capitals' look-up, which also spells a file still to be made. The line's
  // check asks for the name as written, so both share one look-up.
  std::string CapitalName(std::string_view written) const {
    const bool special = IsReservedName(written) || files::IsNullDevice(written);
    if (const ConfigFile& asWritten = File(written); !special && asWritten.there) return asWritten.path;
    return Name(UpperCase(written));
  }
  // The file of a name and whether it is there, looked up once however many lines name it.
  const ConfigFile& File(std::string_view written) const {
    auto known = knownFiles.find(written);
    if (known == knownFiles.end())
      known = knownFiles.emplace(written, FindConfigFile(written, settings.configDirectory, environment)).first;
    return known->second;
  }
  mutable std::map<std::string, ConfigFile, std::less<>> knownFiles;
};

std::string BlanksForUnderscores(std::string text) {
  std::replace(text.begin(), text.end(), '_', ' ');
  return text;
}

using KeywordEffect = void (*)(const ConfigLine&, Reading&);

struct Keyword {
  std::string_view name;
  KeywordEffect effect;
};

template <bool Settings::*field, bool value>
void SetFlag(const ConfigLine&, Reading& r) {
  r.settings.*field = value;
}

template <std::string Settings::*field, std::size_t width>
void SetRest(const ConfigLine& l, Reading& r) {
  r.settings.*field = CutTo(l.rest, width);
}

// A plain password is cut to what can be typed; a hash is kept whole, as cutting would spoil it.
void Password(const ConfigLine& l, Reading& r) {
  bool plain = PasswordFormOf(l.rest) == PasswordForm::kPlain;
  r.settings.password = plain ? CutTo(l.rest, kPasswordMax) : CutTo(l.wholeRest);
}

template <SoundEventIndex event>
void SetVocFile(const ConfigLine& l, Reading& r) {
  r.settings.vocFiles[event] = r.Name(CutTo(UpperCase(l.word2), kVocFileMax));
}

template <SoundEventIndex event>
void SetTune(const ConfigLine& l, Reading& r) {
  r.settings.tunes[event] = l.rest;
}

template <int bit>
void ClearSwapMethod(const ConfigLine&, Reading& r) {
  r.settings.swapMethods = static_cast<std::uint16_t>(r.settings.swapMethods & ~(1u << bit));
}

void AltList(const ConfigLine& l, Reading& r) {
  auto slot = static_cast<std::uint16_t>(l.number2);
  if (slot > 9 || l.word3.empty()) return;
  r.settings.altLists[slot == 0 ? 9 : slot - 1] = r.CapitalName(l.word3);
}

// The same reader as wrfxlat's Load, so a pasted block means here what it meant there.
void XlatChar(const ConfigLine& l, Reading& r) {
  if (auto entry = XlatCharEntry(l.word2, l.word3)) r.settings.xlatTable[entry->code] = entry->value;
}

// The port is written in hexadecimal without a prefix; the card itself is
// started later, by the sound unit.
void SoundBlaster(const ConfigLine& l, Reading& r) {
  r.settings.soundBlasterPort = static_cast<std::uint16_t>(ReadNumber("$" + l.word2));
  r.settings.soundBlasterVector = static_cast<std::uint8_t>(static_cast<std::uint32_t>(l.number3) + 8);
}

void HebFilter(const ConfigLine& l, Reading& r) {
  r.settings.hebrewFilter = true;
  r.settings.hebrewFilterChar = l.word2.empty() ? 'O' : l.word2[0];
}

void SuggestKeyword(const ConfigLine& l, Reading& r) {
  if (!r.HasRoom(r.settings.keywordRules.size(), kKeywordRulesMax)) return;
  r.settings.keywordRules.push_back({BlanksForUnderscores(UpperCase(l.word2)), r.CapitalName(l.word3)});
}

void EchoIdFile(const ConfigLine& l, Reading& r) {
  if (!r.HasRoom(r.settings.echoIdRules.size(), kEchoIdRulesMax)) return;
  r.settings.echoIdRules.push_back({UpperCase(l.word2), r.CapitalName(l.word3)});
}

void FileSpecFile(const ConfigLine& l, Reading& r) {
  if (!r.MatchesMessage(l.word2)) return;
  r.settings.taglinesFile = r.Name(l.word3);
  r.settings.taglinesFileBySpec = true;
}

// A SIGNFILE or QUOTEFILE line only fills an empty field; a matching echo or
// FILESPEC line sets it wherever it stands and rules out the random pick.
void SignFile(const ConfigLine& l, Reading& r) {
  if (r.settings.signatureFile.empty()) r.settings.signatureFile = r.Name(l.word2);
}

void EchoIdSign(const ConfigLine& l, Reading& r) {
  if (!r.MatchesEcho(l.word2)) return;
  r.settings.signatureFile = r.Name(l.word3);
  r.signatureChosen = true;
}

void FileSpecSign(const ConfigLine& l, Reading& r) {
  if (!r.MatchesMessage(l.word2)) return;
  r.settings.signatureFile = r.Name(l.word3);
  r.signatureChosen = true;
}

void QuoteFile(const ConfigLine& l, Reading& r) {
  if (r.settings.quoteFile.empty()) r.settings.quoteFile = r.CapitalName(l.word2);
}

void EchoIdQuote(const ConfigLine& l, Reading& r) {
  if (!r.MatchesEcho(l.word2)) return;
  r.settings.quoteFile = r.Name(l.word3);
  r.quoteChosen = true;
}

void FileSpecQuote(const ConfigLine& l, Reading& r) {
  if (!r.MatchesMessage(l.word2)) return;
  r.settings.quoteFile = r.Name(l.word3);
  r.quoteChosen = true;
}

void TextMacroLine(const ConfigLine& l, Reading& r) {
  if (!r.HasRoom(r.settings.textMacros.size(), kTextMacrosMax)) return;
  r.settings.textMacros.push_back({CutTo(BlanksForUnderscores(UpperCase(l.word2)), kMacroFieldMax),
                                   CutTo(BlanksForUnderscores(l.word3), kMacroFieldMax)});
}

void RandomQuoteFile(const ConfigLine& l, Reading& r) {
  if (r.randomQuotes.size() < kRandomFilesMax) r.randomQuotes.push_back(r.Name(l.word2));
}

void RandomSignFile(const ConfigLine& l, Reading& r) {
  if (r.randomSignatures.size() < kRandomFilesMax) r.randomSignatures.push_back(r.Name(l.word2));
}

// The text is glued to the fixed banner: a separating blank is written as a second blank.
void CustomLine(const ConfigLine& l, Reading& r) {
  r.settings.customLine = CutTo(std::string(kBannerCustomLine) + l.rest, kCustomLineMax);
}

// TYPETONARROW ON or OFF; any other word keeps what was set.
void TypeToNarrow(const ConfigLine& l, Reading& r) {
  const std::string word = UpperCase(l.word2);
  if (word == "ON" || word == "OFF") r.settings.typeToNarrow = word == "ON";
}

template <CharsetSetting Settings::*field>
void SetCharset(const ConfigLine& l, Reading& r) {
  if (std::optional<CharsetSetting> setting = ParseCharsetSetting(l.word2)) r.settings.*field = *setting;
}

// The texts of the file that are shown or written; names of files stay the file system's bytes.
constexpr std::string Settings::*kTextFields[] = {
    &Settings::titleTag,  &Settings::titleExpand, &Settings::titleError,  &Settings::titleNotify,
    &Settings::titleHelp, &Settings::titleSearch, &Settings::moreMessage, &Settings::userName,
    &Settings::password,  &Settings::customLine,
};

void TextsToInside(Settings& settings, Charset charset, StandIns& standIns) {
  for (std::string Settings::*field : kTextFields) settings.*field = ToInside(settings.*field, charset, standIns);
  for (TextMacro& macro : settings.textMacros) {
    macro.name = ToInside(macro.name, charset, standIns);
    macro.value = ToInside(macro.value, charset, standIns);
  }
}

constexpr Keyword kKeywords[] = {
    {"ALTLIST", AltList},
    {"DEFAULTTAGFILE", [](const ConfigLine& l, Reading& r) { r.settings.taglinesFile = r.CapitalName(l.word2); }},
    {"EXPLODEWIN", SetFlag<&Settings::explodeWindows, true>},
    {"SHADEWIN", SetFlag<&Settings::shadowWindows, true>},
    {kXlatCharKeyword, XlatChar},
    {"NOTAGLINECHECK", SetFlag<&Settings::checkTaglines, false>},
    {"SOUNDBLASTER", SoundBlaster},
    {"VOC_ERROR", SetVocFile<kSoundError>},
    {"VOC_COMMENT", SetVocFile<kSoundComment>},
    {"VOC_SAVE", SetVocFile<kSoundSave>},
    {"VOC_READ", SetVocFile<kSoundRead>},
    {"VOC_HELP", SetVocFile<kSoundHelp>},
    {"TITLE_TAG", SetRest<&Settings::titleTag, kTitleMax>},
    {"TITLE_EXPAND", SetRest<&Settings::titleExpand, kTitleMax>},
    {"TITLE_ERROR", SetRest<&Settings::titleError, kTitleMax>},
    {"TITLE_NOTIFY", SetRest<&Settings::titleNotify, kTitleMax>},
    {"TITLE_HELP", SetRest<&Settings::titleHelp, kTitleMax>},
    {"TITLE_SEARCH", SetRest<&Settings::titleSearch, kTitleMax>},
    {"MOREMESSAGE", SetRest<&Settings::moreMessage, kMoreMessageMax>},
    {"HEBFILTER", HebFilter},
    {"CHECKTEARLINE", SetFlag<&Settings::checkTearline, true>},
    {"SIGDASHES", SetFlag<&Settings::signatureDashes, true>},
    {"REPLYCRLF", SetFlag<&Settings::replyCrLf, true>},
    {"USERNAME", SetRest<&Settings::userName, kConfigWordMax>},
    {"SUGGESTKEYWORD", SuggestKeyword},
    {"ECHOIDFILE", EchoIdFile},
    {"FILESPECFILE", FileSpecFile},
    {"NOEMSSWAP", ClearSwapMethod<0>},
    {"NOXMSSWAP", ClearSwapMethod<1>},
    {"NOFILESWAP", ClearSwapMethod<2>},
    {"NOSWAP", [](const ConfigLine&, Reading& r) { r.settings.swapThreshold = 0; }},
    {"SIGNFILE", SignFile},
    {"ECHOIDSIGN", EchoIdSign},
    {"FILESPECSIGN", FileSpecSign},
    {"QUOTEFILE", QuoteFile},
    {"FILESPECQUOTE", FileSpecQuote},
    {"ECHOIDQUOTE", EchoIdQuote},
    {"SCREENBLANKER",
     [](const ConfigLine& l, Reading& r) { r.settings.screenBlankerSeconds = static_cast<std::uint16_t>(l.number2); }},
    // A program name is looked up on PATH, so only its variables are expanded.
    {"EXTRNEDITOR",
     [](const ConfigLine& l, Reading& r) {
       r.settings.externalEditor = ExpandNameVariables(CutTo(l.word2, kEditorMax), r.environment);
     }},
    {"PASSWORD", Password},
    {"MACROQUOTE", SetFlag<&Settings::macroQuote, true>},
    {"DISABLECOUNTERS", SetFlag<&Settings::countersEnabled, false>},
    {"DISABLEENCODING", SetFlag<&Settings::encodingEnabled, false>},
    {"INPUTCHAR", [](const ConfigLine& l, Reading& r) { r.settings.inputChar = l.rest.empty() ? ' ' : l.rest[0]; }},
    {"TEXTMACRO", TextMacroLine},
    {"RANDOMQUOTEFILE", RandomQuoteFile},
    {"RANDOMSIGNFILE", RandomSignFile},
    {"TUNE_ERROR", SetTune<kSoundError>},
    {"TUNE_COMMENT", SetTune<kSoundComment>},
    {"TUNE_SAVE", SetTune<kSoundSave>},
    {"TUNE_READ", SetTune<kSoundRead>},
    {"TUNE_HELP", SetTune<kSoundHelp>},
    {"CUSTOMLINE", CustomLine},
    {"RANDOMMODE", [](const ConfigLine& l, Reading& r) { r.settings.randomFair = UpperCase(l.word2) == "FAIR"; }},
    {"RANDOMRECENT",
     [](const ConfigLine& l, Reading& r) {
       r.settings.randomRecent = static_cast<std::size_t>(std::clamp<std::int32_t>(l.number2, 0, kRandomRecentMax));
     }},
    {"CHARSET", SetCharset<&Settings::charset>},
    {"REPLYCHARSET", SetCharset<&Settings::replyCharset>},
    {"TYPETONARROW", TypeToNarrow},
    {"CONSOLE", [](const ConfigLine& l, Reading& r) { r.settings.consoleBrief = UpperCase(l.word2) == "BRIEF"; }},
};

// ---- What --check-config and the trace say about a line: a check for each
// keyword whose line can be wrong, looked up by the keyword's name, so the
// keyword table stays as it is. A check gives what is wrong, or nothing.
using KeywordCheck = std::string (*)(const ConfigLine&, const Reading&);

struct Check {
  std::string_view keyword;
  KeywordCheck check;
};

constexpr char kOutOfRange[] = "value out of range";
constexpr std::string_view kFileNotFound = "file not found";

// The file the line names, as the run will open it, must be there.
template <std::string ConfigLine::*word>
std::string FileThere(const ConfigLine& l, const Reading& r) {
  const std::string& written = l.*word;
  if (written.empty()) return "file name missing";
  return r.File(written).there ? std::string() : std::string(kFileNotFound);
}

// Decimal digits with an optional sign, or "$" and hexadecimal digits: what
// ReadNumber reads as written rather than as 0.
bool IsNumberText(std::string_view word) {
  if (!word.empty() && (word[0] == '+' || word[0] == '-')) word.remove_prefix(1);
  const bool hex = word.starts_with('$');
  if (hex) word.remove_prefix(1);
  return !word.empty() && std::all_of(word.begin(), word.end(), [hex](char c) {
    return hex ? std::isxdigit(static_cast<unsigned char>(c)) != 0 : std::isdigit(static_cast<unsigned char>(c)) != 0;
  });
}

template <std::int32_t lowest, std::int32_t highest>
std::string NumberIn(const ConfigLine& l, const Reading&) {
  if (l.word2.empty()) return "value missing";
  if (!IsNumberText(l.word2)) return "not a number: " + l.word2;
  return l.number2 < lowest || l.number2 > highest ? kOutOfRange : std::string();
}

// The value must be one of `T::kValues` (upper case compared).
template <typename T>
std::string OneOf(const ConfigLine& l, const Reading&) {
  const std::string value = UpperCase(l.word2);
  if (std::find(std::begin(T::kValues), std::end(T::kValues), value) != std::end(T::kValues)) return {};
  std::string list;
  for (std::string_view v : T::kValues) list += (list.empty() ? "" : ", ") + std::string(v);
  return (l.word2.empty() ? std::string("value missing") : "unknown value " + l.word2) + " (one of " + list + ")";
}
struct RandomModes {
  static constexpr std::string_view kValues[] = {"FAIR"};
};
struct ConsoleModes {
  static constexpr std::string_view kValues[] = {"BRIEF", "FULL"};
};
struct CharsetNames {
  static constexpr std::string_view kValues[] = {"AUTO", "CP437", "UTF-8", "UTF8"};
};
struct OnOff {
  static constexpr std::string_view kValues[] = {"OFF", "ON"};
};

std::string PasswordCheck(const ConfigLine& l, const Reading&) {
  return l.rest.find_first_not_of(' ') == std::string::npos ? "password missing: the line sets none" : std::string();
}

std::string AltListCheck(const ConfigLine& l, const Reading& r) {
  if (static_cast<std::uint16_t>(l.number2) > 9) return kOutOfRange;
  return FileThere<&ConfigLine::word3>(l, r);
}

// Both codes must be character codes: a larger one would be cut to its low 8 bits.
std::string XlatCharCheck(const ConfigLine& l, const Reading&) {
  if (l.word2.empty() || l.word3.empty()) return "value missing";
  auto isCode = [](std::int32_t n) { return n >= 0 && n <= 255; };
  return isCode(l.number2) && isCode(l.number3) ? std::string() : kOutOfRange;
}

constexpr Check kChecks[] = {
    {"ALTLIST", AltListCheck},
    {"DEFAULTTAGFILE", FileThere<&ConfigLine::word2>},
    {kXlatCharKeyword, XlatCharCheck},
    {"VOC_ERROR", FileThere<&ConfigLine::word2>},
    {"VOC_COMMENT", FileThere<&ConfigLine::word2>},
    {"VOC_SAVE", FileThere<&ConfigLine::word2>},
    {"VOC_READ", FileThere<&ConfigLine::word2>},
    {"VOC_HELP", FileThere<&ConfigLine::word2>},
    {"SUGGESTKEYWORD", FileThere<&ConfigLine::word3>},
    {"ECHOIDFILE", FileThere<&ConfigLine::word3>},
    {"FILESPECFILE", FileThere<&ConfigLine::word3>},
    {"SIGNFILE", FileThere<&ConfigLine::word2>},
    {"ECHOIDSIGN", FileThere<&ConfigLine::word3>},
    {"FILESPECSIGN", FileThere<&ConfigLine::word3>},
    {"QUOTEFILE", FileThere<&ConfigLine::word2>},
    {"FILESPECQUOTE", FileThere<&ConfigLine::word3>},
    {"ECHOIDQUOTE", FileThere<&ConfigLine::word3>},
    {"SCREENBLANKER", NumberIn<0, 0xFFFF>},
    {"RANDOMQUOTEFILE", FileThere<&ConfigLine::word2>},
    {"RANDOMSIGNFILE", FileThere<&ConfigLine::word2>},
    {"RANDOMRECENT", NumberIn<0, kRandomRecentMax>},
    {"TYPETONARROW", OneOf<OnOff>},
    {"RANDOMMODE", OneOf<RandomModes>},
    {"CONSOLE", OneOf<ConsoleModes>},
    {"CHARSET", OneOf<CharsetNames>},
    {"REPLYCHARSET", OneOf<CharsetNames>},
    {"PASSWORD", PasswordCheck},
};

const Keyword* FindKeyword(std::string_view key) {
  const auto keyword =
      std::find_if(std::begin(kKeywords), std::end(kKeywords), [&](const Keyword& k) { return k.name == key; });
  return keyword == std::end(kKeywords) ? nullptr : &*keyword;
}

// Blanks the reader takes otherwise than a reader of the file would think.
// CUSTOMLINE is the one keyword whose second blank is its documented separator.
std::string BlanksProblem(std::string_view line, std::string_view key) {
  if (key != "CUSTOMLINE" && line.size() > key.size() + 1 && line.substr(key.size(), 2) == "  " &&
      line.find_first_not_of(' ', key.size()) != std::string_view::npos)
    return "two blanks after the keyword: the value would begin with a blank";
  return {};
}

// What is wrong with a line whose keyword is known, after its effect.
std::string CheckLine(std::string_view line, std::string_view key, const ConfigLine& parts, const Reading& reading) {
  if (std::string blanks = BlanksProblem(line, key); !blanks.empty()) return blanks;
  for (const Check& check : kChecks)
    if (check.keyword == key) return check.check(parts, reading);
  return {};
}

// Applies one line. With `problem`, also says what is wrong with it: a line
// that is neither a comment, nor blank, nor a keyword's, or one its check finds fault with.
void ApplyLine(std::string_view line, Reading& reading, std::string* problem) {
  if (line.empty() || line[0] == ';') return;
  const std::string key = UpperCase(FirstWord(line));
  const Keyword* keyword = FindKeyword(key);
  if (keyword == nullptr) {
    if (problem == nullptr || line.find_first_not_of(' ') == std::string_view::npos) return;
    const std::size_t tab = key.find('\t');
    if (tab != std::string::npos && FindKeyword(std::string_view(key).substr(0, tab)) != nullptr)
      *problem = "a tab after the keyword: only a blank separates it from its value";
    else
      *problem = key.empty() ? "line begins with a blank" : "unknown keyword " + key;
    return;
  }
  ConfigLine parts{SecondWord(line), ThirdWord(line), RestOfLine(line), 0, 0, WholeRestOfLine(line)};
  parts.number2 = ReadNumber(parts.word2);
  parts.number3 = ReadNumber(parts.word3);
  keyword->effect(parts, reading);
  if (problem != nullptr) *problem = CheckLine(line, key, parts, reading);
}

void PickAtRandom(const std::vector<std::string>& candidates, PickKind kind, const Settings& settings,
                  std::string& field, Random& random) {
  if (!candidates.empty()) field = candidates[PickName(candidates, kind, settings, random)];
}

std::string DirectoryWithSeparator(const std::string& path) {
  std::size_t slash = path.rfind('/');
  return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

// Between the blank that ends word `index` - 1 and the next one; npos when
// that blank does not exist. Word 0 starts the line.
std::string_view WordAt(std::string_view line, int index) {
  std::size_t start = 0;
  for (int i = 0; i < index; ++i) {
    std::size_t blank = line.find(' ', start);
    if (blank == std::string_view::npos) return {};
    start = blank + 1;
  }
  std::size_t end = line.find(' ', start);
  return line.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start);
}

}  // namespace

std::string FirstWord(std::string_view line) { return CutTo(WordAt(line, 0), kConfigWordMax); }

std::string SecondWord(std::string_view line) { return CutTo(WordAt(line, 1), kConfigWordMax); }

std::string ThirdWord(std::string_view line) {
  if (WordAt(line, 1).empty()) return {};
  return CutTo(WordAt(line, 2), kConfigWordMax);
}

std::string RestOfLine(std::string_view line) { return CutTo(WholeRestOfLine(line), kConfigWordMax); }

std::string_view WholeRestOfLine(std::string_view line) {
  std::size_t blank = line.find(' ');
  return blank == std::string_view::npos ? std::string_view() : line.substr(blank + 1);
}

ConfigurationPlaces SystemConfigurationPlaces() { return {EnvironmentVariable, RunningProgramPath()}; }

std::string LocateConfiguration(std::string_view fileName, const ConfigurationPlaces& places) {
  // The variable is used as written: the case-blind lookup finds a file either
  // way, and the messages then name it as the user wrote it.
  if (std::string named = places.environment("WRFCFG"); !named.empty()) return named;

  std::string beside = std::string(fileName);
  if (!places.programPath.empty()) {
    beside = DirectoryWithSeparator(places.programPath) + beside;
    if (files::Exists(beside)) return beside;
  }
  std::string user = UserConfigurationPath(fileName, places);
  return user.empty() ? beside : user;
}

std::string UserConfigurationPath(std::string_view fileName, const ConfigurationPlaces& places) {
  // Only an absolute XDG_CONFIG_HOME counts; otherwise ~/.config.
  std::string configHome = places.environment("XDG_CONFIG_HOME");
  if (!configHome.starts_with('/')) {
    std::string home = places.environment("HOME");
    configHome = home.empty() ? std::string() : home + "/.config";
  }
  return configHome.empty() ? std::string() : configHome + "/wrenfold/" + std::string(fileName);
}

std::string SampleDirectory(const ConfigurationPlaces& places) {
  std::string bin = DirectoryWithSeparator(places.programPath);
  return bin.empty() ? std::string() : bin + "../share/wrenfold/";
}

std::string MissingConfigurationHint(std::string_view fileName, const ConfigurationPlaces& places) {
  if (!places.environment("WRFCFG").empty())
    return "WRFCFG names that file: set it to your " + std::string(fileName) + ", or unset it.";
  std::string looked = "Looked beside the program";
  if (!places.programPath.empty()) looked += " (" + DirectoryWithSeparator(places.programPath) + ")";
  std::string user = UserConfigurationPath(fileName, places);
  if (!user.empty()) looked += " and in " + DirectoryWithSeparator(user);
  return looked + ": run \"wrenfld --setup\" to start from the installed samples.";
}

std::vector<std::string> ReadConfiguration(std::string_view fileName, const RunOptions& options, Settings& settings,
                                           const ConfigurationServices& services, bool listProblems) {
  const std::string path = LocateConfiguration(fileName, services.places);
  files::TextReader reader;
  if (reader.Open(path) != files::kOk) {
    // On the console the next line says where the file was looked for and how to start.
    if (services.ui.quiet())
      services.ui.QuietWarning("Cannot open " + path + "!");
    else
      services.ui.ErrorBox("Cannot open " + path + "!");
    services.ui.QuietWarning(MissingConfigurationHint(fileName, services.places));
    services.ui.FatalExit();
  }
  settings.configDirectory = DirectoryWithSeparator(files::ResolvePath(path));
  settings.stateDirectory = UserStateDirectory(services.places.environment);

  Reading reading{settings, options, services.memory, services.places.environment, {}, {}, false, false, {}};
  std::vector<std::string> problems;
  std::string line, problem;
  std::string allLines;  // for the character set, which CHARSET may name on any line
  for (int number = 1; reader.ReadLine(line); ++number) {
    const bool asked = listProblems || trace::On();
    problem.clear();
    ApplyLine(line, reading, asked ? &problem : nullptr);
    allLines += line;
    if (problem.empty()) continue;
    std::string where = path + ":" + std::to_string(number) + ": " + problem;
    if (trace::On()) trace::Line("config " + where);
    if (listProblems) problems.push_back(std::move(where));
  }
  if (reader.error() != files::kOk) RaiseRuntimeError(reader.error());
  reader.Close();
  TextsToInside(settings, ResolveCharset(settings.charset, allLines), services.standIns);

  if (options.randomSignature && !reading.signatureChosen)
    PickAtRandom(reading.randomSignatures, PickKind::kSignature, settings, settings.signatureFile, services.random);
  if (options.randomQuote && !reading.quoteChosen)
    PickAtRandom(reading.randomQuotes, PickKind::kQuote, settings, settings.quoteFile, services.random);
  return problems;
}

std::size_t SilentProblems(const std::vector<std::string>& problems) {
  return static_cast<std::size_t>(std::count_if(problems.begin(), problems.end(), [](const std::string& problem) {
    return !std::string_view(problem).ends_with(std::string(": ") + std::string(kFileNotFound));
  }));
}

bool IsConfigurationKeyword(std::string_view key) { return FindKeyword(key) != nullptr; }

std::vector<std::string_view> ConfigurationKeywords() {
  std::vector<std::string_view> names;
  for (const Keyword& keyword : kKeywords) names.push_back(keyword.name);
  return names;
}

std::vector<std::string_view> CheckedKeywords() {
  std::vector<std::string_view> names;
  for (const Check& check : kChecks) names.push_back(check.keyword);
  return names;
}

}  // namespace wrf
