// The terminal descriptions worth trying for a terminal type that this system may not describe.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace wrf {

// `type` itself first; then, when it names a variant ("xterm-kitty"), the
// family before its first "-" ("xterm"); then xterm-256color for the modern
// terminals that send xterm's sequences (kitty, alacritty, foot, wezterm and
// the like, named anywhere among the type's "-"-separated words). Each name
// once, in that order.
std::vector<std::string> TerminalTypeCandidates(std::string_view type);

}  // namespace wrf
