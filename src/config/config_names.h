// File names written in WRENFLD.CFG: "~/" and $NAME expanded, relative names taken from the file's own directory.
#pragma once

#include <functional>
#include <string>
#include <string_view>

namespace wrf {

// The file names that stand for no file, kept as written in any case: "@QUIT@"
// as the taglines file loads nothing (the selector returns at once) and as the
// signature file writes none; "@QUITQ" as the quote file inserts no header.
inline constexpr std::string_view kQuitName = "@QUIT@";
inline constexpr std::string_view kQuitQuoteName = "@QUITQ";
bool IsReservedName(std::string_view name);

// An environment variable's value; empty when it is not set.
using EnvironmentLookup = std::function<std::string(std::string_view name)>;

// A leading "~/" (or a lone "~") becomes $HOME; every $NAME and ${NAME}
// becomes the variable's value (empty when it is unset). A "$" that starts
// no name stays as it is.
std::string ExpandNameVariables(std::string_view name, const EnvironmentLookup& environment);

// A file name of the configuration as the run uses it: expanded as above;
// a relative name joined to `configDirectory` (which ends with its "/", or is
// empty for the current directory); then spelt as the file system spells the
// parts that exist. An empty name, the null device and the reserved names stay as they are.
std::string ConfigFileName(std::string_view written, std::string_view configDirectory,
                           const EnvironmentLookup& environment);

// The same name, and whether a file is there (what a link leads to, for a
// link; always for the null device and the reserved names; never for an
// empty name), from one look-up.
struct ConfigFile {
  std::string path;
  bool there = false;
};
ConfigFile FindConfigFile(std::string_view written, std::string_view configDirectory,
                          const EnvironmentLookup& environment);

}  // namespace wrf
