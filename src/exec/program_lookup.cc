// Finding the program to run the way the command interpreter would: extensions, scripts, the PATH.
#include "exec/program_lookup.h"

#include <array>
#include <filesystem>

#include "base/short_string.h"
#include "platform/environment.h"
#include "platform/files.h"
#include "platform/process.h"

namespace wrf {
namespace {

constexpr std::string_view kSeparators = ";,=+/\"[]|<> \t";
// The order is the precedence within one directory: tool.COM is taken before tool.EXE, and that
// before tool.BAT.
constexpr std::array<std::string_view, 3> kTriedExtensions = {".COM", ".EXE", ".BAT"};

bool IsBatchName(const std::string& path) {
  return UpperCase(std::filesystem::path(path).extension().string()) == ".BAT";
}

// A script that is not marked executable still runs, through the interpreter.
bool StartsWithHashBang(const std::string& path) {
  files::ByteFile file;
  char head[2] = {};
  std::size_t got = 0;
  // The count is checked because a file shorter than two bytes can be read without an error.
  return file.Open(path, files::ByteFile::Mode::kRead) == files::kOk && file.Read(head, 2, &got) == files::kOk &&
         got == 2 && head[0] == '#' && head[1] == '!';
}

// The file a candidate name stands for, as the case-blind lookup finds it, and what it is.
bool Take(const std::string& candidate, ProgramLookup& found) {
  const std::string path = files::ResolvePath(candidate);
  // The batch test comes first, so a .BAT file that is also marked executable still counts as a
  // batch file. On a miss `found` is left untouched, which lets callers try one candidate after
  // another with the same variable.
  if (IsBatchName(path) && IsReadableFile(path)) {
    found = {0, ProgramLookup::Kind::kBatch, path};
    return true;
  }
  if (IsExecutableFile(path)) {
    found = {0, ProgramLookup::Kind::kProgram, path};
    return true;
  }
  if (IsReadableFile(path) && StartsWithHashBang(path)) {
    found = {0, ProgramLookup::Kind::kBatch, path};
    return true;
  }
  return false;
}

// A name with an extension is tried only as it stands: "tool.v2" never becomes "tool.v2.EXE". For
// "tool" the order is tool.COM, tool.EXE, tool.BAT and then plain tool.
bool FindIn(const std::string& base, ProgramLookup& found) {
  if (std::filesystem::path(base).has_extension()) return Take(base, found);
  for (std::string_view extension : kTriedExtensions)
    if (Take(base + std::string(extension), found)) return true;
  return Take(base, found);
}

std::vector<std::string> PathEntries(std::string_view path) {
  const char separator =
      path.find(':') != std::string_view::npos || path.find(';') == std::string_view::npos ? ':' : ';';
  std::vector<std::string> entries;
  std::size_t start = 0;
  while (start <= path.size()) {
    std::size_t end = path.find(separator, start);
    if (end == std::string_view::npos) end = path.size();
    if (end > start) entries.emplace_back(path.substr(start, end - start));
    start = end + 1;
  }
  return entries;
}

std::string WithSlashes(std::string_view name) {
  std::string converted(name);
  for (char& c : converted)
    if (c == '\\') c = '/';
  return converted;
}

}  // namespace

ExecEnvironment ExecEnvironment::OfThisProcess(std::uint64_t freeMemory) {
  ExecEnvironment environment;
  environment.comspec = EnvironmentVariable("COMSPEC");
  environment.shell = EnvironmentVariable("SHELL");
  environment.path = EnvironmentVariable("PATH");
  environment.tmp = EnvironmentVariable("TMP");
  environment.temp = EnvironmentVariable("TEMP");
  environment.currentDirectory = files::CurrentDirectory();
  environment.freeMemory = freeMemory;
  return environment;
}

constexpr std::string_view kDosInterpreter = "COMMAND.COM";

bool IsCommandSeparator(char c) { return kSeparators.find(c) != std::string_view::npos; }

CommandInterpreter FindCommandInterpreter(const ExecEnvironment& environment) {
  std::string_view comspec = environment.comspec;
  comspec.remove_prefix(std::min(comspec.find_first_not_of(" \t"), comspec.size()));
  // A path's "/" is no separator here; the program's name ends at a blank or another separator.
  std::size_t end = 0;
  while (end < comspec.size() && (comspec[end] == '/' || !IsCommandSeparator(comspec[end]))) ++end;
  CommandInterpreter interpreter;
  if (end > 0) {
    ProgramLookup found = LookupProgram(comspec.substr(0, end), environment, true);
    if (found.error == 0 && found.kind == ProgramLookup::Kind::kProgram) {
      interpreter.path = found.path;
      std::string_view rest = comspec.substr(end);
      for (std::size_t at = 0; at < rest.size();) {
        std::size_t start = rest.find_first_not_of(" \t", at);
        if (start == std::string_view::npos) break;
        std::size_t stop = std::min(rest.find_first_of(" \t", start), rest.size());
        interpreter.options.emplace_back(rest.substr(start, stop - start));
        at = stop;
      }
      return interpreter;
    }
    // A COMSPEC that is not found leaves COMMAND.COM, else no interpreter:
    // another shell than the one asked for is never started in its place.
    found = LookupProgram(kDosInterpreter, environment, true);
    if (found.error == 0 && found.kind == ProgramLookup::Kind::kProgram) interpreter.path = found.path;
    return interpreter;
  }
  for (const std::string& fallback : {environment.shell, environment.systemShell}) {
    if (!fallback.empty() && fallback.front() == '/' && IsExecutableFile(fallback)) {
      interpreter.path = fallback;
      return interpreter;
    }
  }
  return interpreter;
}

ProgramLookup LookupProgram(std::string_view name, const ExecEnvironment& environment, bool haveInterpreter) {
  // An empty name asks for the interpreter itself. Only in this case does haveInterpreter matter.
  if (name.empty()) return {haveInterpreter ? std::uint16_t{0} : kNoInterpreter, ProgramLookup::Kind::kShell, {}};
  const std::string wanted = WithSlashes(name);
  // The backslashes are already converted, so "dir\" is refused like "dir/".
  if (wanted.find_first_of("*?") != std::string::npos || wanted.back() == '/') return {kInvalidProgramName, {}, {}};
  ProgramLookup found;
  // A name with a directory part is looked up only there, or from the current directory when
  // relative, never along the PATH. The normalization works on the text alone: "/a/b/../x" becomes
  // "/a/x" even if b is a link.
  if (wanted.find('/') != std::string::npos) {
    const std::string absolute = wanted.front() == '/' ? wanted : environment.currentDirectory + "/" + wanted;
    if (FindIn(std::filesystem::path(absolute).lexically_normal().string(), found)) return found;
    return {kProgramNotFound, {}, {}};
  }
  // A bare name is not looked for in the current directory unless the PATH leads there, for
  // instance through an entry ".". All extensions are tried in one directory before the next, so a
  // plain "tool" in the first wins over "tool.COM" in the second.
  for (std::string directory : PathEntries(environment.path)) {
    if (directory.front() != '/') directory = environment.currentDirectory + "/" + directory;
    if (FindIn(directory + "/" + wanted, found)) return found;
  }
  return {kProgramNotFound, {}, {}};
}

}  // namespace wrf
