// The terminal descriptions worth trying for a terminal type that this system may not describe.
#include "text/terminal_types.h"

#include <gtest/gtest.h>

namespace wrf {
namespace {

TEST(TerminalTypeCandidates, TheTypeThenItsFamilyThenXtermForTheModernOnes) {
  struct Case {
    const char* type;
    std::vector<std::string> candidates;
  };
  const Case cases[] = {
      {"xterm-kitty", {"xterm-kitty", "xterm", "xterm-256color"}},
      {"alacritty", {"alacritty", "xterm-256color"}},
      {"foot-extra", {"foot-extra", "foot", "xterm-256color"}},
      {"wezterm", {"wezterm", "xterm-256color"}},
      {"xterm-256color", {"xterm-256color", "xterm"}},
      {"tmux-256color", {"tmux-256color", "tmux"}},
      {"nosuchterm", {"nosuchterm"}},
      {"kittyish", {"kittyish"}},  // a word of its own, not a part of one
      {"-kitty", {"-kitty", "xterm-256color"}},
      {"", {}},
  };
  for (const Case& c : cases) EXPECT_EQ(TerminalTypeCandidates(c.type), c.candidates) << c.type;
}

}  // namespace
}  // namespace wrf
