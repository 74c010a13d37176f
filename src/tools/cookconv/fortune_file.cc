// Fortune files: cookies ended by lines that are a lone "%", as the fortune program keeps them.
#include "tools/cookconv/fortune_file.h"

#include <sys/stat.h>

#include <algorithm>
#include <filesystem>
#include <set>
#include <utility>

#include "platform/crash.h"
#include "platform/files.h"

namespace wrf {
namespace {

// Fortune lines are read whole: the layout splits what a taglines line cannot hold.
constexpr std::size_t kWholeLine = std::size_t{1} << 20;
constexpr std::string_view kSeparator = "%";

}  // namespace

bool IsFortuneFile(std::string_view name) {
  files::TextReader in;
  // A file that is there but cannot be read must not be taken for the other kind.
  if (files::ErrorCode error = in.Open(name); error != files::kOk) {
    if (error == files::kFileNotFound || error == files::kPathNotFound) return false;
    RaiseRuntimeError(error);
  }
  std::string line;
  while (in.ReadLine(line, kWholeLine)) {
    CheckEndSignal();
    if (line == kSeparator) return true;
  }
  if (in.error() != files::kOk) RaiseRuntimeError(in.error());
  return false;
}

std::vector<std::string> FortuneFilesOf(std::string_view name) {
  namespace fs = std::filesystem;
  const std::string path = files::ResolvePath(name);
  std::error_code error;
  // A name that is no directory comes back as typed, without a check for "%" lines or existence; a
  // missing file is noticed when ConvertFortunes opens it.
  if (!fs::is_directory(path, error)) return {std::string(name)};
  std::vector<std::string> entries;
  for (const auto& entry : fs::directory_iterator(path, error)) entries.push_back(entry.path().string());
  // Directory iteration has no fixed order. Sorting also decides which of two names for one file
  // is kept: "art" comes before its link "art.u8".
  std::sort(entries.begin(), entries.end());
  std::vector<std::string> found;
  std::set<std::pair<dev_t, ino_t>> taken;
  for (const std::string& entry : entries) {
    struct stat info {};
    // stat follows links, so a link shows its target's device and inode and is recognised as a
    // repeat. Subdirectories and dangling links are skipped.
    if (::stat(entry.c_str(), &info) != 0 || !S_ISREG(info.st_mode)) continue;
    if (!taken.insert({info.st_dev, info.st_ino}).second || !IsFortuneFile(entry)) continue;
    found.push_back(entry);
  }
  return found;
}

std::uint64_t ConvertFortunes(std::string_view name, CookieLayout& layout) {
  files::TextReader in;
  if (files::ErrorCode error = in.Open(name); error != files::kOk) RaiseRuntimeError(error);
  std::uint64_t linesRead = 0;
  std::size_t emptyLines = 0;  // inside the cookie, kept once a line follows them
  bool inCookie = false;
  std::string line;
  while (in.ReadLine(line, kWholeLine)) {
    CheckEndSignal();  // a signal ends a long conversion at once; the output stays as it was
    ++linesRead;
    if (line == kSeparator) {
      layout.EndCookie();
      inCookie = false;
      emptyLines = 0;
    } else if (line.empty()) {
      if (inCookie) ++emptyLines;
    } else {
      for (; emptyLines > 0; --emptyLines) layout.AddLine({});
      layout.AddLine(line);
      inCookie = true;
    }
  }
  if (in.error() != files::kOk) RaiseRuntimeError(in.error());
  layout.EndCookie();
  return linesRead;
}

}  // namespace wrf
