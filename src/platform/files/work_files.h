// Work files of a run: files beside a user's file, created exclusively under names no other run uses.
#pragma once

#include <string>
#include <string_view>

#include "platform/files/errors.h"
#include "platform/files/text_file.h"

namespace wrf::files {

// Creates a file beside `path` (a path on this system) under a name no other
// run uses, opened for writing; -1 with errno set on failure.
int CreateUniqueBeside(const std::string& path, std::string_view tag, std::string* name);

// A work file of this run beside `besidePath`, created exclusively with a
// name no other run uses. `tag` becomes part of the name.
ErrorCode CreateWorkFile(std::string_view besidePath, std::string_view tag, TextWriter& writer,
                         std::string* name);

}  // namespace wrf::files
