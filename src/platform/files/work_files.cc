// Work files of a run: files beside a user's file, created exclusively under names no other run uses.
#include "platform/files/work_files.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <random>

#include "platform/files/dos_names.h"
#include "platform/files/system_calls.h"

namespace wrf::files {

int CreateUniqueBeside(const std::string& path, std::string_view tag, std::string* name) {
  static std::mt19937_64 generator{std::random_device{}() ^ static_cast<unsigned>(::getpid())};
  std::string directory = DirectoryOf(path);
  std::string base = BaseNameOf(path);
  for (int attempt = 0; attempt < 100; ++attempt) {
    char suffix[17];
    std::snprintf(suffix, sizeof suffix, "%016llx", static_cast<unsigned long long>(generator()));
    std::string candidate = directory + "/." + base + "." + std::string(tag) + "-" + suffix;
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
  writer.Close();
  writer.Attach(fd, DetectLineEnd(besidePath));
  return kOk;
}

}  // namespace wrf::files
