// The taglines loader as it was before the whole-file split, kept as the reference the fast loader must match.
#pragma once

#include <algorithm>
#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

#include "base/short_string.h"
#include "platform/files.h"

namespace wrf::testing {

// A loaded list written out as plain strings, so two loaders can be compared.
struct LoadedLines {
  std::vector<std::string> entries;   // "N:text", "A:text", "C:text", "M:text"
  std::vector<std::string> comments;  // "position:text"
  bool duplicatesFound = false;
  int loadError = 0;
  bool operator==(const LoadedLines&) const = default;
};

inline char KindLetter(int kind) { return "NACM?"[std::clamp(kind, 0, 4)]; }

// One line at a time through files::TextReader, a string per entry and a
// hash set of the texts; no memory limit.
inline LoadedLines LoadLineByLine(std::string_view fileName) {
  struct KnownTag {
    std::string_view tag;
    int kind;
  };
  constexpr std::array<KnownTag, 3> kKnownTags = {{{"[COMMENT]", 2}, {"[ALTLIST]", 1}, {"[MERGE]", 3}}};
  LoadedLines out;
  files::TextReader reader;
  if (files::ErrorCode error = reader.Open(fileName); error != files::kOk) {
    out.loadError = error;
    return out;
  }
  std::unordered_set<std::string> normalTexts;
  std::size_t kept = 0;
  std::string line;
  while (reader.ReadLine(line)) {
    if (line.empty() || line.front() == ';') {
      out.comments.push_back(std::to_string(++kept) + ":" + line);
      continue;
    }
    int kind = 0;
    std::string text = line;
    bool plain = false;
    if (line.front() == '[') {
      std::size_t close = line.find(']');
      if (close == std::string::npos) continue;
      std::string tag = line.substr(0, std::min<std::size_t>(close + 1, 20));
      for (const KnownTag& known : kKnownTags)
        if (UpperCase(tag) == known.tag) kind = known.kind;
      text = line.substr(tag.size());
    } else if (StartsWithUpper(line, "<COOKIE>")) {
      text = line.substr(8);
    } else {
      plain = true;
    }
    if (plain && normalTexts.contains(text)) {
      out.duplicatesFound = true;
      continue;
    }
    if (kind == 0) normalTexts.insert(text);
    ++kept;
    out.entries.push_back(std::string(1, KindLetter(kind)) + ":" + text);
  }
  return out;
}

}  // namespace wrf::testing
