// DOS path pieces (directory, name, extension), path expansion and the two-sided wildcard matcher.
#include "base/path_ops.h"

#include <vector>

#include "base/short_string.h"

namespace wrf {
namespace {

// Length of the directory part before it is cut: up to the last separator.
std::size_t DirectoryLength(std::string_view path) {
  // Counting down with i one past the byte looked at makes i the length with the separator
  // included, and keeps the unsigned index from wrapping below 0. For "A:FILE" the colon is found
  // at i = 2.
  for (std::size_t i = path.size(); i > 0; --i) {
    if (IsPathSeparator(static_cast<unsigned char>(path[i - 1]))) return i;
  }
  return 0;
}

// The parts are views into the caller's path and are valid only as long as it is; the public
// functions copy them into strings.
struct PathParts {
  std::string_view directory;
  std::string_view name;
  std::string_view extension;  // dot included
};

PathParts SplitPath(std::string_view path) {
  std::size_t dirLength = DirectoryLength(path);
  std::string_view rest = path.substr(dirLength);
  // The first dot ends the name, so "A.B.X" splits into "A" and ".B.X".
  std::size_t dot = rest.find('.');
  std::string_view name = dot == std::string_view::npos ? rest : rest.substr(0, dot);
  std::string_view extension = dot == std::string_view::npos ? std::string_view() : rest.substr(dot);
  // Each part is cut only after the split. Cutting the directory earlier would push its surplus
  // bytes into the name.
  return {path.substr(0, dirLength).substr(0, kPathDirectoryMax), name.substr(0, kPathNameMax),
          extension.substr(0, kPathExtensionPartMax)};
}

bool IsDriveLetter(unsigned char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }

// The steps of `path`, split at every separator; empty steps are dropped.
void AppendSteps(std::string_view path, std::vector<std::string>& steps) {
  std::size_t start = 0;
  // Runs one past the last byte, so that a final step without a closing separator is added too.
  for (std::size_t i = 0; i <= path.size(); ++i) {
    if (i < path.size() && !IsPathSeparator(static_cast<unsigned char>(path[i]))) continue;
    std::string_view step = path.substr(start, i - start);
    start = i + 1;
    if (step.empty() || step == ".") continue;
    if (step == "..") {
      // At the root there is nothing to remove and the step is dropped: "/../../x" becomes "/X".
      if (!steps.empty()) steps.pop_back();
      continue;
    }
    steps.emplace_back(step);
  }
}

// Skips a run of stars from `pos`; true when nothing else is left.
bool OnlyStarsFrom(std::string_view text, std::size_t pos) {
  return text.find_first_not_of('*', pos) == std::string_view::npos;
}

bool SameLetter(unsigned char a, unsigned char b) { return UpperChar(a) == UpperChar(b); }

// A star at text[pos] on the `star` side: it takes the rest of `other` when it
// ends its text, otherwise the first split of `other` that lets the rests match.
bool StarMatches(std::string_view star, std::size_t pos, std::string_view other, std::size_t from, bool starIsA) {
  std::string_view afterStar = star.substr(pos + 1);
  if (afterStar.empty()) return true;
  // The star first takes nothing, then one byte more each round. For "A*B" against "AXXB" the rest
  // "B" is tried on "XXB", "XB" and "B", and the last one matches. Every nested call has a shorter
  // star side, so the recursion ends.
  for (std::size_t k = from; k < other.size(); ++k) {
    std::string_view tail = other.substr(k);
    if (starIsA ? WildcardMatch(afterStar, tail) : WildcardMatch(tail, afterStar)) return true;
  }
  return false;
}

}  // namespace

bool IsPathSeparator(unsigned char c) { return c == '\\' || c == '/' || c == ':'; }

std::string PathDirectory(std::string_view path) { return std::string(SplitPath(path).directory); }

std::string PathName(std::string_view path) { return std::string(SplitPath(path).name); }

std::string PathNameExt(std::string_view path) {
  PathParts parts = SplitPath(path);
  return std::string(parts.name) + std::string(parts.extension);
}

std::string PathExtension(std::string_view path) {
  std::string_view extension = SplitPath(path).extension;
  // An empty view can't be cut from position 1, as substr would throw; "NAME." has just the dot
  // and gives an empty extension.
  return std::string(extension.substr(extension.empty() ? 0 : 1));
}

std::string ExpandPath(std::string_view path, std::string_view currentDirectory) {
  bool absolute = false;
  if (path.size() >= 2 && IsDriveLetter(static_cast<unsigned char>(path[0])) && path[1] == ':') {
    // The drive goes before the test for a leading separator, so "C:X" counts as relative and
    // "C:\X" as absolute.
    path.remove_prefix(2);
  }
  if (!path.empty() && (path[0] == '\\' || path[0] == '/')) absolute = true;
  // Remembered here because AppendSteps drops the empty step after a closing separator, and "sub/"
  // has to keep its slash.
  bool closingSeparator = !path.empty() && IsPathSeparator(static_cast<unsigned char>(path.back()));

  std::vector<std::string> steps;
  // Both paths share one list, so a ".." in the given path can remove steps of the current
  // directory.
  if (!absolute) AppendSteps(currentDirectory, steps);
  AppendSteps(path, steps);

  std::string expanded;
  for (const std::string& step : steps) expanded += "/" + step;
  if (expanded.empty() || closingSeparator) expanded += "/";
  return CutTo(UpperCase(expanded));
}

bool WildcardMatch(std::string_view a, std::string_view b) {
  std::size_t i = 0;
  std::size_t j = 0;
  while (i < a.size() && j < b.size()) {
    unsigned char ca = static_cast<unsigned char>(a[i]);
    unsigned char cb = static_cast<unsigned char>(b[j]);
    // Tested before the star, so a "?" facing a "*" uses up one byte on both sides. "*" against
    // "?X" therefore leaves "X" over and fails.
    if (ca == '?' || cb == '?') {
      ++i;
      ++j;
    } else if (ca == '*') {
      return StarMatches(a, i, b, j, true);
    } else if (cb == '*') {
      return StarMatches(b, j, a, i, false);
    } else if (SameLetter(ca, cb)) {
      ++i;
      ++j;
    } else {
      return false;
    }
  }
  // Once one text is used up, the other may have only stars left: "REPL" fails against "REPL?",
  // since "?" needs a byte.
  if (i >= a.size() && !OnlyStarsFrom(b, j)) return false;
  if (j >= b.size() && !OnlyStarsFrom(a, i)) return false;
  return true;
}

bool FileSpecMatch(std::string_view pattern, std::string_view target, std::string_view currentDirectory) {
  std::string expandedSpec = ExpandPath(pattern, currentDirectory);
  std::string expandedTarget = ExpandPath(target, currentDirectory);
  // Only the first 8 bytes of a name count, so "LONGNAME1" matches "LONGNAME2". A pattern without
  // an extension matches only a target whose extension is empty or made of stars. ExpandPath has
  // put both sides in upper case with "/" separators, which lets the directories compare by plain
  // equality.
  return WildcardMatch(PathName(expandedSpec), PathName(expandedTarget)) &&
         WildcardMatch(PathExtension(expandedSpec), PathExtension(expandedTarget)) &&
         PathDirectory(expandedSpec) == PathDirectory(expandedTarget);
}

}  // namespace wrf
