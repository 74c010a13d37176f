// A copy of one file in a private directory of its own, removed with everything in it when the copy goes.
#include "platform/scratch_copy.h"

#include <signal.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <climits>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <utility>
#include <vector>

#include "platform/environment.h"
#include "platform/files.h"

namespace wrf::files {

namespace {

constexpr std::string_view kPrefix = "wrenfold-";

// "wrenfold-PID-XXXXXX" of a process that has ended.
bool OfDeadRun(std::string_view name) {
  if (!name.starts_with(kPrefix)) return false;
  name.remove_prefix(kPrefix.size());
  long long pid = 0;
  auto [end, ec] = std::from_chars(name.data(), name.data() + name.size(), pid);
  if (ec != std::errc() || end == name.data() + name.size() || *end != '-' || pid <= 0 || pid > INT_MAX) return false;
  return ::kill(static_cast<pid_t>(pid), 0) != 0 && errno == ESRCH;
}

// The scratch directories that killed dry runs left in `base`: only this
// user's own directories are removed, never what a link points at.
void RemoveDeadRunsScratch(const std::string& base) {
  std::error_code error;
  for (const auto& entry : std::filesystem::directory_iterator(base, error)) {
    struct stat st;
    const std::string path = entry.path().string();
    if (!OfDeadRun(entry.path().filename().string()) || ::lstat(path.c_str(), &st) != 0 || !S_ISDIR(st.st_mode) ||
        st.st_uid != ::geteuid())
      continue;
    std::error_code ignored;
    std::filesystem::remove_all(path, ignored);
  }
}

}  // namespace

std::optional<ScratchCopy> ScratchCopy::Of(std::string_view file) {
  std::string base = EnvironmentVariable("TMPDIR");
  if (base.empty()) base = "/tmp";
  RemoveDeadRunsScratch(base);
  std::string pattern = base + "/" + std::string(kPrefix) + std::to_string(::getpid()) + "-XXXXXX";
  std::vector<char> name(pattern.begin(), pattern.end());
  name.push_back('\0');
  if (::mkdtemp(name.data()) == nullptr) return std::nullopt;
  const std::string directory = name.data();
  const std::string source = ResolvePath(file);
  ScratchCopy copy(directory, directory + "/" + std::filesystem::path(source).filename().string());
  std::error_code error;
  if (std::filesystem::exists(source, error) &&
      !std::filesystem::copy_file(source, copy.path_, std::filesystem::copy_options::none, error))
    return std::nullopt;
  return copy;
}

ScratchCopy::ScratchCopy(ScratchCopy&& other) noexcept
    : directory_(std::exchange(other.directory_, {})), path_(std::exchange(other.path_, {})) {}

ScratchCopy::~ScratchCopy() {
  if (directory_.empty()) return;
  std::error_code ignored;
  std::filesystem::remove_all(directory_, ignored);
}

std::string ScratchCopy::Bytes() const {
  std::ifstream in(path_, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

}  // namespace wrf::files
