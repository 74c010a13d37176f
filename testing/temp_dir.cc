// A fresh temporary directory for one test, with helpers to put and read whole files.
#include "testing/temp_dir.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <vector>

namespace wrf::testing {

// Gives a test its own directory and simple helpers for whole files. The constructor creates the
// directory and makes it the current one for the process, and the destructor goes back and removes
// the tree, so relative paths land inside it and nested objects must end in reverse order. The
// helpers do not depend on the class; those that write throw on failure, while ReadFile returns a
// marker text.
TempDir::TempDir() {
  const char* base = std::getenv("TMPDIR");
  std::string pattern = std::string(base && *base ? base : "/tmp") + "/wrf-test-XXXXXX";
  std::vector<char> buffer(pattern.begin(), pattern.end());
  // mkdtemp writes the final name over the X's, so it needs a writable buffer with a closing zero.
  buffer.push_back('\0');
  if (::mkdtemp(buffer.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
  path_ = buffer.data();
  previous_ = std::filesystem::current_path().string();
  std::filesystem::current_path(path_);
}

TempDir::~TempDir() {
  std::error_code ignored;
  // Leaves the directory before it is removed. The error goes to `ignored` because an exception
  // leaving a destructor would end the program.
  std::filesystem::current_path(previous_, ignored);
  // Give back write permission that a test took away, so the tree can go.
  for (auto& entry : std::filesystem::recursive_directory_iterator(path_, ignored))
    std::filesystem::permissions(entry.path(), std::filesystem::perms::owner_all, std::filesystem::perm_options::add,
                                 ignored);
  // The iterator yields what lies below path_, not path_ itself, and removing entries needs write
  // permission on the directory that holds them.
  std::filesystem::permissions(path_, std::filesystem::perms::owner_all, std::filesystem::perm_options::add, ignored);
  std::filesystem::remove_all(path_, ignored);
}

void WriteFile(const std::string& path, std::string_view bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  // Also reached when the file could not be opened, as the stream is in a failed state then too.
  if (!out) throw std::runtime_error("cannot write " + path);
}

std::string Lines(const std::vector<std::string_view>& lines, std::string_view end) {
  std::string bytes;
  // The last line gets its ending as well, and an empty list gives an empty string.
  for (std::string_view line : lines) (bytes += line) += end;
  return bytes;
}

std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  // A comparison with this text fails with the path in its message, and an empty file stays
  // distinct from a missing one.
  if (!in) return "<missing " + path + ">";
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

void WriteScript(const std::string& path, std::string_view body) {
  WriteFile(path, "#!/bin/sh\n" + std::string(body) + "\n");
  if (::chmod(path.c_str(), 0755) != 0) throw std::runtime_error("cannot make " + path + " executable");
}

std::size_t Occurrences(std::string_view text, std::string_view piece) {
  std::size_t count = 0;
  // Moves on by one byte, so overlapping matches count: "aa" occurs twice in "aaa".
  for (std::size_t at = text.find(piece); at != std::string_view::npos; at = text.find(piece, at + 1)) ++count;
  return count;
}

bool FileExists(const std::string& path) {
  std::error_code ignored;
  // Looks at the link itself, so a symbolic link whose target is gone still counts as existing.
  return std::filesystem::exists(std::filesystem::symlink_status(path, ignored));
}

std::vector<std::string> HiddenNames(const std::string& directory) {
  std::vector<std::string> hidden;
  // The iterator leaves out "." and "..", so they are not reported. The names come in no
  // particular order.
  for (const auto& entry : std::filesystem::directory_iterator(directory))
    if (entry.path().filename().string().starts_with('.')) hidden.push_back(entry.path().filename().string());
  return hidden;
}

std::string ListNames(const std::string& directory) {
  std::vector<std::string> names;
  for (auto& entry : std::filesystem::directory_iterator(directory)) names.push_back(entry.path().filename().string());
  // Directory order is unspecified; sorting lets a test compare against a fixed string.
  std::sort(names.begin(), names.end());
  std::string joined;
  for (auto& name : names) joined += (joined.empty() ? "" : " ") + name;
  return joined;
}

}  // namespace wrf::testing
