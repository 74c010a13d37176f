// The GNU forms of the main program's switches (-q, --quiet ...), turned into the DOS forms it reads.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "records/run_state.h"
#include "text/charset.h"

namespace wrf {

// One switch in both languages. `dos` is the DOS switch text; a switch that
// takes an argument has `argument` set and gets it glued on ("/T" + file).
// An argument in brackets ("[=text]") may be left out, and is given only
// glued on with "=".
struct GnuSwitch {
  char shortName;          // '\0' when there is only the long form
  std::string_view longName;
  std::string_view dos;    // empty for the switches that exist only here
  std::string_view argument;  // the argument's name in the usage text; empty for none
  std::string_view what;      // the usage text's description
};

inline constexpr GnuSwitch kGnuSwitches[] = {
    {'r', "random", "/R", "", "choose a tagline at random"},
    {'q', "quiet", "/Q", "", "choose at random without windows (for scripts)"},
    {'c', "check-taglines", "/C", "", "force the check for a tagline already there"},
    {'i', "import", "/I", "", "write the tagline into the file, rewriting it"},
    {'g', "random-list", "/G", "", "choose a taglines file from the alternate lists"},
    {'s', "suggest", "/S", "", "choose the taglines file by keywords"},
    {'n', "random-signature", "/N", "", "choose the signature at random"},
    {'o', "random-quote", "/O", "", "choose the quote header at random"},
    {'d', "delete-old", "/D", "", "delete an old tagline first"},
    {'m', "maintenance", "/M", "", "maintenance mode: no message file"},
    {'p', "dry-run", "/P", "", "show the reply it would write, change no file"},
    {'e', "echo", "/E", "ID+|-", "the message area (+ chooses its taglines file)"},
    {'t', "taglines", "/T", "FILE", "use FILE as the taglines file"},
    {'u', "script", "/U", "FILE", "run the script FILE first"},
    {'k', "skip-tagged", "", "", "do nothing if the reply has a tagline already"},
    {'\0', "reply-charset", "", "SET", "the reply's set (CP437, UTF-8, AUTO)"},
    {'\0', "print", "", "[=text]", "print a tagline block; =text: the tagline alone"},
    {'\0', "setup", "", "", "make ~/.config/wrenfold/ from the samples"},
    {'\0', "check-config", "", "", "name each line of WRENFLD.CFG a run ignores"},
    {'h', "help", "", "", "print this text"},
    {'V', "version", "", "", "print the version"},
};

// What the command line asks for before any run.
enum class CommandAction { kRun, kHelp, kVersion, kSetup, kCheckConfig, kRefused };

struct TranslatedCommandLine {
  CommandAction action = CommandAction::kRun;
  // In the DOS form: the message file (or /M) first, the switches after it.
  std::vector<std::string> parameters;
  std::string refusal;  // for kRefused: the line saying what is wrong
  bool skipTagged = false;  // --skip-tagged, which has no DOS form
  TaglinePrint print = TaglinePrint::kNone;  // --print, which names no message file
  std::optional<CharsetSetting> replyCharset;  // --reply-charset, which wins over REPLYCHARSET
};

// The line that names a parameter which is no switch.
std::string UnknownSwitchLine(std::string_view parameter);

// Turns every GNU form into its DOS switch, keeping DOS forms and their order
// as they are. The first parameter that is neither a GNU form nor the
// argument of one becomes the message file, wherever it stands; "--" ends the
// switches, so a message file may begin with "-". A lone "-" is a file name.
TranslatedCommandLine TranslateGnuSwitches(const std::vector<std::string>& parameters);

// The usage text's lines for the GNU forms, one per switch of the table.
std::vector<std::string> GnuUsageLines();

}  // namespace wrf
