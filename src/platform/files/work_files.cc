// Work files of a run: files beside a user's file, named for it and for the process that owns them.
#include "platform/files/work_files.h"

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <climits>
#include <cstdint>
#include <cstdio>
#include <random>

#include "platform/files/dos_names.h"
#include "platform/files/system_calls.h"

namespace wrf::files {
namespace {

// Creates hidden work files beside a user's file and finds those whose process has ended. Creating
// and finding meet only in the name: both build the same prefix from the user's file name, and the
// parser takes apart the tag, process and random part that creation appended. A change to the
// name's layout therefore has to be made in the prefix, the creation and the parser together.
constexpr std::size_t kRandomDigits = 16;
// Enough for INT_MAX, 2147483647, the largest process id the parser accepts.
constexpr std::size_t kPidDigitsMax = 10;
// Four letters and the 20 digits of the largest 64-bit offset.
constexpr std::size_t kTagMax = 24;  // "tear" and a byte offset

// The value must stay the same from run to run, since a later run hashes the name again to find an
// earlier run's files.
std::uint64_t NameHash(std::string_view text) {
  std::uint64_t hash = 14695981039346656037ull;  // FNV-1a
  for (unsigned char c : text) hash = (hash ^ c) * 1099511628211ull;
  return hash;
}

// ".STEM." for the file `base`: the name itself while the longest work-file
// name still fits NAME_MAX, else a hash of it.
std::string WorkFilePrefix(const std::string& base) {
  // The parts after the stem add up to 1 + 24 + 1 + 10 + 1 + 16 = 53, so with a NAME_MAX of 255
  // names of up to 201 bytes are used as they are.
  const std::size_t rest = 1 + kTagMax + 1 + kPidDigitsMax + 1 + kRandomDigits;
  if (1 + base.size() + rest <= NAME_MAX) return "." + base + ".";
  char hashed[24];
  std::snprintf(hashed, sizeof hashed, "wrf%016llx", static_cast<unsigned long long>(NameHash(base)));
  return "." + std::string(hashed) + ".";
}

// Signal 0 sends nothing and only tests for the process; EPERM means it exists but belongs to
// another user.
bool ProcessIsAlive(pid_t pid) { return pid == ::getpid() || ::kill(pid, 0) == 0 || errno == EPERM; }

// "TAG-PID-RANDOM" split into its tag and process; false for any other name.
bool ParseWorkFileRest(std::string_view rest, std::string* tag, pid_t* pid) {
  if (rest.size() < kRandomDigits + 3 || rest[rest.size() - kRandomDigits - 1] != '-') return false;
  rest.remove_suffix(kRandomDigits + 1);
  // The last dash is the one before the process id, so a tag may hold dashes itself: "a-b-42"
  // gives "a-b" and 42.
  std::size_t dash = rest.rfind('-');
  if (dash == std::string_view::npos) return false;
  std::string_view digits = rest.substr(dash + 1);
  long long value = 0;
  auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
  if (ec != std::errc() || end != digits.data() + digits.size() || value <= 0 || value > INT_MAX) return false;
  *tag = rest.substr(0, dash);
  *pid = static_cast<pid_t>(value);
  return true;
}

}  // namespace

int CreateUniqueBeside(const std::string& path, std::string_view tag, std::string* name) {
  static std::mt19937_64 generator{std::random_device{}() ^ static_cast<unsigned>(::getpid())};
  const std::string prefix = DirectoryOf(path) + "/" + WorkFilePrefix(BaseNameOf(path)) + std::string(tag) +
                             "-" + std::to_string(::getpid()) + "-";
  for (int attempt = 0; attempt < 100; ++attempt) {
    char suffix[kRandomDigits + 1];
    std::snprintf(suffix, sizeof suffix, "%016llx", static_cast<unsigned long long>(generator()));
    std::string candidate = prefix + suffix;
    // O_EXCL makes the check for an existing name and the creation one step, so two runs can't
    // both get the file.
    int fd = sys::Open(candidate, O_WRONLY | O_CREAT | O_EXCL, 0600);
    if (fd >= 0) {
      *name = candidate;
      return fd;
    }
    if (errno != EEXIST) return -1;
  }
  errno = EEXIST;
  return -1;
}

ErrorCode CreateWorkFile(std::string_view besidePath, std::string_view tag, TextWriter& writer,
                         std::string* name) {
  int fd = CreateUniqueBeside(ResolvePath(besidePath), tag, name);
  if (fd < 0) return ErrorFromErrno(errno);
  // Closed only once the new file exists, so a failed creation leaves the writer as it was.
  writer.Close();
  writer.Attach(fd, DetectLineEnd(besidePath));
  return kOk;
}

std::vector<StaleWorkFile> FindStaleWorkFiles(const std::string& path, std::string_view tagPrefix) {
  std::vector<StaleWorkFile> stale;
  const std::string directory = DirectoryOf(path);
  const std::string prefix = WorkFilePrefix(BaseNameOf(path));
  DIR* dir = ::opendir(directory.c_str());
  if (dir == nullptr) return stale;
  while (dirent* entry = ::readdir(dir)) {
    std::string_view entryName = entry->d_name;
    if (!entryName.starts_with(prefix)) continue;
    std::string tag;
    pid_t pid = 0;
    // The prefix for "m" also matches ".m.msg.new-..."; its tag then reads "msg.new", which a
    // tagPrefix of "new" leaves out.
    if (!ParseWorkFileRest(entryName.substr(prefix.size()), &tag, &pid) || !tag.starts_with(tagPrefix)) continue;
    if (!ProcessIsAlive(pid)) stale.push_back({directory + "/" + std::string(entryName), tag});
  }
  ::closedir(dir);
  return stale;
}

void RemoveStaleWorkFiles(const std::string& path, std::string_view tagPrefix) {
  for (const StaleWorkFile& file : FindStaleWorkFiles(path, tagPrefix)) ::unlink(file.path.c_str());
}

}  // namespace wrf::files
