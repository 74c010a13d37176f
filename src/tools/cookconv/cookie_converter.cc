// cookconv: turns a cookie file (quotations separated by empty lines) into a taglines file.
#include "tools/cookconv/cookie_converter.h"

#include <cstdint>

#include "platform/crash.h"
#include "platform/exit.h"
#include "platform/files.h"
#include "platform/safe_output.h"
#include "tools/cookconv/cookie_layout.h"

namespace wrf {
namespace {

void WriteError(Console& console, std::string_view message) {
  console.WriteLine(" Error: " + std::string(message));
  console.WriteLine();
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
  EndProgram();
}

// Reads the cookies of `in` into `layout`; gives the number of lines read.
std::uint64_t ConvertCookies(files::TextReader& in, CookieLayout& layout) {
  std::uint64_t linesRead = 0;
  std::string line;
  while (in.ReadLine(line)) {
    ++linesRead;
    if (line.empty()) layout.EndCookie();
    else layout.AddLine(line);
  }
  if (in.error() != files::kOk) RaiseRuntimeError(in.error());
  layout.EndCookie();
  return linesRead;
}

}  // namespace

void RunCookieConverter(const std::vector<std::string>& arguments, Console& console, ConsoleInput& input) {
  console.WriteLine();
  console.WriteLine("Cookies to Wrenfold taglines convertor. V1.58, 1994");
  console.WriteLine();
  if (arguments.size() != 2) {
    console.WriteLine("Usage: COOKCONV input[.cke] output[.tag]");
    console.WriteLine();
    return;
  }
  const std::string inputName = files::CommandLineName(arguments[0], ".CKE");
  const std::string outputName = files::CommandLineName(arguments[1], ".TAG");
  bool appendMode = false;
  if (files::Exists(outputName) && files::Exists(inputName)) appendMode = AskAppend(console, input, outputName);

  files::TextReader in;
  if (in.Open(inputName) != files::kOk) return WriteError(console, "Cannot open " + inputName);
  // The taglines file changes only once the whole input is converted.
  files::SafeOutput out;
  if ((appendMode ? out.Append(outputName) : out.Create(outputName)) != files::kOk)
    return WriteError(console, "Cannot write " + outputName);
  if (out.endsInsideLine()) out.out().WriteLine();  // a cookie never joins the file's last tagline

  CookieLayout layout([&](std::string_view line) { out.out().WriteLine(line); });
  std::uint64_t linesRead = ConvertCookies(in, layout);
  in.Close();
  if (out.Commit() != files::kOk) return WriteError(console, "Cannot close " + outputName);

  console.WriteLine(inputName + " was converted to " + outputName + ".");
  console.WriteLine(std::to_string(linesRead) + " line(s) were read.");
  console.WriteLine();
}

}  // namespace wrf
