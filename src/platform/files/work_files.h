// Work files of a run: files beside a user's file, named for it and for the process that owns them.
#pragma once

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

// Creates a work file beside `path` (a path on this system), opened for
// writing, exclusively and under a name no other run uses; -1 with errno set
// on failure.
int CreateUniqueBeside(const std::string& path, std::string_view tag, std::string* name);

// A work file of this run beside `besidePath` (a DOS name), its lines ending
// as that file's do. `tag` becomes part of the name.
ErrorCode CreateWorkFile(std::string_view besidePath, std::string_view tag, TextWriter& writer,
                         std::string* name);

struct StaleWorkFile {
  std::string path;  // beside the file it served
  std::string tag;   // as it was created
};
// The work files beside `path` (a path on this system) whose tag begins with
// `tagPrefix` and whose process has ended.
std::vector<StaleWorkFile> FindStaleWorkFiles(const std::string& path, std::string_view tagPrefix);
// Removes them; what they held is lost.
void RemoveStaleWorkFiles(const std::string& path, std::string_view tagPrefix);

}  // namespace wrf::files
