// The GNU forms of the main program's switches (-q, --quiet ...), turned into the DOS forms it reads.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/switch_tables.h"
#include "records/run_state.h"
#include "text/charset.h"

namespace wrf {

// What the command line asks for before any run.
enum class CommandAction { kRun, kHelp, kVersion, kSetup, kCheckConfig, kRefused };

struct TranslatedCommandLine {
  CommandAction action = CommandAction::kRun;
  // In the DOS form: the message file (or /M) first, the switches after it.
  std::vector<std::string> parameters;
  std::string refusal;                         // for kRefused: the line saying what is wrong
  bool skipTagged = false;                     // --skip-tagged, which has no DOS form
  TaglinePrint print = TaglinePrint::kNone;    // --print, which names no message file
  std::optional<CharsetSetting> replyCharset;  // --reply-charset, which wins over REPLYCHARSET
};

// Turns every GNU form into its DOS switch, keeping DOS forms and their order
// as they are. The first parameter that is neither a GNU form nor the
// argument of one becomes the message file, wherever it stands; "--" ends the
// switches, so a message file may begin with "-". A lone "-" is a file name.
TranslatedCommandLine TranslateGnuSwitches(const std::vector<std::string>& parameters);

// The usage text's lines for the GNU forms, one per switch of the table.
std::vector<std::string> GnuUsageLines();

}  // namespace wrf
