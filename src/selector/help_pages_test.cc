// The three fixed pages of the selector's help window.
#include "selector/help_pages.h"

#include <gtest/gtest.h>

#include <regex>
#include <string>
#include <vector>

#include "selector/selector.h"
#include "text/key_names.h"

namespace wrf {
namespace {

// How the pages write the keys whose names are not KeyName's.
struct PageSpelling {
  const char* onPage;
  const char* name;
};
constexpr PageSpelling kPageSpellings[] = {
    {"[ENTER]", "Enter"}, {"[ESC]", "Esc"}, {"[DEL]", "Del"}, {"\x18", "Up"}, {"\x19", "Down"},
};

// The key names a line of a page mentions: "F10", "Alt-F3", "Ctrl-F6", "Alt-D",
// the arrows, "PgUp", "[ENTER]"; "Alt-0..9" is Alt-0 to Alt-9.
std::vector<std::string> KeysOn(const std::string& line) {
  static const std::regex kKey(
      R"((?:Alt|Ctrl|Shift)-(?:F[0-9]+|[0-9]\.\.[0-9]|[A-Z0-9=])|\bF[0-9]+\b|PgUp|PgDn|Home|End|\[[A-Z]+\]|\x18|\x19)");
  std::vector<std::string> names;
  for (auto it = std::sregex_iterator(line.begin(), line.end(), kKey); it != std::sregex_iterator(); ++it) {
    std::string token = it->str();
    if (token.find("..") != std::string::npos) {
      const std::string prefix = token.substr(0, token.find('-') + 1);
      for (char digit = token[token.size() - 4]; digit <= token.back(); ++digit) names.push_back(prefix + digit);
      continue;
    }
    for (const PageSpelling& spelling : kPageSpellings)
      if (token == spelling.onPage) token = spelling.name;
    names.push_back(token);
  }
  return names;
}

TEST(HelpPages, EveryKeyAPageNamesHasAHandler) {
  int named = 0;
  for (std::size_t page = 0; page < kHelpPages.size(); ++page) {
    for (std::string_view text : kHelpPages[page]) {
      const std::string line(text);
      const std::vector<std::string> keys = KeysOn(line);
      // A line that describes a key ("F1  - This help screen") must yield it.
      static const std::regex kDescription(" - [A-Z]");
      const auto descriptions = static_cast<std::size_t>(
          std::distance(std::sregex_iterator(line.begin(), line.end(), kDescription), std::sregex_iterator()));
      EXPECT_GE(keys.size(), descriptions) << "page " << page + 1 << ": " << line;
      for (const std::string& name : keys) {
        const auto key = KeyNamed(name);
        ASSERT_TRUE(key) << name << " on page " << page + 1 << " is no key name";
        EXPECT_TRUE(SelectorHandlesKey(*key)) << name << " on page " << page + 1 << " does nothing in the selector";
        ++named;
      }
    }
  }
  EXPECT_GT(named, 0);
}

TEST(HelpPages, KeysOnALineAsThePagesWriteThem) {
  struct Case {
    const char* line;
    std::vector<std::string> keys;
  };
  const Case cases[] = {
      {"                F10 - Add tagline to memory/disk", {"F10"}},
      {"      \x18\x19/PgUp/PgDn/Home/End - Move to select tagline", {"Up", "Down", "PgUp", "PgDn", "Home", "End"}},
      {"      [ENTER]               - Select tagline and exit", {"Enter"}},
      {"  Alt-F9  - Pot luck the tagline   Alt-F10 - Add garbage", {"Alt-F9", "Alt-F10"}},
      {"    Alt-0..9 - Load alternate lists",
       {"Alt-0", "Alt-1", "Alt-2", "Alt-3", "Alt-4", "Alt-5", "Alt-6", "Alt-7", "Alt-8", "Alt-9"}},
      {"  Ctrl-F3 - Replace spaces w/ -    Ctrl-F4 - Remove unneeded spaces", {"Ctrl-F3", "Ctrl-F4"}},
  };
  for (const Case& c : cases) EXPECT_EQ(KeysOn(c.line), c.keys) << c.line;
}

// Keys the selector leaves alone, so that the handler test above can fail.
TEST(HelpPages, KeysWithoutAHandler) {
  for (const char* name : {"F11", "Alt-B", "Ctrl-F8", "Shift-F1", "a", "Space"}) {
    EXPECT_FALSE(SelectorHandlesKey(*KeyNamed(name))) << name;
  }
}

}  // namespace
}  // namespace wrf
