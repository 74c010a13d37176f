// The names of DOS keys as the help pages and the trace spell them: "Down", "Alt-F1", "Ctrl-PgUp", "Enter".
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "text/key_decoder.h"

namespace wrf {

// The key's name. A key the table does not name is given by its codes:
// "Ext-5A" for an extended one, "Char-82" for a character above 7Eh.
// A printable character is itself ("a", "/"); the blank is "Space".
std::string KeyName(const DosKey& key);

// The key of a name KeyName gives, case kept; none for any other text.
std::optional<DosKey> KeyNamed(std::string_view name);

}  // namespace wrf
