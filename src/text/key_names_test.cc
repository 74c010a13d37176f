// The names of DOS keys as the help pages and the trace spell them: "Down", "Alt-F1", "Ctrl-PgUp", "Enter".
#include "text/key_names.h"

#include <gtest/gtest.h>

#include "text/key_codes.h"

namespace wrf {
namespace {

// Checks that key names and key codes lead to each other in both directions. A list of fixed pairs
// holds the spelling, a run over the codes 1 to 255, as characters and as extended keys, finds
// names given twice, and a few near misses show that only an exact name is taken.
TEST(KeyNames, NamesAsThePagesSpellThem) {
  struct Case {
    DosKey key;
    const char* name;
  };
  const Case cases[] = {
      {DosKey::Extended(keys::kDown), "Down"},
      {DosKey::Extended(keys::kPageUp), "PgUp"},
      {DosKey::Extended(keys::kCtrlPageDown), "Ctrl-PgDn"},
      {DosKey::Extended(0x98), "Alt-Up"},
      {DosKey::Extended(keys::kF1), "F1"},
      {DosKey::Extended(keys::kF10), "F10"},
      {DosKey::Extended(keys::kAltF1 + 9), "Alt-F10"},
      {DosKey::Extended(keys::kCtrlF1 + 2), "Ctrl-F3"},
      {DosKey::Extended(keys::kShiftF1), "Shift-F1"},
      {DosKey::Extended(0x8C), "Alt-F12"},
      {DosKey::Extended(0x10), "Alt-Q"},
      {DosKey::Extended(0x26), "Alt-L"},
      {DosKey::Extended(0x32), "Alt-M"},
      {DosKey::Extended(keys::kAlt1), "Alt-1"},
      {DosKey::Extended(0x81), "Alt-0"},
      {DosKey::Extended(keys::kAltEquals), "Alt-="},
      {DosKey::Extended(0x0F), "Shift-Tab"},
      {DosKey::Extended(keys::kWheelDown), "Wheel-Down"},
      {DosKey::Extended(0xB0), "Ext-B0"},
      {DosKey::Char(keys::kEnter), "Enter"},
      {DosKey::Char(keys::kEscape), "Esc"},
      {DosKey::Char(keys::kTab), "Tab"},
      {DosKey::Char(1), "Ctrl-A"},
      {DosKey::Char(' '), "Space"},
      {DosKey::Char('a'), "a"},
      {DosKey::Char(0x82), "Char-82"},
      {DosKey::Char(0x7F), "Char-7F"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(KeyName(c.key), c.name);
    // Names made from a hex code go one way only: KeyName gives them, but KeyNamed must find
    // nothing for them.
    const bool byCodes = std::string_view(c.name).starts_with("Ext-") || std::string_view(c.name).starts_with("Char-");
    EXPECT_EQ(KeyNamed(c.name), byCodes ? std::nullopt : std::optional<DosKey>(c.key)) << c.name;
  }
}

// A name given to two keys would send a help page's key to the wrong one.
TEST(KeyNames, EveryNameLeadsBackToItsOwnKey) {
  // Starts at 1 because a character of 0 marks an extended key. The counter is an int, as an
  // unsigned char would never reach 256.
  for (int code = 1; code < 256; ++code) {
    for (DosKey key :
         {DosKey::Char(static_cast<unsigned char>(code)), DosKey::Extended(static_cast<unsigned char>(code))}) {
      std::string name = KeyName(key);
      // Codes without a name of their own give nothing back and are passed over. Of two keys with
      // one name, KeyNamed finds the first in the table, so the comparison fails for the second.
      if (auto back = KeyNamed(name)) {
        EXPECT_EQ(*back, key) << name;
      }
    }
  }
}

TEST(KeyNames, TextsThatNameNoKey) {
  // "down" has the wrong case, and "Ctrl-F11x" goes on past a real name. "Ext-50" is the hex form
  // of a key that has a name, Down, and is refused like the others.
  for (const char* text : {"", "down", "F13", "Alt-", "Ctrl-F11x", "Ext-50"}) EXPECT_FALSE(KeyNamed(text)) << text;
}

}  // namespace
}  // namespace wrf
