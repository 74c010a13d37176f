// Work files of a run: files beside a user's file, named for it and for the process that owns them.
#include "platform/files/work_files.h"

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <climits>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <map>
#include <random>

#include "base/visible_text.h"
#include "platform/files/dos_names.h"
#include "platform/files/file_lock.h"
#include "platform/files/held_file.h"
#include "platform/files/system_calls.h"

namespace wrf::files {
namespace {

constexpr std::size_t kRandomDigits = 16;
constexpr std::size_t kPidDigitsMax = 10;
constexpr std::size_t kTagMax = 24;  // "tear" and a byte offset
constexpr std::string_view kUnnamedTag = "new";
constexpr mode_t kOwnMode = 0600;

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

std::mt19937_64& Generator() {
  static std::mt19937_64 generator{std::random_device{}() ^ static_cast<unsigned>(::getpid())};
  return generator;
}

std::string RandomDigits() {
  char suffix[kRandomDigits + 1];
  std::snprintf(suffix, sizeof suffix, "%016llx", static_cast<unsigned long long>(Generator()()));
  return suffix;
}

// A fresh name beside `path`: ".STEM.TAG-PID-RANDOM".
std::string CandidateName(const std::string& path, std::string_view tag) {
  const std::string suffix = RandomDigits();
  return DirectoryOf(path) + "/" + WorkFilePrefix(BaseNameOf(path)) + std::string(tag) + "-" +
         std::to_string(::getpid()) + "-" + suffix;
}

struct DeadRunFile {
  std::string name;  // the entry's name in its directory
  std::size_t stem;  // length of ".STEM." in the name
  std::string tag;
};

// The work files of ended processes in each directory, as the directory was
// read the first time a run asked: reading a large directory costs, so it is
// read at most once a run.
std::vector<DeadRunFile>& DeadRunFilesIn(const std::string& directory) {
  static std::map<std::string, std::vector<DeadRunFile>> read;
  auto [entry, added] = read.try_emplace(std::filesystem::absolute(directory).lexically_normal().string());
  if (!added) return entry->second;
  DIR* dir = ::opendir(directory.c_str());
  if (dir == nullptr) return entry->second;
  while (dirent* found = ::readdir(dir)) {
    std::string_view name = found->d_name;
    if (!name.starts_with('.')) continue;
    std::size_t dot = name.rfind('.');
    std::string tag;
    pid_t pid = 0;
    if (dot == 0 || !ParseWorkFileRest(name.substr(dot + 1), &tag, &pid) || ProcessIsAlive(pid)) continue;
    entry->second.push_back({std::string(name), dot + 1, tag});
  }
  ::closedir(dir);
  return entry->second;
}

// The file at `path` opened for reading when it is this user's own work
// file (see the header); -1 otherwise.
int OpenOwn(const std::string& path) {
  int fd = ::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  if (fd < 0) return -1;
  struct stat st;
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || st.st_uid != ::geteuid() || st.st_nlink != 1 ||
      (st.st_mode & 07777) != kOwnMode) {
    ::close(fd);
    return -1;
  }
  return fd;
}

// A temporary file of this user's that a dead run left: it got the target's
// mode before it was named, so only the owner and the kind tell it.
bool MayRemove(const std::string& path) {
  struct stat st;
  return ::lstat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode) && st.st_uid == ::geteuid();
}

}  // namespace

void RemoveDeadRunTemporaries(const std::string& path) {
  const std::string directory = DirectoryOf(path);
  std::vector<DeadRunFile>& files = DeadRunFilesIn(directory);
  std::erase_if(files, [&](const DeadRunFile& file) {
    const std::string path = directory + "/" + file.name;
    return file.tag == kUnnamedTag && MayRemove(path) && ::unlink(path.c_str()) == 0;
  });
}

namespace {

// ---- tied work files

// "wrenfold work file of DEVICE INODE INODE\n", every number 16 hex digits:
// always the same length, so that it is written anew in place.
constexpr std::string_view kTiePrefix = "wrenfold work file of ";
constexpr std::size_t kTieLineSize = kTiePrefix.size() + 3 * 17;

std::string TieLine(std::uint64_t device, std::uint64_t inode, std::uint64_t nextInode) {
  char numbers[3 * 17 + 1];
  std::snprintf(numbers, sizeof numbers, "%016llx %016llx %016llx\n", static_cast<unsigned long long>(device),
                static_cast<unsigned long long>(inode), static_cast<unsigned long long>(nextInode));
  return std::string(kTiePrefix) + numbers;
}

// The file a tie line names: its device and the one or two inodes the file had.
struct Tie {
  std::uint64_t device = 0;
  std::uint64_t inodes[2] = {0, 0};
  bool Names(const FileNode& file) const {
    return device == file.device && (inodes[0] == file.inode || inodes[1] == file.inode);
  }
};

bool ParseTieLine(std::string_view line, Tie* tie) {
  if (line.size() != kTieLineSize || !line.starts_with(kTiePrefix) || line.back() != '\n') return false;
  std::uint64_t* fields[3] = {&tie->device, &tie->inodes[0], &tie->inodes[1]};
  const char* at = line.data() + kTiePrefix.size();
  for (std::uint64_t* field : fields) {
    auto [end, ec] = std::from_chars(at, at + 16, *field, 16);
    if (ec != std::errc() || end != at + 16) return false;
    at += 17;
  }
  return true;
}

struct TiedFile {
  std::string name;
  FileNode file;
};
std::vector<TiedFile>& TiedFiles() {
  static std::vector<TiedFile> tied;
  return tied;
}

// Ties are known by the absolute name, whatever the current directory is by then.
std::string TieName(const std::string& name) { return std::filesystem::absolute(name).lexically_normal().string(); }

FileNode NodeOfStat(const struct stat& st) {
  return {static_cast<std::uint64_t>(st.st_dev), static_cast<std::uint64_t>(st.st_ino)};
}

}  // namespace

int CreateUniqueBeside(const std::string& path, std::string_view tag, std::string* name) {
  for (int attempt = 0; attempt < 100; ++attempt) {
    std::string candidate = CandidateName(path, tag);
    int fd = sys::Open(candidate, O_RDWR | O_CREAT | O_EXCL, kOwnMode);
    if (fd >= 0) {
      *name = candidate;
      return fd;
    }
    if (errno != EEXIST) return -1;
  }
  errno = EEXIST;
  return -1;
}

std::string FixedWorkFileName(const std::string& path, std::string_view tag) {
  return DirectoryOf(path) + "/" + WorkFilePrefix(BaseNameOf(path)) + std::string(tag);
}

int CreateUnnamedBeside(const std::string& path, std::string* name, bool* unnamed) {
  // Naming it needs /proc; without that the file would be written for nothing.
  static const bool canName = ::access("/proc/self/fd", X_OK) == 0;
  std::string candidate = FixedWorkFileName(path, kUnnamedTag);
  int fd = canName ? sys::OpenUnnamed(DirectoryOf(path), candidate, kOwnMode) : -1;
  if (fd >= 0 || (canName && errno != EOPNOTSUPP && errno != EISDIR && errno != EINVAL)) {
    *unnamed = fd >= 0;
    if (fd >= 0) *name = candidate;
    return fd;
  }
  *unnamed = false;
  RemoveDeadRunTemporaries(path);
  return CreateUniqueBeside(path, kUnnamedTag, name);
}

bool NameUnnamed(int fd, const std::string& path, std::string* name) {
  for (int attempt = 0; attempt < 100; ++attempt) {
    if (sys::LinkUnnamed(fd, *name)) return true;
    if (errno != EEXIST) return false;
    // A killed run's, when this run holds the file's lock: gone, and the name is free again.
    if (attempt == 0 && RemoveLeftTemporary(path)) continue;
    *name = CandidateName(path, kUnnamedTag);
  }
  return false;
}

bool RemoveLeftTemporary(const std::string& path) {
  const std::string left = FixedWorkFileName(path, kUnnamedTag);
  return HoldsLockOn(path) && MayRemove(left) && ::unlink(left.c_str()) == 0;
}

ErrorCode CreateWorkFile(std::string_view besidePath, std::string_view tag, TextWriter& writer, std::string* name) {
  int fd = CreateUniqueBeside(ResolvePath(besidePath), tag, name);
  if (fd < 0) return ErrorFromErrno(errno);
  // The umask must not make it look like someone else's.
  ::fchmod(fd, kOwnMode);
  writer.Close();
  writer.Attach(fd, DetectLineEnd(besidePath));
  return kOk;
}

std::vector<StaleWorkFile> FindStaleWorkFiles(const std::string& path, std::string_view tagPrefix) {
  std::vector<StaleWorkFile> stale;
  const std::string directory = DirectoryOf(path);
  const std::string prefix = WorkFilePrefix(BaseNameOf(path));
  for (const DeadRunFile& file : DeadRunFilesIn(directory))
    if (file.stem == prefix.size() && file.name.starts_with(prefix) && file.tag.starts_with(tagPrefix))
      stale.push_back({directory + "/" + file.name, file.tag});
  return stale;
}

std::optional<FileNode> NodeOf(const std::string& path) {
  struct stat st;
  const HeldFile* held = FindHeld(path);
  if (held ? !held->Status(&st) : ::stat(path.c_str(), &st) != 0) return std::nullopt;
  return NodeOfStat(st);
}

ErrorCode CreateTiedWorkFile(std::string_view besidePath, std::string_view tag, TextWriter& writer, std::string* name) {
  const std::optional<FileNode> file = NodeOf(ResolvePath(besidePath));
  if (!file) return ErrorFromErrno(errno);
  const std::string fixed = FixedWorkFileName(ResolvePath(besidePath), tag);
  int fd = sys::Open(fixed, O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW, kOwnMode);
  if (fd >= 0) {
    ::fchmod(fd, kOwnMode);
    *name = fixed;
    writer.Close();
    writer.Attach(fd, DetectLineEnd(besidePath));
  } else if (errno != EEXIST) {
    return ErrorFromErrno(errno);
  } else if (ErrorCode error = CreateWorkFile(besidePath, tag, writer, name); error != kOk) {
    return error;
  }
  writer.Write(TieLine(file->device, file->inode, file->inode));
  TiedFiles().push_back({TieName(*name), *file});
  return kOk;
}

bool RetieWorkFiles(const FileNode& oldFile, int newFd) {
  struct stat st;
  bool told = true;
  for (TiedFile& tied : TiedFiles()) {
    if (tied.file.device != oldFile.device || tied.file.inode != oldFile.inode) continue;
    if (::fstat(newFd, &st) != 0) return false;
    const FileNode next = NodeOfStat(st);
    const std::string line = TieLine(next.device, oldFile.inode, next.inode);
    int fd = sys::Open(tied.name, O_WRONLY | O_NOFOLLOW);
    if (fd < 0 && errno == ENOENT) continue;  // removed meanwhile: nothing is kept in it
    bool written = fd >= 0 && sys::WriteAllAt(fd, line.data(), line.size(), 0) && sys::Fsync(fd);
    if (fd >= 0) sys::Close(fd);
    if (written) tied.file = next;
    told = told && written;
  }
  return told;
}

void UntieWorkFile(const std::string& name) {
  std::erase_if(TiedFiles(), [tie = TieName(name)](const TiedFile& tied) { return tied.name == tie; });
}

KeptWorkFile ReadTiedWorkFile(const std::string& path, const FileNode& owner, std::string* text) {
  int fd = OpenOwn(path);
  if (fd < 0) return KeptWorkFile::kNotOurs;
  std::string bytes;
  char chunk[65536];
  ssize_t got;
  while ((got = ::read(fd, chunk, sizeof chunk)) != 0) {
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) break;
    bytes.append(chunk, static_cast<std::size_t>(got));
  }
  ::close(fd);
  Tie tie;
  if (got < 0) return KeptWorkFile::kNotOurs;
  if (!ParseTieLine(std::string_view(bytes).substr(0, kTieLineSize), &tie)) return KeptWorkFile::kTorn;
  if (!tie.Names(owner)) return KeptWorkFile::kOtherFile;
  *text = bytes.substr(kTieLineSize);
  return KeptWorkFile::kOurs;
}

void SayLeftAlone(const std::string& path) {
  const std::string line = "Not a work file of this user, left alone: " + VisibleText(path) + "\n";
  (void)!::write(STDERR_FILENO, line.data(), line.size());
}

}  // namespace wrf::files
