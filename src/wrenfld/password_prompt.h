// The password lock at the start of a run: three tries in a small window, the typed text shown as stars.
#pragma once

#include <string_view>

#include "textui/dialogs.h"

namespace wrf {

inline constexpr int kPasswordTries = 3;
inline constexpr int kPasswordTypedMax = 30;

// Returns when the password was typed (at once when
// `password` is empty). After three wrong tries it shows "Wrong password! Get
// out of here!" and ends the run. `password` is the PASSWORD setting: the
// password itself or a crypt(3) hash of it in upper case (password_check.h).
void PasswordPrompt(Dialogs& dialogs, std::string_view password);

}  // namespace wrf
