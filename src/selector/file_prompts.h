// The selector's prompts for another taglines file, a new taglines file, the signature file and the zinger text.
#pragma once

#include <array>
#include <string>
#include <string_view>

#include "records/run_state.h"
#include "records/settings.h"
#include "records/ui.h"

namespace wrf {

// The name of a file still to be made (and the zinger) may not hold the mask characters.
inline constexpr std::array<char, kFileNameCharacters.size() - 2> kNewNameBytes = [] {
  std::array<char, kFileNameCharacters.size() - 2> bytes{};
  std::size_t n = 0;
  for (char c : kFileNameCharacters)
    if (c != '*' && c != '?') bytes[n++] = c;
  return bytes;
}();
inline constexpr std::string_view kNewNameCharacters(kNewNameBytes.data(), kNewNameBytes.size());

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
