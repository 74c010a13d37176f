// The terminal descriptions worth trying for a terminal type that this system may not describe.
#include "text/terminal_types.h"

#include <algorithm>
#include <array>

namespace wrf {
namespace {

// Terminals that speak xterm's sequences, whose own descriptions many systems lack.
constexpr std::array<std::string_view, 12> kXtermLike = {
    "alacritty", "contour", "foot", "ghostty", "iterm2", "kitty", "konsole", "mintty", "rio", "tilix", "vte", "wezterm",
};
constexpr std::string_view kXtermFallback = "xterm-256color";

bool NamesXtermLike(std::string_view type) {
  for (std::size_t start = 0; start <= type.size();) {
    std::size_t end = std::min(type.find('-', start), type.size());
    std::string_view word = type.substr(start, end - start);
    if (std::find(kXtermLike.begin(), kXtermLike.end(), word) != kXtermLike.end()) return true;
    start = end + 1;
  }
  return false;
}

void AddOnce(std::vector<std::string>& names, std::string_view name) {
  if (!name.empty() && std::find(names.begin(), names.end(), name) == names.end()) names.emplace_back(name);
}

}  // namespace

std::vector<std::string> TerminalTypeCandidates(std::string_view type) {
  std::vector<std::string> names;
  AddOnce(names, type);
  if (std::size_t dash = type.find('-'); dash != std::string_view::npos) AddOnce(names, type.substr(0, dash));
  if (NamesXtermLike(type)) AddOnce(names, kXtermFallback);
  return names;
}

}  // namespace wrf
