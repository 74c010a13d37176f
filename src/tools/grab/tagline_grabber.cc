// wrfgrab: collects the "... " tagline lines of a message into a taglines file.
#include "tools/grab/tagline_grabber.h"

#include <cstdint>

#include "base/short_string.h"
#include "platform/crash.h"
#include "platform/exit.h"
#include "platform/files.h"
#include "platform/safe_output.h"

namespace wrf {
namespace {

constexpr std::string_view kTaglinePrefix = "... ";
constexpr std::string_view kCookieTag = "<COOKIE>";
constexpr std::string_view kMergeTag = "[MERGE]";
constexpr std::string_view kNewFileHeader = "; Created with Wrenfold Veziduzov v1.58";

void CheckIo(files::ErrorCode error) {
  if (error != files::kOk) RaiseRuntimeError(error);
}

void WriteUsage(Console& console) {
  console.WriteLine("Usage: WRFGRAB msgfile.ext tagfile.ext [/D]");
  console.WriteLine();
  console.WriteLine("/D - Check for duplicate.");
  console.WriteLine();
}

enum class TaglinesOpened { kNo, kAppending, kCreated };

// Opens the taglines file to add to: the existing one, or a new one with its
// header. An existing file that cannot be appended to is never replaced by a
// new one.
TaglinesOpened OpenTaglines(const std::string& name, files::SafeOutput& out, Console& console) {
  if (files::Exists(name)) {
    if (out.Append(name) != files::kOk) return TaglinesOpened::kNo;
    console.WriteLine("Appending taglines file...");
    if (out.endsInsideLine()) out.out().WriteLine();  // the first tagline starts a line of its own
    return TaglinesOpened::kAppending;
  }
  if (out.Create(name) != files::kOk) return TaglinesOpened::kNo;
  console.WriteLine("Creating new taglines file...");
  out.out().WriteLine(kNewFileHeader);
  return TaglinesOpened::kCreated;
}

// Appends the runs of tagline lines of `message`; gives the number of runs.
std::uint64_t GrabTaglines(files::TextReader& message, files::TextWriter& out, DuplicateLookup* lookup,
                           Console& console) {
  std::uint64_t runs = 0;
  bool runOpen = false;
  std::string line;
  while (message.ReadLine(line)) {
    std::optional<std::string_view> text = TaglineOfLine(line);
    if (!text) {
      runOpen = false;
      continue;
    }
    std::string tagline(*text);
    if (lookup && lookup->Holds(tagline)) {
      console.WriteLine("Tagline was found, but is duplicate.");
      runOpen = false;
      continue;
    }
    if (!runOpen) ++runs;
    out.WriteLine(std::string(runOpen ? kMergeTag : kCookieTag) + tagline);
    runOpen = true;
    if (lookup) lookup->Added(tagline);
  }
  CheckIo(message.error());
  return runs;
}

// " Error: " and the message; the run failed.
int Fail(Console& console, std::string_view message) {
  console.Diagnostic(" Error: " + std::string(message));
  return kExitAborted;
}

}  // namespace

std::optional<std::string_view> TaglineOfLine(std::string_view line) {
  if (!line.starts_with(kTaglinePrefix)) return std::nullopt;
  return line.substr(kTaglinePrefix.size());
}

bool DuplicateLookup::Holds(const std::string& tagline) const {
  if (added_.contains(tagline)) return true;
  files::TextReader taglines;
  if (taglines.Open(taglinesFile_) != files::kOk) return false;
  std::string line;
  while (taglines.ReadLine(line)) {
    std::string_view text = line;
    if (text.starts_with(kCookieTag)) text.remove_prefix(kCookieTag.size());
    if (text.starts_with(kMergeTag)) text.remove_prefix(kMergeTag.size());
    if (text == tagline) return true;
  }
  return false;
}

int RunTaglineGrabber(const std::vector<std::string>& arguments, Console& console) {
  console.WriteLine();
  console.WriteLine("Wrenfold Veziduzov. v1.58, 1994");
  console.WriteLine();
  if (arguments.size() < 2) {
    WriteUsage(console);
    return kExitDone;
  }
  bool dupCheck = arguments.size() > 2;
  if (dupCheck && UpperCase(arguments[2]) != "/D") return Fail(console, "Invalid parameters.");
  const std::string& messageFile = arguments[0];
  const std::string& taglinesFile = arguments[1];
  console.WriteLine("Wrenfold Veziduzov was lunched!");

  files::SafeOutput out;
  TaglinesOpened opened = OpenTaglines(taglinesFile, out, console);
  if (opened == TaglinesOpened::kNo) return Fail(console, "Cannot open " + taglinesFile + " for output.");
  files::TextReader message;
  if (message.Open(messageFile) != files::kOk) {
    // A new file keeps its header line; an existing one is left untouched.
    if (opened == TaglinesOpened::kCreated) CheckIo(out.Commit());
    return Fail(console, "Cannot open " + messageFile + " for input.");
  }

  DuplicateLookup lookup(taglinesFile);
  std::uint64_t runs = GrabTaglines(message, out.out(), dupCheck ? &lookup : nullptr, console);
  if (runs > 0)
    console.WriteLine(std::to_string(runs) + " taglines or cookies were found.");
  else
    console.WriteLine("No taglines or cookies were found to steal.");
  message.Close();
  CheckIo(out.Commit());
  console.WriteLine();
  return kExitDone;
}

}  // namespace wrf
