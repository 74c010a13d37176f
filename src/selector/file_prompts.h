// The selector's prompts for another taglines file, a new taglines file, the signature file and the zinger text.
#pragma once

#include <string>
#include <string_view>

#include "config/settings.h"
#include "core/run_state.h"
#include "core/ui.h"

namespace wrf {

// What a file name may be typed of (compared in upper case).
inline constexpr std::string_view kFileNameCharacters = "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789$#&@!%()-_{}'~^:\\.`";
// Names of files that exist may also be masks.
inline constexpr std::string_view kFileMaskCharacters = "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789$#&@!%()-_{}'~^:\\.`*?";

// The two lines a new taglines file starts with.
inline constexpr std::string_view kNewFileHeader[] = {"; Wrenfold v1.58 taglines file.",
                                                      "[COMMENT]Created with Wrenfold"};

// Alt-L: a file name (F3 picks one), or empty after Esc.
std::string LoadFilePrompt(const Settings& settings, Ui& ui);
// Alt-N: the name of the taglines file it created with its two header lines,
// or empty. An existing file is replaced only when the user says so.
std::string NewFilePrompt(const Settings& settings, Ui& ui);
// Alt-S: takes the typed name as the signature file, whether or not it exists.
void SignatureFilePrompt(Settings& settings, Ui& ui);
// Alt-Z: the text of the @Z@ macro.
void ZingerPrompt(RunState& state, Ui& ui);

}  // namespace wrf
