// DOS names on a Unix file system: both separators, case-blind look-up, the NUL device, directory lists.
#include "platform/files/dos_names.h"

#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>

#include "base/short_string.h"
#include "platform/files/held_file.h"

namespace wrf::files {
namespace {

std::string Slashed(std::string_view dosName) {
  std::string path(dosName);
  std::replace(path.begin(), path.end(), '\\', '/');
  return path;
}

// lstat rather than stat: a symbolic link that leads nowhere is still an entry at that name.
bool PathExists(const std::string& path) {
  struct stat st;
  return ::lstat(path.c_str(), &st) == 0;
}

// The entry of `directory` whose name equals `name` without regard to case.
std::string FindCaseInsensitive(const std::string& directory, const std::string& name) {
  // A directory that cannot be read gives the same empty answer as no match, and ResolvePath then
  // keeps the step as written.
  DIR* dir = ::opendir(directory.empty() ? "." : directory.c_str());
  if (dir == nullptr) return {};
  std::string wanted = UpperCase(name);
  std::string found;
  while (dirent* entry = ::readdir(dir)) {
    if (UpperCase(entry->d_name) == wanted) {
      found = entry->d_name;
      break;
    }
  }
  ::closedir(dir);
  return found;
}

}  // namespace

bool IsNullDevice(std::string_view dosName) {
  std::string upper = UpperCase(dosName);
  // The dot is part of the test, so "nul.msg" passes while "NULL" is an ordinary name. The whole
  // string is compared, so "dir/NUL" is no device either.
  if (upper != "NUL" && !upper.starts_with("NUL.")) return false;
  // A real file of that name (in any case) is that file: it can be read and written like any other.
  std::string name(dosName);
  return !PathExists(name) && FindCaseInsensitive(".", name).empty();
}

Accept AcceptedFor(std::string_view dosName) {
  return IsNullDevice(dosName) ? Accept::kRegularOrNull : Accept::kRegular;
}

std::string ResolvePath(std::string_view dosName) {
  struct stat seen;
  bool there = false;
  return ResolvePath(dosName, &seen, &there);
}

std::string ResolvePath(std::string_view dosName, struct stat* seen, bool* there) {
  if (const HeldFile* held = FindHeld(dosName)) {
    *there = held->Status(seen);
    if (!*there) errno = ENOENT;
    return held->path();
  }
  *there = false;
  // `*there` stays false and errno is not set on this way out. StatOf makes up for it with a stat
  // of the returned path.
  if (IsNullDevice(dosName)) return "/dev/null";
  std::string path = Slashed(dosName);
  if (path.empty()) {
    errno = ENOENT;
    return path;
  }
  // A name spelled as on disk ends here. Any failure, not just ENOENT, goes on to the walk, whose
  // last lstat leaves errno for the caller.
  if (::lstat(path.c_str(), seen) == 0) {
    *there = true;
    return path;
  }

  // Walk the components, replacing each missing one by its case-blind twin.
  std::string resolved = path.starts_with('/') ? "/" : "";
  // With "Tags/My.tag" on disk, "TAGS/MY.TAG" starts from an empty `resolved`, takes "Tags" for
  // the first step, then looks in "Tags/" and ends as "Tags/My.tag". An absolute path starts at 1,
  // past the slash already in `resolved`.
  std::size_t pos = resolved.size();
  bool lastSeen = false;  // `seen` is of the last component, found as written
  while (pos <= path.size()) {
    std::size_t slash = path.find('/', pos);
    std::string part = path.substr(pos, slash == std::string::npos ? std::string::npos : slash - pos);
    // One past the end stops the loop. A path ending in a slash gets one more round with an empty
    // part, which clears `lastSeen`, so the final lstat looks at the path with its slash.
    pos = slash == std::string::npos ? path.size() + 1 : slash + 1;
    lastSeen = false;
    if (part.empty()) continue;
    std::string candidate = resolved + part;
    lastSeen = part != "." && part != ".." && ::lstat(candidate.c_str(), seen) == 0;
    if (part != "." && part != ".." && !lastSeen) {
      // A step without a twin stays as written and the walk goes on, so a path still to be created
      // comes back whole.
      std::string twin = FindCaseInsensitive(resolved.empty() ? "." : resolved, part);
      if (!twin.empty()) candidate = resolved + twin;
    }
    resolved = candidate;
    if (pos <= path.size()) resolved += '/';
  }
  *there = lastSeen || ::lstat(resolved.c_str(), seen) == 0;
  return resolved;
}

namespace {

// stat of what `name` leads to, from the held file's descriptor when it is
// held; what the look-up saw answers unless it saw a symbolic link.
bool StatOf(std::string_view name, struct stat* st) {
  if (name.empty()) return false;
  if (const HeldFile* held = FindHeld(name)) return held->Status(st);
  bool there = false;
  const std::string path = ResolvePath(name, st, &there);
  // A link falls through to stat, which follows it: one that leads nowhere does not exist here,
  // though EntryExists finds it.
  if (there && !S_ISLNK(st->st_mode)) return true;
  return ::stat(path.c_str(), st) == 0;
}

}  // namespace

bool Exists(std::string_view name) {
  struct stat st;
  return StatOf(name, &st);
}

bool EntryExists(const std::string& path) {
  if (const HeldFile* held = FindHeld(path)) return held->open();
  return PathExists(path);
}

bool IsDirectory(std::string_view name) {
  struct stat st;
  return StatOf(name, &st) && S_ISDIR(st.st_mode);
}

bool IsRegularFile(std::string_view name) {
  struct stat st;
  return StatOf(name, &st) && S_ISREG(st.st_mode);
}

ErrorCode Remove(std::string_view name) {
  return ::unlink(ResolvePath(name).c_str()) == 0 ? kOk : ErrorFromErrno(errno);
}

std::string CurrentDirectory() {
  char buffer[PATH_MAX];
  return ::getcwd(buffer, sizeof buffer) ? std::string(buffer) : std::string(".");
}

ErrorCode MakeDirectories(std::string_view path) {
  std::string resolved = ResolvePath(path);
  // The search starts at 1 so that the root slash is no step of its own. "a/b/c" is made as "a",
  // "a/b" and "a/b/c"; for the last, `slash` is npos and substr takes the whole path.
  for (std::size_t slash = resolved.find('/', 1);; slash = resolved.find('/', slash + 1)) {
    std::string step = resolved.substr(0, slash);
    if (!step.empty() && ::mkdir(step.c_str(), 0700) != 0 && errno != EEXIST) return ErrorFromErrno(errno);
    if (slash == std::string::npos) break;
  }
  // mkdir also answers EEXIST for a plain file at the name; this check turns that into an error.
  return IsDirectory(resolved) ? kOk : kPathNotFound;
}

std::string CommandLineName(std::string_view given, std::string_view extension) {
  struct stat st;
  if (StatOf(given, &st) && !S_ISDIR(st.st_mode)) return std::string(given);
  std::string completed = UpperCase(given);
  std::size_t lastPart = completed.find_last_of("/\\:");
  lastPart = lastPart == std::string::npos ? 0 : lastPart + 1;
  if (completed.find('.', lastPart) == std::string::npos) completed += extension;
  return completed;
}

std::vector<DirectoryEntry> ListDirectory(std::string_view directory, ErrorCode* error) {
  std::vector<DirectoryEntry> entries;
  std::string path = ResolvePath(directory.empty() ? std::string_view(".") : directory);
  DIR* dir = sys::OpenDirectory(path);
  if (error) *error = dir ? kOk : ErrorFromErrno(errno);
  if (dir == nullptr) return entries;
  while (dirent* entry = ::readdir(dir)) {
    std::string name = entry->d_name;
    if (name == "." || name == "..") continue;
    struct stat st;
    // stat follows links, so a link to a directory is listed as a directory; an entry that stat
    // fails on is listed as none.
    bool isDirectory = ::stat((path + "/" + name).c_str(), &st) == 0 && S_ISDIR(st.st_mode);
    entries.push_back({name, isDirectory});
  }
  ::closedir(dir);
  // readdir promises no order. The comparison is by bytes, so "B" comes before "a".
  std::sort(entries.begin(), entries.end(),
            [](const DirectoryEntry& a, const DirectoryEntry& b) { return a.name < b.name; });
  return entries;
}

std::string DirectoryOf(const std::string& path) {
  std::size_t slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  if (slash == 0) return "/";
  return path.substr(0, slash);
}

std::string BaseNameOf(const std::string& path) {
  std::size_t slash = path.rfind('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

}  // namespace wrf::files
