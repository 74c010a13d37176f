// The command-line state and the run-wide state that the steps of one run share.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/file_stamp.h"
#include "platform/files.h"
#include "text/charset.h"

namespace wrf {

// The message statuses (RunState::messageStatus) F4 steps through, in order.
enum class MessageStatus : std::uint8_t { kNormal, kUpcase, kLowcase, kGreek, kMixedCase, kXlat, kRot13, kNoSpace };
inline constexpr int kMessageStatusCount = 8;

// The name shown for each status, padded to nine characters.
inline constexpr std::array<std::string_view, kMessageStatusCount> kMessageStatusNames = {
    "NORMAL   ", "UPCASE   ", "LOWCASE  ", "GREEK    ", "MIXEDCASE", "XLAT     ", "ROT13    ", "NOSPACE  "};

// --print: a tagline on standard output instead of one under a reply.
enum class TaglinePrint { kNone, kBlock, kText };

struct RunOptions {
  std::string messageFile;  // <= 255, as written; "NUL" with /M
  bool maintenanceMode = false;
  bool importMode = false;
  bool autoRandom = false;
  bool quietMode = false;
  bool suggestByKeywords = false;
  bool randomAltList = false;
  bool randomQuote = false;
  bool randomSignature = false;
  bool deleteOldTagline = false;
  std::string scriptFile;  // <= 80, upper case
  std::string echoId;      // <= 40, upper case
  bool echoCheck = false;
  // --skip-tagged: a reply that carries a tagline already ends the run at
  // once, silently and successfully (a mail-client hook editing it again).
  bool skipTagged = false;
  // The block (its "... " lines and the custom line) or the tagline alone;
  // the message file is then the null device.
  TaglinePrint print = TaglinePrint::kNone;
};

struct RunState {
  bool runAgain = true;
  std::uint32_t chosenIndex = 0;  // 0: no tagline is written
  std::uint16_t loadError = 0;
  bool duplicatesFound = false;
  bool signatureWritten = false;
  std::uint8_t messageStatus = 0;
  std::string zinger;  // <= 50
  // The taglines file as it was loaded, so that writing the list back never
  // overwrites what another run changed since.
  files::FileStamp taglinesStamp;
  // Where the tearline block waits between cutting and restoring; empty when none was cut.
  std::string tearlineFile;
  // The message's line end as the run found it, for lines added after a step
  // has emptied it.
  files::LineEnd messageLineEnd = files::LineEnd::kLf;
  // The message's character set, and how many characters written into it that set could not hold.
  Charset replyCharset = Charset::kCp437;
  int unwritable = 0;
  // The characters outside code page 437 that files, the reply, keys and the screen of this run hold.
  StandIns standIns;
};

}  // namespace wrf
