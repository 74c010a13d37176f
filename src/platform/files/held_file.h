// A user's file looked up and opened once for a whole run, so that every later step reaches it through that one open.
//
// A run works on a few files of the user's (the reply, the configuration, the taglines file) in many
// steps, and each step names the file again. While a HeldFile lives, the files platform takes its DOS
// name, and the path that name resolved to, as that file: ResolvePath answers without a look-up, the
// readers (TextReader, ByteFile for reading, ReadWholeFile) read through a duplicate of its descriptor
// with pread, the checks (Exists, NodeOf, HoldsLockOn ...) answer from fstat of it, a FileLock locks it,
// and a Replacement of it hands on its new file, still open, when it commits (the new file is the one
// that stands at the name then). A name that is not there when it is held is held from the
// replacement that makes it; until then it is taken to be missing, without a
// look. (A file made at the name some other way ends the holding.)
#pragma once

#include <sys/stat.h>

#include <optional>
#include <string>
#include <string_view>

#include "platform/files/errors.h"

namespace wrf::files {

class HeldFile {
 public:
  HeldFile() = default;
  HeldFile(const HeldFile&) = delete;
  HeldFile& operator=(const HeldFile&) = delete;
  ~HeldFile();

  // Resolves `name` and opens the regular file there for reading. Anything
  // but a regular file, and the null device, is not held: those go on being
  // named, and their steps say what is wrong as before. Nor is a symbolic
  // link: its replacement replaces the file it leads to, under another name.
  // kOk also when nothing is at the name yet.
  ErrorCode Hold(std::string_view name);
  void Release();

  bool open() const { return fd_ >= 0; }
  int fd() const { return fd_; }
  const std::string& name() const { return name_; }
  const std::string& path() const { return path_; }
  // fstat of the file held now; false (ENOENT) when none is open.
  bool Status(struct stat* st) const;
  // Whether this process may write the file (asked once for each file held).
  bool MayWrite();

  // Opens the file at the name anew: the one held was replaced by another run.
  ErrorCode Reopen();
  // Looks at the name again, and holds the file there when it is no longer the
  // one held: another program (an editor started from the shell) may have
  // replaced it while the user had the screen.
  ErrorCode Recheck();
  // For Replacement::Commit: the file open as `fd` (readable) now stands at the name.
  void TakeOver(int fd);

 private:
  std::string name_;
  std::string path_;
  int fd_ = -1;
  std::optional<bool> mayWrite_;
};

// The held file of this DOS name or of this resolved path; null when none is held.
HeldFile* FindHeld(std::string_view nameOrPath);
// The same, only when the file is open now.
HeldFile* FindHeldOpen(std::string_view nameOrPath);
// True for a held name that nothing was at when it was held, and that no
// replacement has made since: it is not looked for again.
bool HeldButAbsent(std::string_view nameOrPath);
// A descriptor of its own (close-on-exec) for the held file open now; -1 when there is none.
int DuplicateHeld(std::string_view nameOrPath);

}  // namespace wrf::files
