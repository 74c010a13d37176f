// DOS file services on a Unix file system: names, text and byte files, safe replacement.
#include "platform/files.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <random>

#include "base/short_string.h"
#include "platform/trace.h"

namespace wrf::files {
namespace {

// Opens, reads, writes and replaces files under DOS names. ResolvePath turns such a name into a
// Unix path, and failures come back as ErrorCode values translated from errno. TextReader and
// TextWriter work through a buffer and hold on to an error until they are opened again, while
// ByteFile goes straight to the system. A Replacement collects the new content in a temporary file
// beside the target, and Commit renames it over the target. The Sys functions first ask one
// process-wide hook whether to fail.
constexpr std::size_t kBufferSize = 8192;
constexpr unsigned char kCtrlZ = 0x1A;

// The bytes at which a text line's run of ordinary bytes stops.
constexpr std::array<unsigned char, 3> kRunEnds = {'\n', '\r', kCtrlZ};

PathFaultHook& Hook() {
  static PathFaultHook hook;
  return hook;
}

// A hook result other than 0 becomes errno, so callers translate an injected failure exactly as a
// real one. Write, close and fsync pass no path, so a hook sees an empty one for them.
bool Injected(Operation op, const std::string& path = {}, bool writing = true) {
  if (!Hook()) return false;
  if (int err = Hook()(FileCall{op, path, writing}); err != 0) {
    errno = err;
    return true;
  }
  return false;
}

// Every system call that can change a user's file passes through these, so
// tests can make any one of them fail.
int SysOpen(const std::string& path, int flags, mode_t mode = 0) {
  // Opening with O_CREAT counts as writing even when the access mode is read-only, since it can
  // add a file.
  if (Injected(Operation::kOpen, path, (flags & O_ACCMODE) != O_RDONLY || (flags & O_CREAT))) return -1;
  int fd;
  do {
    fd = ::open(path.c_str(), flags | O_CLOEXEC, mode);
  } while (fd < 0 && errno == EINTR);
  return fd;
}

// write may accept only part of the data, so the loop goes on from where it stopped. On false,
// some of the bytes may already be in the file.
bool SysWriteAll(int fd, const char* data, std::size_t size) {
  if (Injected(Operation::kWrite)) return false;
  while (size > 0) {
    ssize_t n = ::write(fd, data, size);
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    data += n;
    size -= static_cast<std::size_t>(n);
  }
  return true;
}

bool SysClose(int fd) {
  // The descriptor is closed even when a failure is injected, so tests leak none. errno is saved
  // because the real close could overwrite the injected value.
  bool injected = Injected(Operation::kClose);
  int saved = errno;
  bool closed = ::close(fd) == 0;
  if (injected) errno = saved;
  return closed && !injected;
}

bool SysFsync(int fd) {
  if (Injected(Operation::kFsync)) return false;
  return ::fsync(fd) == 0;
}

bool SysRename(const std::string& from, const std::string& to) {
  if (Injected(Operation::kRename, to)) return false;
  return ::rename(from.c_str(), to.c_str()) == 0;
}

std::string Slashed(std::string_view dosName) {
  std::string path(dosName);
  std::replace(path.begin(), path.end(), '\\', '/');
  return path;
}

// lstat makes a dangling link count as present here, so ResolvePath leaves its name alone, while
// Exists follows the link and reports it missing.
bool PathExists(const std::string& path) {
  struct stat st;
  return ::lstat(path.c_str(), &st) == 0;
}

// The entry of `directory` whose name equals `name` without regard to case.
std::string FindCaseInsensitive(const std::string& directory, const std::string& name) {
  DIR* dir = ::opendir(directory.empty() ? "." : directory.c_str());
  if (dir == nullptr) return {};
  std::string wanted = UpperCase(name);
  std::string found;
  // When several entries differ only in case, the first one readdir delivers wins. An empty result
  // means no match or a directory that cannot be opened.
  while (dirent* entry = ::readdir(dir)) {
    if (UpperCase(entry->d_name) == wanted) {
      found = entry->d_name;
      break;
    }
  }
  ::closedir(dir);
  return found;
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

// A unique name beside `path`, opened exclusively.
int CreateUniqueBeside(const std::string& path, std::string_view tag, std::string* name) {
  static std::mt19937_64 generator{std::random_device{}() ^ static_cast<unsigned>(::getpid())};
  std::string directory = DirectoryOf(path);
  std::string base = BaseNameOf(path);
  for (int attempt = 0; attempt < 100; ++attempt) {
    // Sixteen hex digits and the closing zero. With tag "new", TAGS.TXT gets a name like
    // ./.TAGS.TXT.new-0123456789abcdef. Staying in the target's directory keeps a later rename on
    // one file system.
    char suffix[17];
    std::snprintf(suffix, sizeof suffix, "%016llx", static_cast<unsigned long long>(generator()));
    std::string candidate = directory + "/." + base + "." + std::string(tag) + "-" + suffix;
    // O_EXCL guarantees that no existing file is opened, and 0600 keeps the content private until
    // Commit sets the final mode.
    int fd = SysOpen(candidate, O_WRONLY | O_CREAT | O_EXCL, 0600);
    if (fd >= 0) {
      *name = candidate;
      return fd;
    }
    // Only a name already taken is worth another try; other errors would come back for the next
    // name too.
    if (errno != EEXIST) return -1;
  }
  errno = EEXIST;
  return -1;
}

// Makes the renamed directory entry itself durable. Failures are not reported, because by then the
// target has already been replaced.
void SyncDirectoryOf(const std::string& path) {
  int fd = ::open(DirectoryOf(path).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  SysFsync(fd);
  ::close(fd);
}

}  // namespace

ErrorCode ErrorFromErrno(int err) {
  switch (err) {
    case 0: return kOk;
    case ENOENT: return kFileNotFound;
    case ENOTDIR: case ENAMETOOLONG: case ELOOP: return kPathNotFound;
    case EMFILE: case ENFILE: return kTooManyOpenFiles;
    case EACCES: case EPERM: case EISDIR: case EROFS: case ETXTBSY: case EEXIST: return kAccessDenied;
    case EBADF: return kFileNotOpen;
    case ENOSPC: case EDQUOT: case EFBIG: return kDiskWriteError;
    // EIO lands here, so a failed open or rename with that errno reads as a disk read error. Write
    // paths set kDiskWriteError themselves.
    default: return kDiskReadError;
  }
}

bool IsNullDevice(std::string_view dosName) {
  std::string upper = UpperCase(dosName);
  return upper == "NUL" || upper.starts_with("NUL.");
}

std::string ResolvePath(std::string_view dosName) {
  if (IsNullDevice(dosName)) return "/dev/null";
  std::string path = Slashed(dosName);
  // An exact match wins at once, so the directory scan below runs only for names that do not exist
  // as written.
  if (path.empty() || PathExists(path)) return path;

  // Walk the components, replacing each missing one by its case-blind twin.
  std::string resolved = path.starts_with('/') ? "/" : "";
  std::size_t pos = resolved.size();
  // For DATA\Tags.txt with data/TAGS.TXT on disk, DATA becomes data, then Tags.txt is sought in
  // data/ and becomes TAGS.TXT. A component without a twin stays as typed, so a new file gets the
  // name it was given. Setting pos to size + 1 ends the loop after the last part.
  while (pos <= path.size()) {
    std::size_t slash = path.find('/', pos);
    std::string part = path.substr(pos, slash == std::string::npos ? std::string::npos : slash - pos);
    pos = slash == std::string::npos ? path.size() + 1 : slash + 1;
    if (part.empty()) continue;
    std::string candidate = resolved + part;
    if (part != "." && part != ".." && !PathExists(candidate)) {
      std::string twin = FindCaseInsensitive(resolved.empty() ? "." : resolved, part);
      if (!twin.empty()) candidate = resolved + twin;
    }
    resolved = candidate;
    if (pos <= path.size()) resolved += '/';
  }
  return resolved;
}

bool Exists(std::string_view name) {
  struct stat st;
  return !name.empty() && ::stat(ResolvePath(name).c_str(), &st) == 0;
}

bool IsDirectory(std::string_view name) {
  struct stat st;
  return !name.empty() && ::stat(ResolvePath(name).c_str(), &st) == 0 && S_ISDIR(st.st_mode);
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
  // The search starts at 1 to skip the slash of the root. a/b/c creates a, then a/b, and with npos
  // the whole path.
  for (std::size_t slash = resolved.find('/', 1);; slash = resolved.find('/', slash + 1)) {
    std::string step = resolved.substr(0, slash);
    if (!step.empty() && ::mkdir(step.c_str(), 0700) != 0 && errno != EEXIST) return ErrorFromErrno(errno);
    if (slash == std::string::npos) break;
  }
  // EEXIST is accepted above even when a plain file holds the name, so only this check tells that
  // a directory is there.
  return IsDirectory(resolved) ? kOk : kPathNotFound;
}

std::string CommandLineName(std::string_view given, std::string_view extension) {
  if (Exists(given)) return std::string(given);
  std::string completed = UpperCase(given);
  // The dot is looked for in the last part only: with extension .TXT, a missing dir.d/tags becomes
  // DIR.D/TAGS.TXT. The extension is appended as given and must bring its own dot.
  std::size_t lastPart = completed.find_last_of("/\\:");
  lastPart = lastPart == std::string::npos ? 0 : lastPart + 1;
  if (completed.find('.', lastPart) == std::string::npos) completed += extension;
  return completed;
}

std::vector<DirectoryEntry> ListDirectory(std::string_view directory, ErrorCode* error) {
  std::vector<DirectoryEntry> entries;
  std::string path = ResolvePath(directory.empty() ? std::string_view(".") : directory);
  DIR* dir = ::opendir(path.c_str());
  if (error) *error = dir ? kOk : ErrorFromErrno(errno);
  if (dir == nullptr) return entries;
  while (dirent* entry = ::readdir(dir)) {
    std::string name = entry->d_name;
    if (name == "." || name == "..") continue;
    struct stat st;
    // stat follows links, so a link to a directory is listed as a directory; an entry that cannot
    // be examined counts as none.
    bool isDirectory = ::stat((path + "/" + name).c_str(), &st) == 0 && S_ISDIR(st.st_mode);
    entries.push_back({name, isDirectory});
  }
  ::closedir(dir);
  std::sort(entries.begin(), entries.end(),
            [](const DirectoryEntry& a, const DirectoryEntry& b) { return a.name < b.name; });
  return entries;
}

namespace {

}  // namespace

ErrorCode ReadLineEnd(std::string_view name, LineEnd* end, LineEnd whenNone) {
  *end = whenNone;
  ByteFile file;
  ErrorCode error = file.Open(name, ByteFile::Mode::kRead);
  // A missing file is no error: a file about to be created takes whenNone.
  if (error == kFileNotFound || error == kPathNotFound) return kOk;
  if (error != kOk) return error;
  char chunk[4096];
  std::size_t got = 0;
  bool afterCr = false;
  while ((error = file.Read(chunk, sizeof chunk, &got)) == kOk && got > 0) {
    for (std::size_t i = 0; i < got; ++i) {
      if (afterCr) {
        *end = LineEnd::kCrLf;
        return kOk;
      }
      if (chunk[i] == '\r') {
        afterCr = true;
      } else if (chunk[i] == '\n') {
        *end = LineEnd::kLf;
        return kOk;
      }
    }
  }
  if (afterCr) *end = LineEnd::kCrLf;
  return error;
}

LineEnd DetectLineEnd(std::string_view name, LineEnd whenNone) {
  // Left unset here because ReadLineEnd stores whenNone before anything can fail; its error is
  // dropped.
  LineEnd end;
  ReadLineEnd(name, &end, whenNone);
  return end;
}

// ---- TextReader

TextReader::~TextReader() { Close(); }

ErrorCode TextReader::Open(std::string_view name) {
  Close();
  std::string path = ResolvePath(name);
  // Opening a directory read-only succeeds on Unix and would fail only at the first read, so it is
  // refused here.
  if (IsDirectory(name)) return error_ = kAccessDenied;
  fd_ = SysOpen(path, O_RDONLY);
  if (fd_ < 0) return error_ = ErrorFromErrno(errno);
  buffer_.resize(kBufferSize);
  bufferPos_ = bufferLen_ = 0;
  offset_ = lineStart_ = 0;
  ended_ = false;
  error_ = kOk;
  return kOk;
}

// Returns the next byte without consuming it, or -1 at the end, refilling the buffer when it is
// used up. The end is sticky through ended_; error_ tells a failed read from a real end.
int TextReader::PeekByte() {
  if (ended_) return -1;
  if (bufferPos_ == bufferLen_) {
    ssize_t n;
    do {
      n = ::read(fd_, buffer_.data(), buffer_.size());
    } while (n < 0 && errno == EINTR);
    if (n < 0) error_ = kDiskReadError;
    if (n <= 0) {
      ended_ = true;
      return -1;
    }
    bufferPos_ = 0;
    bufferLen_ = static_cast<std::size_t>(n);
  }
  // Ctrl-Z ends a DOS text file. It is not consumed, so offset_ stays on it and whatever follows
  // is never delivered.
  if (buffer_[bufferPos_] == kCtrlZ) {
    ended_ = true;
    return -1;
  }
  return buffer_[bufferPos_];
}

int TextReader::NextByte() {
  int c = PeekByte();
  if (c >= 0) {
    ++bufferPos_;
    ++offset_;
  }
  return c;
}

// An empty line returns true with an empty string; false means the end or an error. Bytes beyond
// limit are read and dropped: with limit 255, a 300-byte line yields 255 bytes and the next call
// starts on the following line.
bool TextReader::ReadLine(std::string& line, std::size_t limit) {
  line.clear();
  if (fd_ < 0 || PeekByte() < 0) return false;
  lineStart_ = offset_;
  // Whole runs of the buffer at a time: taglines files are read this way on every start.
  while (PeekByte() >= 0) {
    const unsigned char* begin = buffer_.data() + bufferPos_;
    const unsigned char* end = buffer_.data() + bufferLen_;
    // The earliest line-end byte; memchr scans far faster than a byte loop.
    const unsigned char* stop = end;
    // Each hit shortens the range for the next search. In "ab\r\ncd" the LF is found at 3, then
    // the CR at 2, and Ctrl-Z is sought only in "ab", so stop ends at 2.
    for (unsigned char endByte : kRunEnds)
      if (const void* hit = std::memchr(begin, endByte, static_cast<std::size_t>(stop - begin)))
        stop = static_cast<const unsigned char*>(hit);
    std::size_t run = static_cast<std::size_t>(stop - begin);
    if (line.size() < limit) line.append(reinterpret_cast<const char*>(begin), std::min(run, limit - line.size()));
    bufferPos_ += run;
    offset_ += run;
    if (stop == end) continue;  // the line goes on in the next buffer
    int c = NextByte();         // the line end; a Ctrl-Z stays and ends the file
    // PeekByte refills when needed, so a CR LF split across two buffers is still one line end. A
    // lone CR ends a line too.
    if (c == '\r' && PeekByte() == '\n') NextByte();
    break;
  }
  // After a read error the line may hold only its beginning, so it is not reported as read.
  return error_ == kOk;
}

void TextReader::Close() {
  if (fd_ >= 0) ::close(fd_);
  fd_ = -1;
}

// ---- TextWriter

TextWriter::~TextWriter() { Close(); }

// Takes over the descriptor without closing a previous one, so callers close the writer first.
void TextWriter::Attach(int fd, LineEnd end) {
  fd_ = fd;
  lineEnd_ = end;
  buffer_.clear();
  error_ = kOk;
}

ErrorCode TextWriter::Create(std::string_view name, LineEnd end) {
  Close();
  if (IsDirectory(name)) return error_ = kAccessDenied;
  int fd = SysOpen(ResolvePath(name), O_WRONLY | O_CREAT | O_TRUNC, 0666);
  if (fd < 0) return error_ = ErrorFromErrno(errno);
  Attach(fd, end);
  return kOk;
}

void TextWriter::Write(std::string_view bytes) {
  if (fd_ < 0) {
    if (error_ == kOk) error_ = kFileNotOpen;
    return;
  }
  buffer_.append(bytes);
  if (buffer_.size() >= kBufferSize) Flush();
}

void TextWriter::WriteLine(std::string_view text) {
  Write(text);
  Write(lineEnd_ == LineEnd::kCrLf ? "\r\n" : "\n");
}

ErrorCode TextWriter::Flush() {
  if (fd_ < 0) return error_ == kOk ? kFileNotOpen : error_;
  if (!buffer_.empty() && error_ == kOk && !SysWriteAll(fd_, buffer_.data(), buffer_.size()))
    error_ = kDiskWriteError;
  // Emptied after a failure too, so further writes do not pile up in memory. error_ stays set and
  // keeps later flushes from writing after a gap.
  buffer_.clear();
  return error_;
}

ErrorCode TextWriter::Sync() {
  if (Flush() == kOk && !SysFsync(fd_)) error_ = kDiskWriteError;
  return error_;
}

ErrorCode TextWriter::Close() {
  if (fd_ < 0) return error_;
  Flush();
  if (!SysClose(fd_) && error_ == kOk) error_ = kDiskWriteError;
  fd_ = -1;
  return error_;
}

// ---- ByteFile

ByteFile::~ByteFile() { Close(); }

ErrorCode ByteFile::Open(std::string_view name, Mode mode) {
  Close();
  if (IsDirectory(name)) return kAccessDenied;
  // Only the last mode creates a file, and it empties an existing one; the other two need the file
  // to exist.
  int flags = mode == Mode::kRead ? O_RDONLY : mode == Mode::kReadWrite ? O_RDWR : O_RDWR | O_CREAT | O_TRUNC;
  fd_ = SysOpen(ResolvePath(name), flags, 0666);
  return fd_ < 0 ? ErrorFromErrno(errno) : kOk;
}

// May deliver fewer bytes than asked for; kOk with *got at 0 marks the end of the file.
ErrorCode ByteFile::Read(void* data, std::size_t size, std::size_t* got) {
  *got = 0;
  if (fd_ < 0) return kFileNotOpen;
  ssize_t n;
  do {
    n = ::read(fd_, data, size);
  } while (n < 0 && errno == EINTR);
  if (n < 0) return kDiskReadError;
  *got = static_cast<std::size_t>(n);
  return kOk;
}

ErrorCode ByteFile::Write(const void* data, std::size_t size) {
  if (fd_ < 0) return kFileNotOpen;
  return SysWriteAll(fd_, static_cast<const char*>(data), size) ? kOk : kDiskWriteError;
}

ErrorCode ByteFile::Seek(std::uint64_t offset) {
  if (fd_ < 0) return kFileNotOpen;
  return ::lseek(fd_, static_cast<off_t>(offset), SEEK_SET) < 0 ? ErrorFromErrno(errno) : kOk;
}

ErrorCode ByteFile::Size(std::uint64_t* size) {
  struct stat st;
  if (fd_ < 0) return kFileNotOpen;
  if (::fstat(fd_, &st) != 0) return ErrorFromErrno(errno);
  *size = static_cast<std::uint64_t>(st.st_size);
  return kOk;
}

ErrorCode ByteFile::Truncate(std::uint64_t size) {
  if (fd_ < 0) return kFileNotOpen;
  return ::ftruncate(fd_, static_cast<off_t>(size)) == 0 ? kOk : ErrorFromErrno(errno);
}

ErrorCode ByteFile::Close() {
  if (fd_ < 0) return kOk;
  bool closed = SysClose(fd_);
  fd_ = -1;
  return closed ? kOk : kDiskWriteError;
}

// ---- Replacement

Replacement::~Replacement() { Abandon(); }

ErrorCode Replacement::Begin(std::string_view target, Links links) {
  // A target whose line end cannot be read must not silently get CR LF.
  LineEnd end;
  if (ErrorCode error = ReadLineEnd(target, &end); error != kOk) return error;
  return Begin(target, end, links);
}

ErrorCode Replacement::Begin(std::string_view target, LineEnd end, Links links) {
  Abandon();
  if (IsDirectory(target)) return kAccessDenied;
  target_ = ResolvePath(target);
  if (links == Links::kFollow) {
    char real[PATH_MAX];
    struct stat st;
    // Following a link makes the file behind it the target, so the link survives the rename. For a
    // dangling link realpath fails, and the link itself stays the target.
    if (::lstat(target_.c_str(), &st) == 0 && S_ISLNK(st.st_mode) && ::realpath(target_.c_str(), real))
      target_ = real;
  }
  int fd = CreateUniqueBeside(target_, "new", &temporary_);
  if (fd < 0) {
    temporary_.clear();
    ErrorCode error = ErrorFromErrno(errno);
    if (trace::On()) trace::Line("replace begin " + target_ + " error " + std::to_string(error));
    return error;
  }
  if (trace::On()) trace::Line("replace begin " + target_ + " through " + temporary_);
  writer_.Attach(fd, end);
  return kOk;
}

ErrorCode Replacement::Commit() {
  if (temporary_.empty()) return kFileNotOpen;
  ErrorCode error = writer_.Flush();
  // The data must reach the disk before the rename; otherwise a power loss could leave the
  // target's name on an incomplete file.
  if (error == kOk && !SysFsync(writer_.fd_)) error = kDiskWriteError;
  // A regular target hands its mode on; a new file, or a link being replaced,
  // gets the mode a newly created file would (never the bits of a link's target).
  struct stat st;
  mode_t mode = ::lstat(target_.c_str(), &st) == 0 && S_ISREG(st.st_mode) ? (st.st_mode & 07777) : (0666 & ~[] {
    // The umask can be read only by setting it, so it is put back at once. With 022 a new file
    // gets 0666 & ~022 = 0644.
    mode_t mask = ::umask(0);
    ::umask(mask);
    return mask;
  }());
  if (error == kOk && ::fchmod(writer_.fd_, mode) != 0) error = ErrorFromErrno(errno);
  // Closed even after an earlier error, and its own result counts, since a close can report a late
  // write failure.
  ErrorCode closed = writer_.Close();
  if (error == kOk) error = closed;
  if (error == kOk && !SysRename(temporary_, target_)) error = ErrorFromErrno(errno);
  if (error != kOk) {
    if (trace::On()) trace::Line("replace abandon " + target_ + " error " + std::to_string(error));
    Discard();
    return error;
  }
  // The temporary name no longer exists; clearing it keeps the destructor from tracing an abandon
  // for a finished replacement.
  temporary_.clear();
  SyncDirectoryOf(target_);
  if (trace::On()) trace::Line("replace commit " + target_);
  return kOk;
}

void Replacement::Abandon() {
  if (trace::On() && !temporary_.empty()) trace::Line("replace abandon " + target_);
  Discard();
}

void Replacement::Discard() {
  // Closing may still flush buffered text into the temporary file, which is then deleted. With
  // nothing begun this does nothing, so it can be called repeatedly.
  if (writer_.IsOpen()) writer_.Close();
  if (!temporary_.empty()) ::unlink(temporary_.c_str());
  temporary_.clear();
}

ErrorCode CreateWorkFile(std::string_view besidePath, std::string_view tag, TextWriter& writer,
                         std::string* name) {
  // The new file is created before the writer lets go of its old one, so on failure the writer is
  // left as it was. Nothing here deletes the work file later; the caller receives its name.
  int fd = CreateUniqueBeside(ResolvePath(besidePath), tag, name);
  if (fd < 0) return ErrorFromErrno(errno);
  writer.Close();
  writer.Attach(fd, DetectLineEnd(besidePath));
  return kOk;
}

void SetFaultHook(FaultHook hook) {
  if (!hook) return SetPathFaultHook(nullptr);
  // Adapts a yes-or-no hook to the path-aware one, with EIO standing for every injected failure.
  // Both setters share one slot, so the latest call replaces the hook before it.
  SetPathFaultHook([hook = std::move(hook)](const FileCall& call) { return hook(call.op) ? EIO : 0; });
}

void SetPathFaultHook(PathFaultHook hook) { Hook() = std::move(hook); }

}  // namespace wrf::files
