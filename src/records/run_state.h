// The command-line state and the run-wide state that the steps of one run share.
#pragma once

#include <cstdint>
#include <string>

#include "platform/files.h"

namespace wrf {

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
};

struct RunState {
  bool runAgain = true;
  std::uint16_t chosenIndex = 0;  // 0: no tagline is written
  std::uint16_t loadError = 0;
  bool duplicatesFound = false;
  bool signatureWritten = false;
  std::uint8_t messageStatus = 0;
  std::string zinger;  // <= 50
  // Where the tearline block waits between cutting and restoring; empty when none was cut.
  std::string tearlineFile;
  // The message's line end as the run found it, for lines added after a step
  // has emptied it.
  files::LineEnd messageLineEnd = files::LineEnd::kLf;
};

}  // namespace wrf
