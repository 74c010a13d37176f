// File names written in WRENFLD.CFG: "~/" and $NAME expanded, relative names taken from the file's own directory.
#include "config/config_names.h"

#include <sys/stat.h>

#include <cctype>

#include "base/short_string.h"
#include "platform/files.h"

namespace wrf {
namespace {

// Turns a file name as written in the configuration into the path the run opens, and tells whether
// a file is there. FindConfigFile does the work in a fixed order: special names are let through,
// variables expanded, relative names joined to the directory, and the result resolved against the
// disk. ConfigFileName is the same look-up with only the path kept.
bool IsNameStart(char c) { return std::isalpha(static_cast<unsigned char>(c)) || c == '_'; }
bool IsNameChar(char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_'; }

// "/x", "\x" and a DOS drive ("C:x") are not taken from the configuration's directory.
bool IsAnchored(std::string_view name) {
  return name.starts_with('/') || name.starts_with('\\') ||
         (name.size() >= 2 && name[1] == ':' && std::isalpha(static_cast<unsigned char>(name[0])));
}

}  // namespace

std::string ExpandNameVariables(std::string_view name, const EnvironmentLookup& environment) {
  std::string out;
  std::size_t i = 0;
  if (name == "~" || name.starts_with("~/")) {
    out = environment("HOME");
    // Skips only the "~"; the "/" after it is copied by the loop.
    i = 1;
  }
  while (i < name.size()) {
    if (name[i] != '$') {
      out += name[i++];
      continue;
    }
    bool braced = i + 1 < name.size() && name[i + 1] == '{';
    std::size_t start = i + (braced ? 2 : 1);
    std::size_t end = start;
    while (end < name.size() && IsNameChar(name[end])) ++end;
    bool closed = !braced || (end < name.size() && name[end] == '}');
    // Only the "$" is copied and the scan goes on behind it, so "${TAGS/X" comes out unchanged.
    if (end == start || !IsNameStart(name[start]) || !closed) {
      out += name[i++];  // no variable here
      continue;
    }
    // The value goes straight to the output and is not scanned, so a "$" inside it stays.
    out += environment(name.substr(start, end - start));
    i = end + (braced ? 1 : 0);
  }
  return out;
}

bool IsReservedName(std::string_view name) {
  const std::string upper = UpperCase(name);
  return upper == kQuitName || upper == kQuitQuoteName;
}

ConfigFile FindConfigFile(std::string_view written, std::string_view configDirectory,
                          const EnvironmentLookup& environment) {
  if (written.empty()) return {};
  // Compared as written, before expansion, so these names never get a directory in front.
  if (IsReservedName(written) || files::IsNullDevice(written)) return {std::string(written), true};
  std::string name = ExpandNameVariables(written, environment);
  // Tested after expansion, since "$WHERE/X" may only then begin with "/". The parts are joined
  // without a separator, so the directory must bring its own.
  if (!IsAnchored(name)) name = std::string(configDirectory) + name;
  struct stat seen;
  ConfigFile file;
  file.path = files::ResolvePath(name, &seen, &file.there);
  // `seen` is read only when something was found. For a link, the entry itself does not count: its
  // target must exist.
  if (file.there && S_ISLNK(seen.st_mode)) file.there = files::Exists(file.path);
  return file;
}

std::string ConfigFileName(std::string_view written, std::string_view configDirectory,
                           const EnvironmentLookup& environment) {
  return FindConfigFile(written, configDirectory, environment).path;
}

}  // namespace wrf
