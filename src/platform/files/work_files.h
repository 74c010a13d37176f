// Work files of a run: files beside a user's file, named for it and for the process that owns them.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/files/errors.h"
#include "platform/files/text_file.h"

namespace wrf::files {

// A work file is named ".STEM.TAG-PID-RANDOM" beside the file it serves:
// STEM is that file's name, or a hash of it when the whole would not fit in
// a directory entry; PID is the owning process, so that a later run can tell
// the work files of a killed run from those of a run still going.
//
// A run takes up a work file that a dead run left only when it is its user's
// own: a regular file, not reached through a link, owned by this user, with
// one link and mode 0600; and removes only this user's regular files.
// Anything else with such a name, planted by another user in a shared
// directory, is left alone.

// Creates a work file beside `path` (a path on this system), opened for
// writing and reading, exclusively and under a name no other run uses; -1 with errno set
// on failure.
int CreateUniqueBeside(const std::string& path, std::string_view tag, std::string* name);

// A work file beside `path` that has no name yet (O_TMPFILE), so that a run
// killed before NameUnnamed leaves nothing behind; `*name` is the name it will
// get. Where the file system has no unnamed files, a named one, after the
// named work files of dead runs in that directory are removed (once a run for
// each directory); then `*unnamed` is false. -1 with errno set on failure.
int CreateUnnamedBeside(const std::string& path, std::string* name, bool* unnamed);
// Removes the named ones that dead runs left in the directory of `path`.
void RemoveDeadRunTemporaries(const std::string& path);
// Gives the unnamed work file `fd` beside `path` its name: ".STEM.new" (see
// FixedWorkFileName), or a fresh unique one when that is taken.
bool NameUnnamed(int fd, const std::string& path, std::string* name);
// Removes the ".STEM.new" beside `path` that a run killed between naming its
// temporary file and the rename left; only for a file whose lock this run
// holds, so that no other run can be using it. True when one was removed.
bool RemoveLeftTemporary(const std::string& path);

// ".STEM.TAG" beside `path`: the name of the one work file of its kind. Only
// one run at a time works on a file (it holds the file's lock), so a later run
// finds that file with one look instead of reading the directory; where the
// name is taken, a unique name is used instead.
std::string FixedWorkFileName(const std::string& path, std::string_view tag);

// A work file of this run beside `besidePath` (a DOS name), its lines ending
// as that file's do. `tag` becomes part of the name.
ErrorCode CreateWorkFile(std::string_view besidePath, std::string_view tag, TextWriter& writer, std::string* name);

struct StaleWorkFile {
  std::string path;  // beside the file it served
  std::string tag;   // as it was created
};
// The work files beside `path` (a path on this system) whose tag begins with
// `tagPrefix` and whose process has ended; own or not.
std::vector<StaleWorkFile> FindStaleWorkFiles(const std::string& path, std::string_view tagPrefix);

// What a later run needs to tell which file a kept work file belongs to.
struct FileNode {
  std::uint64_t device = 0;
  std::uint64_t inode = 0;
};
// The identity of the file at `path` (a path on this system, links followed).
std::optional<FileNode> NodeOf(const std::string& path);

// A tied work file keeps a user's text across a kill (the tearline block),
// under FixedWorkFileName when it is free, and
// opens with a line naming the file it came from by device and inode. While
// the run that made it has it tied, each Replacement of that file writes the
// line anew, naming the old and the new inode, and syncs it before the new
// file takes the name: at every moment the line names the file that stands
// at the name. `writer` gets the line; the text follows it.
ErrorCode CreateTiedWorkFile(std::string_view besidePath, std::string_view tag, TextWriter& writer, std::string* name);
// For Replacement::Commit: the file `oldFile` is about to be replaced by the
// one open as `newFd`; false when a tied work file could not say so.
bool RetieWorkFiles(const FileNode& oldFile, int newFd);
// The work file `name` is no longer kept (removed, or put back).
void UntieWorkFile(const std::string& name);

enum class KeptWorkFile {
  kOurs,       // this user's, and it belongs to the file asked about
  kOtherFile,  // this user's, for another file (that one was replaced meanwhile)
  kTorn,       // this user's, but its first line was never written whole: a run
               // killed while it began the file, which held nothing yet
  kNotOurs,    // anything else: left alone
};
// Reads the text a tied work file keeps (what follows its first line) when
// it is this user's own; `*text` is set only for kOurs.
KeptWorkFile ReadTiedWorkFile(const std::string& path, const FileNode& owner, std::string* text);

// Names on standard error an entry that looks like a work file of this run's
// file and is passed over because it is not this user's.
void SayLeftAlone(const std::string& path);

}  // namespace wrf::files
