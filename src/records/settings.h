// The one record of the main program's options, filled from WRENFLD.CFG and then the switches.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "text/charset.h"

namespace wrf {

// The five sound events, in this order in every field, keyword and table.
enum SoundEventIndex { kSoundError = 0, kSoundComment, kSoundSave, kSoundRead, kSoundHelp, kSoundEventCount };

// One SUGGESTKEYWORD or ECHOIDFILE line.
struct TaglinesRule {
  std::string items;         // <= 100, comma-separated, upper case
  std::string taglinesFile;  // <= 70, upper case
  bool operator==(const TaglinesRule&) const = default;
};

// One TEXTMACRO line.
struct TextMacro {
  std::string name;   // <= 50, upper case, "_" made a blank
  std::string value;  // <= 50, "_" made a blank
  bool operator==(const TextMacro&) const = default;
};

inline constexpr char kBannerCustomLine[] = "___ Wrenfold v1.58";

struct Settings {
  std::array<std::string, 10> altLists;  // slots 1-10 at indexes 0-9, each <= 70
  std::string taglinesFile;              // <= 255
  bool taglinesFileBySpec = false;
  bool explodeWindows = false;
  bool shadowWindows = false;
  std::array<std::uint8_t, 256> xlatTable = IdentityTable();
  bool checkTaglines = true;
  std::uint16_t soundBlasterPort = 0;
  std::uint8_t soundBlasterVector = 0;
  std::array<std::string, kSoundEventCount> vocFiles;  // each <= 50
  std::array<std::string, kSoundEventCount> tunes;     // each <= 255
  std::string titleTag = "Choose:";
  std::string titleExpand = "Expand";
  std::string titleError = "ERROR";
  std::string titleNotify = "NOTIFY";
  std::string titleHelp = "Help:";
  std::string titleSearch = "Search tagline-text:";
  std::string moreMessage = "<m>";  // <= 10
  int moreMessageColumn = 70;       // 73 - length of moreMessage, set after reading
  bool hebrewFilter = false;
  char hebrewFilterChar = 'O';
  bool checkTearline = false;
  // A line that is exactly "-- " (an email signature) starts a block that is
  // cut and put back like a tearline block, so the tagline goes above it.
  bool signatureDashes = false;
  // A reply that has no line end yet gets CR LF instead of this system's LF.
  bool replyCrLf = false;
  std::string userName;                    // <= 70
  std::vector<TaglinesRule> keywordRules;  // at most 30
  std::vector<TaglinesRule> echoIdRules;   // at most 200
  std::uint16_t swapMethods = 0x207;
  std::uint16_t swapThreshold = 0xFFFF;
  std::string signatureFile;  // <= 70
  std::string quoteFile;      // <= 70
  std::uint16_t screenBlankerSeconds = 0;
  std::string externalEditor;  // <= 50
  std::string password;        // <= 30
  bool macroQuote = false;
  bool countersEnabled = true;
  bool encodingEnabled = true;
  char inputChar = static_cast<char>(0xB0);
  std::vector<TextMacro> textMacros;           // at most 30
  std::string customLine = kBannerCustomLine;  // <= 70
  // RANDOMMODE FAIR: random picks pass over the last `randomRecent` picks and
  // prefer what was used least; the default is the plain uniform pick.
  bool randomFair = false;
  std::size_t randomRecent = 20;
  // /P: the run works on a copy of the reply, shows it, and changes no file.
  bool dryRun = false;
  bool consoleBrief = false;    // CONSOLE BRIEF: only errors and warnings on the console
  std::string stateDirectory;   // where new counters and last picks go; empty: beside the configuration
  std::string configDirectory;  // with its closing separator; empty for the current one
  CharsetSetting charset = CharsetSetting::kAuto;       // of the taglines, signature, quote and this file
  CharsetSetting replyCharset = CharsetSetting::kAuto;  // of the message
  // Characters typed in the selector narrow its list (TYPETONARROW OFF: they do nothing).
  bool typeToNarrow = true;

  bool operator==(const Settings&) const = default;

  static constexpr std::array<std::uint8_t, 256> IdentityTable() {
    std::array<std::uint8_t, 256> table{};
    for (int i = 0; i < 256; ++i) table[i] = static_cast<std::uint8_t>(i);
    return table;
  }
};

}  // namespace wrf
