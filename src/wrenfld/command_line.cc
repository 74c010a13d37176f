// The main program's command line: the message file and the switches, read in two passes.
#include "wrenfld/command_line.h"

#include <algorithm>
#include <array>
#include <string_view>

#include "base/short_string.h"
#include "platform/crash.h"
#include "platform/exit.h"
#include "platform/files.h"
#include "wrenfld/gnu_switches.h"

namespace wrf {
namespace {

// An empty line, the banner and an empty line, as every console text starts.
constexpr std::string_view kBannerBlock[] = {"", kBanner, ""};

// Turns the given parameters into RunOptions and Settings, or writes a text and ends the program.
// GNU forms are translated to DOS switches first; then the flag switches are applied, then the
// arguments of /T, /U and /E are taken, and last come the checks for unknown switches and
// forbidden pairs. The options can therefore be partly filled when a refusal ends the run. Flags
// need an exact match while validity needs just a matching beginning, so a parameter can be
// accepted and still do nothing.
constexpr std::string_view kUsageLines[] = {
    "Usage:",
    "WRENFLD filename.ext [/R] [/Q] [/C] [/I] [/G] [/S] [/N] [/O] [/D] [/P] [/EEchoID+|-]",
    "        [/Tfilename.ext] [/Ufilename.ext]",
    "",
    "filename.ext   - Message file (the actual message text).",
    "/R             - Choose automaticlly randomaly a tagline.",
    "/Q             - Choose automaticlly randomaly a tagline, w/o windows pop-ups.",
    "/C             - Force taglines checking.",
    "/I             - Import the tagline to filename.ext (rewriting).",
    "/G             - Choose randomaly a taglines file from alternate lists.",
    "/S             - Use the suggestion method.",
    "/N             - Select random signature.",
    "/O             - Select random quote header.",
    "/D             - Delete old tagline if exists.",
    "/P             - Dry run: show the reply as it would be written, change no file.",
    "/M             - Run in maintenance mode.",
    "/EEchoID+|-    - Define the message folder is entered in.",
    "/Tfilename.ext - Use filename.ext as default taglines file.",
    "/Ufilename.ext - Run filename.ext script.",
    "",
};

// A parameter that begins with one of these makes the command line valid.
constexpr std::array<std::string_view, 14> kSwitchTexts = {"/C", "/R", "/I", "/T", "/S", "/E", "/G",
                                                           "/Q", "/N", "/O", "/D", "/M", "/U", "/P"};

// The flag switches, tested in this order, each over every parameter.
struct FlagSwitch {
  // Compared with the whole upper-cased parameter: "/r" applies "/R", but "/Rx" applies nothing
  // although it passes as a switch.
  std::string_view text;
  void (*apply)(RunOptions&, Settings&);
};
// Each entry sets fields to true and clears none, so neither the order of the table nor a repeated
// switch changes the result. /T, /U, /E and /M are absent because ParseCommandLine handles them
// itself.
constexpr FlagSwitch kFlagSwitches[] = {
    {"/R", [](RunOptions& o, Settings&) { o.autoRandom = true; }},
    {"/C", [](RunOptions&, Settings& s) { s.checkTaglines = true; }},
    {"/I", [](RunOptions& o, Settings&) { o.importMode = true; }},
    {"/S", [](RunOptions& o, Settings&) { o.suggestByKeywords = true; }},
    {"/G", [](RunOptions& o, Settings&) { o.randomAltList = true; }},
    {"/Q", [](RunOptions& o, Settings&) { o.autoRandom = o.quietMode = true; }},
    {"/O", [](RunOptions& o, Settings&) { o.randomQuote = true; }},
    {"/N", [](RunOptions& o, Settings&) { o.randomSignature = true; }},
    {"/D", [](RunOptions& o, Settings&) { o.deleteOldTagline = true; }},
    // A dry run is a quiet run on a copy of the reply.
    {"/P", [](RunOptions& o, Settings& s) { o.autoRandom = o.quietMode = s.dryRun = true; }},
};

// A refusal's lines after the banner, then the end with the refusal's status.
[[noreturn]] void Refuse(Console& console, std::string_view message, std::string_view detail = {}) {
  WriteBannerBlock(console);
  console.Diagnostic(message);
  if (!detail.empty()) console.Diagnostic(detail);
  SwitchOffCrashReport();
  EndProgram(kExitRefused);
}

template <typename Lines>
void AppendLines(std::string& text, const Lines& lines) {
  for (const auto& line : lines) {
    text.append(line);
    text.push_back('\n');
  }
}

// The whole text in one write: a terminal shows it at once, not line by line.
[[noreturn]] void EndAfterText(Console& console, std::string_view text) {
  console.Write(text);
  SwitchOffCrashReport();
  EndProgram(kExitDone);
}

template <typename Lines>
[[noreturn]] void EndAfterLines(Console& console, const Lines& lines) {
  std::string text;
  AppendLines(text, lines);
  EndAfterText(console, text);
}

[[noreturn]] void Usage(Console& console) {
  std::string text;
  text.reserve(4096);
  AppendLines(text, kBannerBlock);
  AppendLines(text, kUsageLines);
  AppendLines(text, GnuUsageLines());
  EndAfterText(console, text);
}

// The argument of the last parameter that begins with `text` (its third
// character on), or false when there is none.
bool LastArgument(const std::vector<std::string>& parameters, std::string_view text, std::string& argument) {
  bool found = false;
  // Starts after the message file at index 0 and does not stop at a match, so a later parameter
  // replaces an earlier one. With no match `argument` keeps its old value, and callers must test
  // the result first.
  for (std::size_t i = 1; i < parameters.size(); ++i) {
    if (StartsWithUpper(parameters[i], text)) {
      argument = parameters[i].substr(2);
      found = true;
    }
  }
  return found;
}

bool IsSwitchText(const std::string& parameter) {
  return std::any_of(kSwitchTexts.begin(), kSwitchTexts.end(),
                     [&](std::string_view text) { return StartsWithUpper(parameter, text); });
}

// One recognised switch is enough: "msg.txt /r /x" is valid and /x is ignored, while "msg.txt /x"
// is not. A message file alone is valid too.
bool IsValid(const std::vector<std::string>& parameters) {
  return parameters.size() == 1 || std::any_of(parameters.begin() + 1, parameters.end(), IsSwitchText);
}

bool LooksLikeSwitch(std::string_view parameter) {
  return parameter.size() >= 2 && (parameter[0] == '/' || parameter[0] == '-');
}

// What made the line invalid. An unknown switch is named; a file never is
// ("/Z r1.txt" takes /Z for the message file, but /Z is what is wrong).
std::string FirstUnknown(const std::vector<std::string>& parameters) {
  const std::string help = " (" + std::string(kWrenfldSwitches.name) + " --help lists the switches).";
  for (auto p = parameters.begin() + 1; p != parameters.end(); ++p)
    if (LooksLikeSwitch(*p) && !IsSwitchText(*p)) return UnknownSwitchLine(kWrenfldSwitches, *p);
  if (parameters[0].starts_with('/') && !files::Exists(parameters[0]))
    return "Unknown switch " + parameters[0] + ": the message file comes first" + help;
  return parameters[1] + " is no switch: switches start with \"/\" or \"-\"" + help;
}

}  // namespace

void WriteBannerBlock(Console& console) {
  for (std::string_view line : kBannerBlock) console.WriteLine(line);
}

// The span views a constant with static storage, so callers may keep it for the whole run.
std::span<const std::string_view> DosSwitchTexts() { return kSwitchTexts; }

// Translates the parameters afresh and changes nothing. A command line the translation refuses
// gives false here; its refusal text is written by ParseCommandLine.
bool AsksForSetup(const std::vector<std::string>& parameters) {
  return TranslateGnuSwitches(parameters).action == CommandAction::kSetup;
}

bool AsksForConfigurationCheck(const std::vector<std::string>& parameters) {
  return TranslateGnuSwitches(parameters).action == CommandAction::kCheckConfig;
}

void ParseCommandLine(const std::vector<std::string>& given, RunOptions& options, Settings& settings,
                      Console& console) {
  options.autoRandom = false;
  if (given.empty()) Usage(console);
  const TranslatedCommandLine translated = TranslateGnuSwitches(given);
  switch (translated.action) {
    case CommandAction::kHelp:
      EndAfterLines(console, HelpLines(kWrenfldSwitches));
    case CommandAction::kVersion:
      EndAfterLines(console, std::array{VersionLine(kWrenfldSwitches)});
    case CommandAction::kRefused:
      Refuse(console, translated.refusal);
    case CommandAction::kSetup:  // the caller sets up or checks before any run
    case CommandAction::kCheckConfig:
    case CommandAction::kRun:
      break;
  }
  const std::vector<std::string>& parameters = translated.parameters;
  options.skipTagged = translated.skipTagged;
  options.print = translated.print;
  if (translated.replyCharset) settings.replyCharset = *translated.replyCharset;

  options.messageFile = CutTo(parameters[0]);
  if (UpperCase(parameters[0]) == "/M") {
    options.maintenanceMode = true;
    options.messageFile = "NUL";
    options.importMode = true;
  }

  for (const FlagSwitch& flag : kFlagSwitches)
    for (std::size_t i = 1; i < parameters.size(); ++i)
      if (UpperCase(parameters[i]) == flag.text) flag.apply(options, settings);

  std::string argument;
  if (LastArgument(parameters, "/T", argument) && !settings.taglinesFileBySpec) {
    // Named as the disk spells it, so the messages show the file's own name;
    // tried as given first, since an upper-cased path is found again only by
    // reading every directory on the way.
    const std::string given = CutTo(argument);
    std::string name = !files::IsNullDevice(given) && files::Exists(given) ? given : CutTo(UpperCase(argument));
    settings.taglinesFile = files::IsNullDevice(name) ? name : files::ResolvePath(name);
  }
  if (LastArgument(parameters, "/U", argument)) options.scriptFile = CutTo(UpperCase(argument), 80);
  if (LastArgument(parameters, "/E", argument)) {
    std::string echo = CutTo(UpperCase(argument), 40);
    if (echo.empty() || (echo.back() != '+' && echo.back() != '-')) Refuse(console, "/EEchoID must end with + or - !");
    if (echo.back() == '+') options.echoCheck = true;
    echo.pop_back();
    options.echoId = echo;
  }

  if (!IsValid(parameters)) Refuse(console, "Invalid switch(es)", FirstUnknown(parameters));
  if (options.importMode && options.suggestByKeywords) Refuse(console, "/I and /S cannot used both by the same time!");
  if (options.importMode && options.deleteOldTagline) Refuse(console, "/I and /D cannot used both by the same time!");
}

}  // namespace wrf
