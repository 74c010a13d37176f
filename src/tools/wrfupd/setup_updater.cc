// wrfupd: appends the descriptions of the options added in version 1.58 to the user's WRENFLD.CFG.
#include "tools/wrfupd/setup_updater.h"

#include <array>

#include "platform/crash.h"
#include "platform/exit.h"
#include "platform/files.h"
#include "platform/safe_output.h"

namespace wrf {
namespace {

// ";" and a single horizontal box line of 72 characters.
constexpr std::array<char, 73> kRule = [] {
  // Index 0 holds the semicolon and indexes 1 to 72 the line character C4h. There is no closing
  // NUL, so the array must be used together with its size.
  std::array<char, 73> rule{};
  rule[0] = ';';
  for (std::size_t i = 1; i < rule.size(); ++i) rule[i] = '\xC4';
  return rule;
}();

// An option's title line: its name, blanks to this column, then the version.
constexpr std::size_t kHeadingVersionColumn = 64;
constexpr std::string_view kHeadingVersion = "(v1.58)";

// kRule ignores the text of its line, kHeading pads it and adds the version, and kText copies it
// unchanged.
enum class LineKind { kRule, kHeading, kText };
struct BlockLine {
  LineKind kind;
  std::string_view text;
};

// Every line that is not empty starts with ";", so the block only describes the options and
// switches none of them on. The texts are fixed to the byte, spelling included, and the tests
// compare them whole.
constexpr BlockLine kBlock[] = {
    {LineKind::kRule, ""},
    {LineKind::kHeading, "; DisableEncoding"},
    {LineKind::kText, "; This option is used to disable the WRF-BIN encoding line search."},
    {LineKind::kText, "; It might speed up Wrenfold a bit, but you wouldn't be able to use"},
    {LineKind::kText, "; the WRF-BIN option automaticlly, but use the external WRFENC.EXE."},
    {LineKind::kText, ";DISABLEENCODING"},
    {LineKind::kRule, ""},
    {LineKind::kText, ""},
    {LineKind::kRule, ""},
    {LineKind::kHeading, "; InputChar <char>"},
    {LineKind::kText, "; Here you can change the background input char that Wrenfold uses."},
    {LineKind::kText, "; If you use alot of hebrew, you should use space, so it won't disturb"},
    {LineKind::kText, "; the hebrew TSR. Default is \xB0."},
    {LineKind::kText, ";INPUTCHAR"},
    {LineKind::kRule, ""},
};

std::string RenderLine(const BlockLine& line) {
  switch (line.kind) {
    case LineKind::kRule:
      return std::string(kRule.data(), kRule.size());
    case LineKind::kHeading: {
      std::string heading(line.text);
      // Pads with blanks to 64 characters: "; DisableEncoding" has 17 and gets 47 more, and the 7
      // of the version make 71. A title must not be longer than 64, because resize would cut it.
      heading.resize(kHeadingVersionColumn, ' ');
      return heading + std::string(kHeadingVersion);
    }
    case LineKind::kText:
      break;
  }
  return std::string(line.text);
}

}  // namespace

std::vector<std::string> SetupUpdateLines() {
  std::vector<std::string> lines;
  for (const BlockLine& line : kBlock) lines.push_back(RenderLine(line));
  return lines;
}

// Nothing on disk is touched before a 'Y'. An earlier update is not looked for, so each confirmed
// run appends the block again, which is why the text warns against it.
int RunSetupUpdater(Console& console, ConsoleInput& input, const std::string& configPath) {
  console.WriteLine();
  console.WriteLine("Wrenfold setup update from version 1.52 to 1.58.");
  console.WriteLine();
  console.WriteLine("This program will update " + configPath);
  console.WriteLine("and add the new setup options that were added since ver 1.52.");
  console.WriteLine("Don't run this program more than once on the same setup file!");
  console.WriteLine();
  console.Write("Continue [Y/N] ? ");
  char answer = ReadAnswer(input, "YN");
  // Two cases arrive here: a plain 'N', which counts as a finished run, and an input that ended
  // without either key, which counts as aborted.
  if (answer != 'Y') {
    if (answer == 'N') {
      console.WriteLine("No");
      console.WriteLine("Then why did you run it? :)");
      return kExitDone;
    }
    console.WriteLine();  // the input ended without an answer
    return kExitAborted;
  }
  console.WriteLine("Yes");
  console.Write("Searching for WRENFLD.CFG... ");
  // Checked ahead of the append so that a missing file gets its own message instead of the one for
  // a file that cannot be appended to.
  if (!files::Exists(configPath)) {
    console.WriteLine("ERROR");
    console.Diagnostic("Cannot found " + configPath + "!");
    return kExitAborted;
  }
  console.WriteLine("OK");
  console.Write("Updating...");
  files::SafeOutput config;
  if (config.Append(configPath) != files::kOk) {
    console.WriteLine("ERROR");
    console.Diagnostic("Cannot append WRENFLD.CFG!");
    return kExitAborted;
  }
  // The block's lines end as the file's own lines do.
  for (const std::string& line : SetupUpdateLines()) config.out().WriteLine(line);
  // A failure at this point is raised as a runtime error instead of being returned as a status, so
  // "Updating..." stays without its "OK" and the success message is not reached.
  if (files::ErrorCode error = config.Commit(); error != files::kOk) RaiseRuntimeError(error);
  console.WriteLine("OK");
  console.WriteLine("WRENFLD.CFG is updated.");
  return kExitDone;
}

}  // namespace wrf
