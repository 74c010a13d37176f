// Built-in macros (@NAME@, @D@ ...) in taglines and headers, and the user's text macros in the message.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/clock.h"
#include "records/message_info.h"
#include "records/run_state.h"
#include "records/settings.h"
#include "records/ui.h"

namespace wrf {

// Where the built-in macros take their values from.
struct MacroSources {
  const Settings& settings;    // userName; the Hebrew filter for taglines
  const RunOptions& options;   // echoId
  const MessageInfo& message;  // the message being answered
  const RunState& state;       // zinger
  Clock& clock;                // read at each expansion
};

// Every built-in token replaced by its value, token by token in a fixed
// order; a value is searched by the tokens after its own, never by its own.
std::string ExpandMacros(std::string_view text, const MacroSources& sources);

// ExpandMacros; then, with the Hebrew filter on, every 8Dh byte becomes the filter character.
std::string ExpandTagline(std::string_view stored, const MacroSources& sources);

// The text before the first blank (all of it when there is none).
std::string FirstNamePart(std::string_view name);
// What follows the first blank; empty when there is none.
std::string LastNamePart(std::string_view name);

// A line is quoted when its first ">" is among its first 14 characters,
// unless MACROQUOTE asks for macros in quoted lines too.
bool IsQuotedLine(std::string_view line, const Settings& settings);

// Each macro's name, in any case and inside longer words too, replaced by its
// value. Each occurrence is replaced once, so a value that holds its own name
// does not make this run for ever.
void ApplyTextMacros(std::string& line, const std::vector<TextMacro>& macros);

// The text macros over every line of the message that is neither quoted nor
// part of an encoded block, within the line's first 255 characters (the rest
// of a longer line is kept as it is). Does
// nothing in import mode or without macros. A message that cannot be opened,
// or beside which no new copy can be made, is left as it was without a word;
// a read or write error after that is a run-time error, with the message
// still whole.
void ExpandTextMacros(std::string_view messageFile, const Settings& settings, const RunOptions& options,
                      RunState& state, Ui& ui);

}  // namespace wrf
