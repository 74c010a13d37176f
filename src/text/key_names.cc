// The names of DOS keys as the help pages and the trace spell them: "Down", "Alt-F1", "Ctrl-PgUp", "Enter".
#include "text/key_names.h"

#include <array>
#include <cstdio>
#include <vector>

#include "text/key_codes.h"

namespace wrf {
namespace {

// Keeps one list of pairs of key and name and searches it in either direction. BuildTable expands
// the short constant tables into that list, Table builds it at the first call and keeps it,
// KeyName looks for the key and KeyNamed for the name. Both searches take the first match, so a
// key or a name entered twice would hide its later entry. A key not in the list gets a name made
// of its hex code, which KeyNamed does not read back.
struct NamedKey {
  DosKey key;
  std::string name;
};

// The code is that of a single extended key, the first of a row of letters, or a character,
// depending on the table it stands in.
struct ScanName {
  unsigned char scan;
  std::string_view name;
};

// The editing keys, plain and with Ctrl and Alt (Shift gives the plain code).
struct EditingKey {
  std::string_view name;
  unsigned char plain, ctrl, alt;
};
constexpr EditingKey kEditingKeys[] = {
    {"Up", keys::kUp, 0x8D, 0x98},
    {"Down", keys::kDown, 0x91, 0xA0},
    {"Left", keys::kLeft, keys::kCtrlLeft, 0x9B},
    {"Right", keys::kRight, keys::kCtrlRight, 0x9D},
    {"Home", keys::kHome, keys::kCtrlHome, 0x97},
    {"End", keys::kEnd, keys::kCtrlEnd, 0x9F},
    {"PgUp", keys::kPageUp, keys::kCtrlPageUp, 0x99},
    {"PgDn", keys::kPageDown, keys::kCtrlPageDown, 0xA1},
    {"Ins", keys::kInsert, 0x92, 0xA2},
    {"Del", keys::kDelete, 0x93, 0xA3},
};

// Extended keys with a name of their own.
constexpr ScanName kOtherExtended[] = {
    {0x03, "Ctrl-@"},
    {0x0E, "Alt-Backspace"},
    {0x0F, "Shift-Tab"},
    {0x1C, "Alt-Enter"},
    {0xA5, "Alt-Tab"},
    {0x82, "Alt--"},
    {keys::kAltEquals, "Alt-="},
    {0x1A, "Alt-["},
    {0x1B, "Alt-]"},
    {0x27, "Alt-;"},
    {0x28, "Alt-'"},
    {0x29, "Alt-`"},
    {0x2B, "Alt-\\"},
    {0x33, "Alt-,"},
    {0x34, "Alt-."},
    {0x35, "Alt-/"},
    {keys::kWheelUp, "Wheel-Up"},
    {keys::kWheelDown, "Wheel-Down"},
};

// Alt and a letter: the letters in the order of their scan codes, row by row.
constexpr ScanName kAltLetterRows[] = {{0x10, "QWERTYUIOP"}, {0x1E, "ASDFGHJKL"}, {0x2C, "ZXCVBNM"}};

// The function keys: F1-F10 in four runs of ten, F11 and F12 in pairs.
constexpr std::array<std::string_view, 4> kModifiers = {"", "Shift-", "Ctrl-", "Alt-"};
// Indexed together with kModifiers, so the order must stay plain, Shift, Ctrl, Alt. Each value is
// the code of F1, and F10 lies 9 above it.
constexpr std::array<unsigned char, 4> kF1Codes = {keys::kF1, keys::kShiftF1, keys::kCtrlF1, keys::kAltF1};
// The code of F11 in the same order; F12 is one more, so Alt-F12 is 8C.
constexpr std::array<unsigned char, 4> kF11Codes = {0x85, 0x87, 0x89, 0x8B};

constexpr ScanName kCharacters[] = {
    {keys::kBackspace, "Backspace"}, {keys::kTab, "Tab"}, {keys::kEnter, "Enter"},
    {keys::kEscape, "Esc"},          {' ', "Space"},
};

std::vector<NamedKey> BuildTable() {
  std::vector<NamedKey> table;
  // Takes an unsigned because the callers pass sums of a code and an offset; the cast brings them
  // back to one byte.
  auto extended = [&](unsigned scan, std::string name) {
    table.push_back({DosKey::Extended(static_cast<unsigned char>(scan)), std::move(name)});
  };
  for (const EditingKey& k : kEditingKeys) {
    extended(k.plain, std::string(k.name));
    extended(k.ctrl, "Ctrl-" + std::string(k.name));
    extended(k.alt, "Alt-" + std::string(k.name));
  }
  for (std::size_t m = 0; m < kModifiers.size(); ++m) {
    const std::string prefix(kModifiers[m]);
    for (unsigned n = 1; n <= 10; ++n) extended(kF1Codes[m] + n - 1, prefix + "F" + std::to_string(n));
    extended(kF11Codes[m], prefix + "F11");
    extended(kF11Codes[m] + 1, prefix + "F12");
  }
  // The place in the row is added to its first code: L is at index 8 of the second row, 1E + 8 =
  // 26. The prefix must be a std::string, since adding a char to a literal would move a pointer.
  for (const ScanName& row : kAltLetterRows)
    for (std::size_t i = 0; i < row.name.size(); ++i) extended(row.scan + i, std::string("Alt-") + row.name[i]);
  for (unsigned d = 1; d <= 9; ++d) extended(keys::kAlt1 + d - 1, "Alt-" + std::to_string(d));
  // 0 stands after 9 on the keyboard, so its code is the tenth of the run.
  extended(keys::kAlt1 + 9, "Alt-0");
  for (const ScanName& k : kOtherExtended) extended(k.scan, std::string(k.name));

  for (const ScanName& k : kCharacters) table.push_back({DosKey::Char(k.scan), std::string(k.name)});
  for (unsigned char c = 1; c <= 26; ++c) {
    // These three codes already have names from kCharacters. A second entry would make KeyNamed
    // accept "Ctrl-M", a name KeyName never gives.
    if (c == keys::kBackspace || c == keys::kTab || c == keys::kEnter) continue;
    // Code 1 is A, so 20 gives 'A' + 19, "Ctrl-T".
    table.push_back({DosKey::Char(c), std::string("Ctrl-") + static_cast<char>('A' + c - 1)});
  }
  // The blank is left out because it is named "Space" above, and 7F because it has no picture; it
  // falls back to "Char-7F".
  for (unsigned char c = '!'; c <= '~'; ++c) table.push_back({DosKey::Char(c), std::string(1, static_cast<char>(c))});
  return table;
}

const std::vector<NamedKey>& Table() {
  // Built once, when first needed, and alive until the program ends, so the reference stays valid.
  static const std::vector<NamedKey> table = BuildTable();
  return table;
}

}  // namespace

std::string KeyName(const DosKey& key) {
  for (const NamedKey& named : Table())
    if (named.key == key) return named.name;
  char text[16];
  // Both choices must test the same thing, or the format and the code printed would not belong
  // together.
  std::snprintf(text, sizeof text, key.character == 0 ? "Ext-%02X" : "Char-%02X",
                key.character == 0 ? key.scan : key.character);
  return text;
}

std::optional<DosKey> KeyNamed(std::string_view name) {
  for (const NamedKey& named : Table())
    if (named.name == name) return named.key;
  // Names made of a hex code also end here, as they are not in the table.
  return std::nullopt;
}

}  // namespace wrf
