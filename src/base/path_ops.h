// DOS path pieces (directory, name, extension), path expansion and the two-sided wildcard matcher.
#pragma once

#include <string>
#include <string_view>

namespace wrf {

// Widths of the three parts a path splits into.
inline constexpr std::size_t kPathDirectoryMax = 67;
inline constexpr std::size_t kPathNameMax = 8;
inline constexpr std::size_t kPathExtensionPartMax = 4;  // dot included

// "\", "/" and ":" all end a directory part.
bool IsPathSeparator(unsigned char c);

// Everything up to and including the last separator (at most 67 bytes).
std::string PathDirectory(std::string_view path);
// The text after the directory up to its first dot (at most 8 bytes).
std::string PathName(std::string_view path);
// Name and extension part, the dot included.
std::string PathNameExt(std::string_view path);
// The extension without its dot (at most 3 bytes).
std::string PathExtension(std::string_view path);

// The path made absolute against `currentDirectory`, "." and ".." steps
// resolved, "/" as separator and every letter a-z in upper case. A leading
// drive ("C:") names the one file system there is: "C:\X" is "/X", "C:X" is
// X in the current directory.
std::string ExpandPath(std::string_view path, std::string_view currentDirectory);

// "*" and "?" are wildcards in both texts; letters compare case-blind.
bool WildcardMatch(std::string_view a, std::string_view b);

// Names and extensions match as wildcards; directories, expanded against
// `currentDirectory`, must be equal.
bool FileSpecMatch(std::string_view pattern, std::string_view target, std::string_view currentDirectory);

}  // namespace wrf
