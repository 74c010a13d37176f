// The one way an existing user file is changed: a temporary file beside it, synced and renamed over it.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/files/errors.h"
#include "platform/files/text_file.h"

namespace wrf::files {

// The new content goes to a temporary file beside the target, which is
// flushed, synced, given the target's owner, group and mode, and renamed over
// it. The temporary file has no name (O_TMPFILE) until just before the
// rename, where the file system allows it, so that a killed run leaves nothing. Until Commit succeeds the target is
// untouched; a Replacement that is not committed removes its temporary file. A lock this process holds on the target
// moves to the new file.
//
// Refused, before anything is written: a target that is not a regular file
// (or a link to one), a target the user may not write, and a target with
// more than one hard link (renaming would split it from its other names).
// The null device takes the content and discards it; nothing is renamed.
//
// An append (BeginAppend) is the exception: when no temporary file can be
// made beside the target (a read-only directory) or the target has other hard
// links, the new text goes into the target itself after its old bytes, and
// when the append fails or is abandoned the target is cut back to what it was.
// True for a regular file that has more than one name (hard links).
bool HasOtherLinks(std::string_view target);
// Cuts `target` to its first `keep` bytes in place and syncs it: only for
// bytes that are safe elsewhere already, where no replacement may be made.
ErrorCode CutInPlace(std::string_view target, std::uint64_t keep);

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
  // The target's first `keep` bytes, exactly as they stand, then what is written.
  ErrorCode BeginKeeping(std::string_view target, std::uint64_t keep);
  // The same for a change that only adds text; lines end with `end`. It may
  // go into the target itself (see above).
  ErrorCode BeginAppend(std::string_view target, std::uint64_t keep, LineEnd end);
  TextWriter& out() { return writer_; }
  ErrorCode Commit();
  // Commit for a target that must not be there: the new file gets its name
  // only while no entry has it, so nothing is replaced; kFileExists when one
  // has it (it was there, or appeared while the file was written).
  ErrorCode CommitNew();
  void Abandon();

 private:
  enum class Kind { kNone, kTemporary, kInPlace, kDiscard };
  ErrorCode CheckTarget(std::string_view target, Links links, bool* hardLinked);
  // A new temporary file beside the target, to write into; false, with errno
  // as the system left it, when none can be made.
  bool OpenTemporary(LineEnd end);
  // The error errno names, said in the trace.
  ErrorCode FailedToBegin();
  ErrorCode CopyHead(std::uint64_t keep);
  ErrorCode BeginInPlace(std::uint64_t keep, LineEnd end);
  ErrorCode CommitInPlace();
  ErrorCode CommitTemporary(bool replace);
  void CutBack();
  // Abandon without the trace's line (Commit has said why).
  void Drop();

  Kind kind_ = Kind::kNone;
  TextWriter writer_;
  std::string target_;
  std::string temporary_;  // its name, or the one it will get while `unnamed_`
  bool unnamed_ = false;
  // In place: the target's old length and its bytes from the append point on.
  std::uint64_t oldSize_ = 0;
  std::uint64_t appendAt_ = 0;
  std::string overwritten_;
};

}  // namespace wrf::files
