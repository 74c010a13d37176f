// A fresh temporary directory for one test, with helpers to put and read whole files.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace wrf::testing {

// Creates a directory under $TMPDIR, makes it the current directory while the
// object lives, and removes it with all it holds afterwards.
class TempDir {
 public:
  TempDir();
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;
  ~TempDir();

  const std::string& path() const { return path_; }
  // `name` relative to the directory.
  std::string operator/(std::string_view name) const { return path_ + "/" + std::string(name); }

 private:
  std::string path_;
  std::string previous_;
};

void WriteFile(const std::string& path, std::string_view bytes);
// The bytes of a text file holding `lines`, each followed by `end`.
std::string Lines(const std::vector<std::string_view>& lines, std::string_view end = "\r\n");
std::string ReadFile(const std::string& path);
// An executable shell script at `path`: "#!/bin/sh", then `body` and a line end.
void WriteScript(const std::string& path, std::string_view body);
// How often `piece` stands in `text`, overlapping ones counted.
std::size_t Occurrences(std::string_view text, std::string_view piece);
bool FileExists(const std::string& path);
// Names in a directory other than "." and "..", sorted.
std::string ListNames(const std::string& directory);
// The names that begin with a dot: the work files a run left behind.
std::vector<std::string> HiddenNames(const std::string& directory);

}  // namespace wrf::testing
