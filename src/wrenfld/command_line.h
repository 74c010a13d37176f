// The main program's command line: the message file and the switches, read in two passes.
#pragma once

#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/console.h"
#include "records/run_state.h"
#include "records/settings.h"

namespace wrf {

inline constexpr char kBanner[] = "Wrenfold version 1.58. Taglines for the replies you write.";

// Fills RunOptions (and checkTaglines, taglinesFile of Settings) from the
// parameters, which exclude the program name, in DOS or GNU form. Ends the
// program after the usage text, --help or --version (kExitDone) and after a
// refusal (kExitRefused), all written to `console`.
void ParseCommandLine(const std::vector<std::string>& parameters, RunOptions& options, Settings& settings,
                      Console& console);

// The DOS switches the command line takes ("/R", "/T" ...): a parameter that
// begins with one of them makes the command line valid.
std::span<const std::string_view> DosSwitchTexts();

// True when the parameters ask for --setup, which runs instead of a run.
bool AsksForSetup(const std::vector<std::string>& parameters);
// True when they ask for --check-config, which also runs instead of a run.
bool AsksForConfigurationCheck(const std::vector<std::string>& parameters);

// An empty line, the banner and an empty line, as every console text starts.
void WriteBannerBlock(Console& console);

}  // namespace wrf
