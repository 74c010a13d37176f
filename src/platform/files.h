// DOS file services on a Unix file system: names, text and byte files, safe replacement.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "base/short_string.h"

namespace wrf::files {

// 0 is success; other values are the DOS error numbers the programs report.
using ErrorCode = int;
inline constexpr ErrorCode kOk = 0;
inline constexpr ErrorCode kFileNotFound = 2;
inline constexpr ErrorCode kPathNotFound = 3;
inline constexpr ErrorCode kTooManyOpenFiles = 4;
inline constexpr ErrorCode kAccessDenied = 5;
inline constexpr ErrorCode kDiskReadError = 100;
inline constexpr ErrorCode kDiskWriteError = 101;
inline constexpr ErrorCode kFileNotOpen = 103;

ErrorCode ErrorFromErrno(int err);

// A DOS name as a path on this system: "\" and "/" both separate; "NUL" is the
// null device; a name with no exact match resolves, one step at a time, to the
// entry that matches it case-insensitively.
std::string ResolvePath(std::string_view dosName);

// "NUL" (or "NUL.ext"), in any case: the null device.
bool IsNullDevice(std::string_view dosName);

// True for any entry: files, directories and hidden files alike.
bool Exists(std::string_view name);
bool IsDirectory(std::string_view name);
ErrorCode Remove(std::string_view name);
std::string CurrentDirectory();
// Creates the directory and every missing one above it (mode 0700 is enough
// for a user's own settings; the umask narrows it further).
ErrorCode MakeDirectories(std::string_view path);

// A file name typed on a command line: used as given when such an entry
// exists; otherwise upper-cased with `extension` (".TAG") added when its last
// part has no dot, the DOS habit the programs' texts describe.
std::string CommandLineName(std::string_view given, std::string_view extension);

struct DirectoryEntry {
  std::string name;
  bool isDirectory = false;
};
// The entries of a directory other than "." and "..", sorted by name.
std::vector<DirectoryEntry> ListDirectory(std::string_view directory, ErrorCode* error = nullptr);

enum class LineEnd { kCrLf, kLf };
// The line end a text file uses (its first one); `whenNone` when it is not
// there or has none yet. An error only when the file is there but cannot be read.
ErrorCode ReadLineEnd(std::string_view name, LineEnd* end, LineEnd whenNone = LineEnd::kCrLf);
// The same, taking `whenNone` when the file cannot be read either.
LineEnd DetectLineEnd(std::string_view name, LineEnd whenNone = LineEnd::kCrLf);

// Reads a text file as lines of at most 255 bytes. CR LF, LF and a lone CR all
// end a line; a Ctrl-Z ends the file.
class TextReader {
 public:
  TextReader() = default;
  TextReader(const TextReader&) = delete;
  TextReader& operator=(const TextReader&) = delete;
  ~TextReader();

  ErrorCode Open(std::string_view name);
  bool IsOpen() const { return fd_ >= 0; }
  // The next line without its end; the bytes past `limit` are skipped. False
  // at the end of the file or after a read error (see error()).
  bool ReadLine(std::string& line, std::size_t limit = kShortStringMax);
  // Byte offset at which the line last returned by ReadLine begins.
  std::uint64_t lineStart() const { return lineStart_; }
  ErrorCode error() const { return error_; }
  void Close();

 private:
  int NextByte();  // -1 at the end of the file or on error
  int PeekByte();

  int fd_ = -1;
  std::vector<unsigned char> buffer_;
  std::size_t bufferPos_ = 0;
  std::size_t bufferLen_ = 0;
  std::uint64_t offset_ = 0;  // offset of buffer_[bufferPos_]
  std::uint64_t lineStart_ = 0;
  bool ended_ = false;
  ErrorCode error_ = kOk;
};

// Writes a text file through a buffer. Errors are kept and reported by Close.
class TextWriter {
 public:
  TextWriter() = default;
  TextWriter(const TextWriter&) = delete;
  TextWriter& operator=(const TextWriter&) = delete;
  ~TextWriter();

  // A new (or emptied) file whose lines end with `end`.
  ErrorCode Create(std::string_view name, LineEnd end = LineEnd::kCrLf);

  bool IsOpen() const { return fd_ >= 0; }
  void Write(std::string_view bytes);
  void WriteLine(std::string_view text = {});
  // Pushes the buffer to the file; used before fsync.
  ErrorCode Flush();
  // Flush, then have the system put the file on disk.
  ErrorCode Sync();
  // The first error of any write, the flush or the close.
  ErrorCode Close();
  ErrorCode error() const { return error_; }
  LineEnd lineEnd() const { return lineEnd_; }

 private:
  friend class Replacement;
  friend ErrorCode CreateWorkFile(std::string_view, std::string_view, TextWriter&, std::string*);
  void Attach(int fd, LineEnd end);

  int fd_ = -1;
  LineEnd lineEnd_ = LineEnd::kCrLf;
  std::string buffer_;
  ErrorCode error_ = kOk;
};

// A file of bytes with seek and truncate.
class ByteFile {
 public:
  enum class Mode { kRead, kReadWrite, kCreate };
  ByteFile() = default;
  ByteFile(const ByteFile&) = delete;
  ByteFile& operator=(const ByteFile&) = delete;
  ~ByteFile();

  ErrorCode Open(std::string_view name, Mode mode);
  bool IsOpen() const { return fd_ >= 0; }
  // Reads up to `size` bytes; `*got` is 0 at the end of the file.
  ErrorCode Read(void* data, std::size_t size, std::size_t* got);
  ErrorCode Write(const void* data, std::size_t size);
  ErrorCode Seek(std::uint64_t offset);
  ErrorCode Size(std::uint64_t* size);
  ErrorCode Truncate(std::uint64_t size);
  ErrorCode Close();

 private:
  int fd_ = -1;
};

// The one way an existing user file is rewritten: the new content goes to a
// temporary file beside the target, which is flushed, synced and renamed over
// the target with the target's mode. Until Commit succeeds the target is
// untouched; a Replacement that is not committed removes its temporary file.
class Replacement {
 public:
  enum class Links {
    kFollow,   // a symbolic link's target is replaced; the link stays
    kReplace,  // the link itself is replaced by a regular file
  };

  Replacement() = default;
  Replacement(const Replacement&) = delete;
  Replacement& operator=(const Replacement&) = delete;
  ~Replacement();

  // Lines are written with the target's own line end (CR LF for a new file).
  ErrorCode Begin(std::string_view target, Links links = Links::kFollow);
  // Lines are written with `end`, whatever the target uses.
  ErrorCode Begin(std::string_view target, LineEnd end, Links links = Links::kFollow);
  TextWriter& out() { return writer_; }
  ErrorCode Commit();
  void Abandon();

 private:
  // Closes and removes the temporary file, if there is one.
  void Discard();

  TextWriter writer_;
  std::string target_;
  std::string temporary_;
};

// A work file of this run beside `besidePath`, created exclusively with a
// name no other run uses. `tag` becomes part of the name.
ErrorCode CreateWorkFile(std::string_view besidePath, std::string_view tag, TextWriter& writer,
                         std::string* name);

// Test seam: every open, write, close, fsync and rename asks the hook first.
// The plain hook fails the call with a disk error when it answers true; the
// path hook sees the call and answers the errno to fail with, 0 to let it go on.
enum class Operation { kOpen, kWrite, kClose, kFsync, kRename };
struct FileCall {
  Operation op;
  const std::string& path;  // empty for calls on a descriptor; a rename's target
  bool writing;             // an open for writing, or a call that changes the file
};
using FaultHook = std::function<bool(Operation)>;
using PathFaultHook = std::function<int(const FileCall& call)>;
void SetFaultHook(FaultHook hook);
void SetPathFaultHook(PathFaultHook hook);

}  // namespace wrf::files
