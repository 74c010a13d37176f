// A fresh directory holding the files of wrenfld runs, the runs themselves, and what they left behind.
#include "testing/wrenfld_scene.h"

#include <algorithm>
#include <filesystem>

namespace wrf::testing {

namespace {

// "Free mem: " + decimal digits + " bytes."
bool IsFreeMemoryLine(std::string_view line) {
  constexpr std::string_view kHead = "Free mem: ", kTail = " bytes.";
  // A line as long as head and tail together has no digits and is refused here, because all_of()
  // accepts an empty range. The test also keeps the length below from wrapping.
  if (line.size() <= kHead.size() + kTail.size() || !line.starts_with(kHead) || !line.ends_with(kTail)) return false;
  std::string_view digits = line.substr(kHead.size(), line.size() - kHead.size() - kTail.size());
  return std::all_of(digits.begin(), digits.end(), [](char c) { return c >= '0' && c <= '9'; });
}

}  // namespace

TextLines ConsoleLines(const ProgramResult& result) {
  TextLines lines = result.Lines();
  for (std::string& line : lines)
    if (IsFreeMemoryLine(line)) line = "Free mem: N bytes.";
  return lines;
}

TextLines WithBanner(const TextLines& lines) {
  // A blank line, the version line and another blank line come before the given ones.
  return Concat({{"", "Wrenfold version 1.58. Taglines for the replies you write.", ""}, lines});
}

TextLines Concat(std::initializer_list<TextLines> parts) {
  TextLines all;
  for (const TextLines& part : parts) all.insert(all.end(), part.begin(), part.end());
  return all;
}

std::string AppendedBlock(const TextLines& taglineLines, const std::string& end, const std::string& customLine) {
  // The block begins with a line end. Lines "a" and "b", end "\n" and custom line "c" give "\n...
  // a\n... b\nc\n".
  std::string block = end;
  for (const std::string& line : taglineLines) block += "... " + line + end;
  return block + customLine + end;
}

ProgramResult WrenfldScene::Run(std::vector<std::string> arguments) {
  TextLines environment = Environment();
  // LC_ALL outranks LANG and the other LC_ variables, so it decides the locale.
  environment.push_back("LC_ALL=" + locale_);
  // Qualified, since the member of the same name hides the free function.
  return testing::Run({"wrenfld", std::move(arguments), environment, "", dir_.path()});
}

void WrenfldScene::Put(const std::string& name, const std::string& bytes) {
  WriteFile(Path(name), bytes);
  // The latest bytes put under a name are what Changes() compares with.
  put_[name] = bytes;
}

void WrenfldScene::MakeDirectory(const std::string& name) {
  // Parent directories are not created, so they must exist already.
  std::filesystem::create_directory(Path(name));
  // No value marks a directory.
  put_[name] = std::nullopt;
}

std::string WrenfldScene::Get(const std::string& name) const { return ReadFile(Path(name)); }

TextLines WrenfldScene::Changes() const {
  std::map<std::string, std::optional<std::string>> now;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(dir_.path())) {
    std::string name = entry.path().lexically_relative(dir_.path()).string();
    if (name == kCountersFile) continue;
    now[name] = entry.is_directory() ? std::nullopt : std::optional(ReadFile(entry.path().string()));
  }
  TextLines changes;
  for (const auto& [name, bytes] : now) {
    auto before = put_.find(name);
    if (before == put_.end())
      changes.push_back("+" + name);
    else if (before->second != bytes)
      changes.push_back("~" + name);
  }
  for (const auto& [name, bytes] : put_)
    if (!now.contains(name)) changes.push_back("-" + name);
  // Sorted by name without the mark, or the removed names would all come last.
  std::sort(changes.begin(), changes.end(),
            [](const std::string& a, const std::string& b) { return a.substr(1) < b.substr(1); });
  return changes;
}

}  // namespace wrf::testing
