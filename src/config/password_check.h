// Whether a typed password opens the lock: the PASSWORD setting in plain text or as a crypt(3) hash.
#pragma once

#include <string_view>

namespace wrf {

// How the PASSWORD setting holds the secret.
enum class PasswordForm {
  kNone,           // empty: no lock
  kPlain,          // the password itself, compared in upper case
  kHash,           // a yescrypt ($y$), SHA-512 ($6$) or bcrypt ($2b$) hash of the upper-cased password
  kMalformedHash,  // begins like a hash but is not a valid one: nothing opens it
};

PasswordForm PasswordFormOf(std::string_view setting);

// True when `typed`, in upper case, is the password `setting` holds. Every
// copy of the typed text made here is wiped before returning; comparisons take
// the same time wherever the texts differ.
bool PasswordMatches(std::string_view typed, std::string_view setting);

}  // namespace wrf
