// The main program's command line: the message file and the switches, read in two passes.
#pragma once

#include <string>
#include <vector>

#include "records/settings.h"
#include "records/run_state.h"
#include "platform/console.h"

namespace wrf {

inline constexpr char kBanner[] = "Wrenfold version 1.58. Taglines for the replies you write.";

// Fills RunOptions (and checkTaglines, taglinesFile of Settings) from the
// parameters, which exclude the program name. Ends the program (exit code 0)
// after the usage text or a refusal, both written to `console`.
void ParseCommandLine(const std::vector<std::string>& parameters, RunOptions& options, Settings& settings,
                      Console& console);

// An empty line, the banner and an empty line, as every console text starts.
void WriteBannerBlock(Console& console);

}  // namespace wrf
