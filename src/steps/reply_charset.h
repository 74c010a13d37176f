// The message's character set, what is written into it, and the files of texts read for it.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/files.h"
#include "records/run_state.h"
#include "records/ui.h"
#include "text/charset.h"

namespace wrf {

// The message's set: forced by `setting`, else what its bytes show, else the locale's.
Charset FindReplyCharset(std::string_view messageFile, CharsetSetting setting, Charset locale);

// Inside text as it goes into the message; what the message's set cannot
// hold is counted in state.unwritable.
std::string ForReply(std::string_view inside, RunState& state);

// Says once that characters could not be written, then forgets the count.
void ReportUnwritable(RunState& state, Ui& ui);
void ShowUnwritable(Ui& ui, int count, Charset charset);

// The lines of a text file (signature, quote header, linked file, script) as
// inside text, each cut to 255 bytes; its set by `setting` or its bytes, and
// in `*charset`, when given, the set it was read in.
files::ErrorCode ReadInsideLines(std::string_view name, CharsetSetting setting, StandIns& standIns,
                                 std::vector<std::string>& lines, Charset* charset = nullptr);

}  // namespace wrf
