// The steps that read and change the message around the choice of a tagline.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "records/run_state.h"
#include "records/settings.h"
#include "records/ui.h"
#include "steps/tagline_block.h"
#include "steps/taglines.h"

namespace wrf {

// What writing a tagline needs from the macros and the usage counters.
class TaglineWriting {
 public:
  virtual ~TaglineWriting() = default;
  // A stored tagline text as it goes into the message.
  virtual std::string ExpandTagline(std::string_view stored) = 0;
  virtual std::string ExpandMacros(std::string_view text) = 0;
  virtual void CountUsage(std::string_view stored) = 0;
};

// True when a line begins with "WRF-ABORT" in any case; the message then ends
// just before that line. An I/O error is a run-time error.
bool CheckAbortMarker(std::string_view messageFile);

// Removes the first tagline block that Wrenfold wrote (its "... " lines, the
// custom line and what follows) when there is one; "... " lines of the user's
// own text stay, and one notice says so when they were all there was. Fails
// silently when the message cannot be read or written.
void DeleteOldTagline(std::string_view messageFile, const Settings& settings, const StandIns& standIns, Ui& ui);

// True when the message holds a tagline block that Wrenfold wrote; false also
// when the file cannot be read.
bool MessageHasTagline(std::string_view messageFile, const Settings& settings, const StandIns& standIns);

// Moves the first line that starts a cut block (a tearline, or with SIGDASHES
// an email signature) and everything after it into a work file beside the
// message, named in state.tearlineFile, and cuts the message there.
void CutTearline(std::string_view messageFile, const Settings& settings, RunState& state, Ui& ui);

// Puts the block that CutTearline moved out back at the end of the message.
// When that fails the block stays in its work file, and the user is told where.
void RestoreTearline(std::string_view messageFile, RunState& state, Ui& ui);

// A tearline block that a killed run left beside the message goes back to
// the message's end, unless it is still in it (then its work file goes) or
// the message changed since (then it stays, and the user is told where).
// What replacements of killed runs left beside the message goes too.
void RecoverTearline(std::string_view messageFile, RunState& state, Ui& ui);

// Appends an empty line, the chosen tagline with its Merge continuations and
// the custom line, then an empty line above a block that was cut; in import
// mode without a signature the file holds only those. All in state.replyCharset.
// The chosen entry (state.chosenIndex) and the Merge entries after it, as
// they go under a reply: macros expanded, in state.replyCharset. The
// tagline lines come without their "... ".
struct TaglineBlock {
  std::vector<std::string> taglineLines;
  std::string customLine;
};
TaglineBlock ChosenTaglineBlock(const TaglineList& list, const Settings& settings, RunState& state,
                                TaglineWriting& writing);

void WriteTagline(std::string_view messageFile, const TaglineList& list, const Settings& settings,
                  const RunOptions& options, RunState& state, TaglineWriting& writing, Ui& ui);

}  // namespace wrf
