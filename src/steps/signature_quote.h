// The signature under the reply, the quote header at its top, their link lines, and the question for a missing
// signature.
#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "config/config_names.h"
#include "platform/files.h"
#include "records/message_info.h"
#include "records/run_state.h"
#include "records/settings.h"
#include "records/ui.h"

namespace wrf {

// File names that mean "no signature" and "no quote header", as an empty one does.
inline constexpr std::string_view kNoSignatureFile = kQuitName;
inline constexpr std::string_view kNoQuoteFile = kQuitQuoteName;

// A line of a signature or quote header that begins with this, in any case,
// names a file whose lines stand in its place unchanged.
inline constexpr std::string_view kLinkPrefix = "@LINK@";

// A line among the first three of the message that begins with this, in any
// case, is where the quote header goes; it carries the answered message's facts.
inline constexpr std::string_view kQuoteMarker = "WRF-QUOTE";

// The built-in macros, as the run expands them at the time of the call.
using MacroExpander = std::function<std::string(std::string_view)>;

// Appends the signature to the message (in import mode the message holds only
// the signature afterwards) and tells whether it did in `signatureWritten`.
// Nothing is written to the null device.
void WriteSignature(std::string_view messageFile, const Settings& settings, const RunOptions& options, RunState& state,
                    const MacroExpander& expandMacros, Ui& ui);

// Puts the quote header in place of the marker line, after the lines that
// stood before it, and fills `info` from the marker's "~" fields. The header
// is written in state.replyCharset. Further
// marker lines are left out. The message is unchanged after any error.
void InsertQuoteHeader(std::string_view messageFile, const Settings& settings, const RunOptions& options,
                       MessageInfo& info, RunState& state, const MacroExpander& expandMacros, Ui& ui);

// Copies the lines of the file `name` to `out` as they stand, in the
// message's set; nothing when the name is empty or the file cannot be opened.
void CopyLinkedFile(std::string_view name, CharsetSetting charset, RunState& state, files::TextWriter& out);

// True when a signature file is set that does not exist: the run then asks.
bool SignatureFileMissing(const Settings& settings);

// Offers to enter another signature file name (F3 picks one); Esc or N keeps
// the name. Nothing in quiet mode.
void AskForSignatureFile(Settings& settings, Ui& ui);

}  // namespace wrf
