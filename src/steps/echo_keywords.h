// Choosing the taglines file by the message area's identifier or by keywords found in the message.
#pragma once

#include <string_view>

#include "records/run_state.h"
#include "records/settings.h"
#include "records/ui.h"

namespace wrf {

// The first rule with an item equal to `echoId` gives the taglines file.
// True on a match: `taglinesFile` is then the rule's file.
bool SelectByEchoId(const RunOptions& options, Settings& settings, Ui& ui);

// The earliest line of the message that holds a keyword (anywhere, in upper
// case) gives the taglines file; within the line the first rule and its first
// item win. True on a match, with `taglinesFile` set.
bool SuggestByKeywords(std::string_view messageFile, const RunOptions& options, Settings& settings, Ui& ui);

// The selector's two search keys, with their messages when nothing is
// configured or found. True when the selector should return to load the file.
bool KeywordSearchKey(std::string_view messageFile, const RunOptions& options, Settings& settings, Ui& ui);
bool EchoIdSearchKey(const RunOptions& options, Settings& settings, Ui& ui);

}  // namespace wrf
