// cookconv: turns cookie files (quotations separated by empty lines) and fortune files into a taglines file.
#include "tools/cookconv/cookie_converter.h"

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <optional>

#include "base/short_string.h"
#include "platform/crash.h"
#include "platform/exit.h"
#include "platform/files.h"
#include "platform/safe_output.h"
#include "tools/cookconv/cookie_layout.h"
#include "tools/cookconv/fortune_file.h"

namespace wrf {
namespace {

// " Error: " and the message; the run failed.
int WriteError(Console& console, std::string_view message) {
  console.Diagnostic(" Error: " + std::string(message));
  console.WriteLine();
  return kExitAborted;
}

// Asks what to do with an output file that is there already; true to append.
// Ends the program on Q or when the input ends.
bool AskAppend(Console& console, ConsoleInput& input, const std::string& output) {
  console.WriteLine();
  console.Write(output + " already exists! [O]verwrite [A]ppend [Q]uit ? ");
  char answer = ReadAnswer(input, "OAQ");
  console.WriteLine(answer ? std::string(1, answer) : std::string());
  if (answer == 'O' || answer == 'A') return answer == 'A';
  console.WriteLine("Aborted.");
  EndProgram(kExitAborted);
}

// Reads the cookies of a file of cookies separated by empty lines into
// `layout`; gives the number of lines read.
std::uint64_t ConvertCookies(const std::string& name, CookieLayout& layout) {
  files::TextReader in;
  if (files::ErrorCode error = in.Open(name); error != files::kOk) RaiseRuntimeError(error);
  std::uint64_t linesRead = 0;
  std::string line;
  while (in.ReadLine(line)) {
    CheckEndSignal();  // a signal ends a long conversion at once; the output stays as it was
    ++linesRead;
    if (line.empty())
      layout.EndCookie();
    else
      layout.AddLine(line);
  }
  if (in.error() != files::kOk) RaiseRuntimeError(in.error());
  layout.EndCookie();
  return linesRead;
}

struct Conversion {
  std::vector<std::string> inputs;
  std::string output;
  bool fortunes = false;
};

// "computers.u8" -> "computers.tag" in the current directory.
std::string DerivedOutputName(std::string_view input) {
  std::filesystem::path path(files::ResolvePath(input));
  if (path.filename().empty()) path = path.parent_path();
  return LowerCase(path.stem().string()) + ".tag";
}

// What the command line asks for; nothing when it is not a conversion.
std::optional<Conversion> ReadArguments(const std::vector<std::string>& arguments) {
  Conversion conversion;
  std::vector<std::string> names;
  for (const std::string& argument : arguments) {
    if (argument == "-f" || argument == "--fortune")
      conversion.fortunes = true;
    else
      names.push_back(argument);
  }
  if (names.empty()) return std::nullopt;
  const bool outputNamed = names.size() >= 2;
  std::vector<std::string> inputs(names.begin(), outputNamed ? names.end() - 1 : names.end());
  // One cookie file and one output: the converter as it always was, unless the file is a fortune file.
  if (!conversion.fortunes && names.size() == 2 && !files::IsDirectory(inputs[0]) && !IsFortuneFile(inputs[0])) {
    conversion.inputs = {files::CommandLineName(inputs[0], ".CKE")};
    conversion.output = files::CommandLineName(names[1], ".TAG");
    return conversion;
  }
  for (const std::string& input : inputs) {
    if (!conversion.fortunes && !files::IsDirectory(input) && !IsFortuneFile(input)) return std::nullopt;
    for (std::string& file : FortuneFilesOf(input)) conversion.inputs.push_back(std::move(file));
  }
  if (conversion.inputs.empty()) return std::nullopt;
  conversion.fortunes = true;
  conversion.output = outputNamed ? names.back() : DerivedOutputName(inputs[0]);
  return conversion;
}

}  // namespace

int RunCookieConverter(const std::vector<std::string>& arguments, Console& console, ConsoleInput& input) {
  console.WriteLine();
  console.WriteLine("Cookies to Wrenfold taglines convertor. V1.58, 1994");
  console.WriteLine();
  std::optional<Conversion> conversion = ReadArguments(arguments);
  if (!conversion) {
    console.WriteLine("Usage: COOKCONV input[.cke] output[.tag]");
    console.WriteLine("       COOKCONV [-f] fortune-file-or-directory... [output.tag]");
    console.WriteLine();
    return kExitDone;
  }
  const std::string& outputName = conversion->output;
  bool appendMode = false;
  if (files::Exists(outputName) && std::all_of(conversion->inputs.begin(), conversion->inputs.end(), files::Exists))
    appendMode = AskAppend(console, input, outputName);

  files::TextReader in;
  for (const std::string& inputName : conversion->inputs)
    if (in.Open(inputName) != files::kOk) return WriteError(console, "Cannot open " + inputName);
  in.Close();
  // The taglines file changes only once the whole input is converted.
  files::SafeOutput out;
  if ((appendMode ? out.Append(outputName) : out.Create(outputName)) != files::kOk)
    return WriteError(console, "Cannot write " + outputName);
  if (out.endsInsideLine()) out.out().WriteLine();  // a cookie never joins the file's last tagline

  CookieLayout layout([&](std::string_view line) { out.out().WriteLine(line); },
                      conversion->fortunes ? CookieLayout::Cut::kKeepUtf8Whole : CookieLayout::Cut::kAtByte);
  std::uint64_t linesRead = 0;
  for (const std::string& inputName : conversion->inputs)
    linesRead += conversion->fortunes ? ConvertFortunes(inputName, layout) : ConvertCookies(inputName, layout);
  if (out.Commit() != files::kOk) return WriteError(console, "Cannot close " + outputName);

  for (const std::string& inputName : conversion->inputs)
    console.WriteLine(inputName + " was converted to " + outputName + ".");
  console.WriteLine(std::to_string(linesRead) + " line(s) were read.");
  console.WriteLine();
  return kExitDone;
}

}  // namespace wrf
