// DOS names on a Unix file system: both separators, case-blind look-up, the NUL device, directory lists.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/files/errors.h"
#include "platform/files/system_calls.h"

struct stat;

namespace wrf::files {

// A DOS name as a path on this system: "\" and "/" both separate; "NUL" is the
// null device; a name with no exact match resolves, one step at a time, to the
// entry that matches it case-insensitively.
std::string ResolvePath(std::string_view dosName);
// The same, with what lstat said of the path found in `*seen` when `*there`
// (else errno tells why it is not there).
std::string ResolvePath(std::string_view dosName, struct stat* seen, bool* there);

// "NUL" (or "NUL.ext"), in any case, when no file of that name is in the
// current directory: the null device. What is written to it is discarded.
bool IsNullDevice(std::string_view dosName);

// What an open of `dosName` accepts: the null device only when the name is NUL.
Accept AcceptedFor(std::string_view dosName);

// True for any entry: files, directories and hidden files alike.
bool Exists(std::string_view name);
// True for any entry at `path` (a path on this system), a link that leads nowhere too.
bool EntryExists(const std::string& path);
bool IsDirectory(std::string_view name);
// A regular file, or a link to one: something that can be read and written as a file.
bool IsRegularFile(std::string_view name);
ErrorCode Remove(std::string_view name);
std::string CurrentDirectory();
// Creates the directory and every missing one above it (mode 0700 is enough
// for a user's own settings; the umask narrows it further).
ErrorCode MakeDirectories(std::string_view path);

// A file name typed on a command line: used as given when such a file (not
// a directory) exists; otherwise upper-cased with `extension` (".TAG") added when its last
// part has no dot, the DOS habit the programs' texts describe.
std::string CommandLineName(std::string_view given, std::string_view extension);

struct DirectoryEntry {
  std::string name;
  bool isDirectory = false;
};
// The entries of a directory other than "." and "..", sorted by name.
std::vector<DirectoryEntry> ListDirectory(std::string_view directory, ErrorCode* error = nullptr);

// "dir" of "dir/name" ("." for a bare name, "/" for "/name"), and "name".
std::string DirectoryOf(const std::string& path);
std::string BaseNameOf(const std::string& path);

}  // namespace wrf::files
