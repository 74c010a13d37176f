// WRENFLD.CFG: where it is found, how its lines split, and what each keyword does to Settings.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "config/config_names.h"
#include "platform/memory.h"
#include "platform/random.h"
#include "records/run_state.h"
#include "records/settings.h"
#include "records/ui.h"

namespace wrf {

inline constexpr char kConfigurationFileName[] = "WRENFLD.CFG";

// Every word of a configuration line is cut to this many bytes.
inline constexpr std::size_t kConfigWordMax = 70;

// Only the blank separates words; a tab is part of a word.
// The text before the first blank (all of it when there is none).
std::string FirstWord(std::string_view line);
// Between the first and the second blank; empty without a blank, or after two in a row.
std::string SecondWord(std::string_view line);
// Between the second and the third blank; empty when SecondWord is empty.
std::string ThirdWord(std::string_view line);
// Everything after the first blank.
std::string RestOfLine(std::string_view line);
// The same before the cut: a password hash is longer than 70 characters.
std::string_view WholeRestOfLine(std::string_view line);

// What locating the configuration file looks at.
struct ConfigurationPlaces {
  EnvironmentLookup environment;
  std::string programPath;  // the running program's full path; empty when unknown
};

// The process's own environment and program path.
ConfigurationPlaces SystemConfigurationPlaces();

// The path to open: "WRFCFG" as it is written when it is set; else
// `fileName` beside the program when it exists there; else the user's place.
std::string LocateConfiguration(std::string_view fileName, const ConfigurationPlaces& places);
// The user's place: $XDG_CONFIG_HOME/wrenfold/`fileName`, ~/.config when
// that is unset or relative; empty when neither it nor HOME is set.
std::string UserConfigurationPath(std::string_view fileName, const ConfigurationPlaces& places);
// Where the installed samples are: share/wrenfold/ beside the program's bin/.
std::string SampleDirectory(const ConfigurationPlaces& places);
// The line that follows "Cannot open ...!": where the file was looked for and how to start.
std::string MissingConfigurationHint(std::string_view fileName, const ConfigurationPlaces& places);

struct ConfigurationServices {
  Ui& ui;
  Random& random;  // the random signature and quote picks
  Memory& memory;  // rules and macros are dropped while the heap is low
  const ConfigurationPlaces& places;
  StandIns& standIns;  // the run's table, for the texts of a UTF-8 file
};

// Locates and reads the configuration file into `settings`. `options` gives
// the message file, echo identifier and /N and /O flags that some keywords
// depend on. A file that cannot be opened ends the run ("Cannot open " +
// path + "!", then FatalExit); a read error is a run-time error.
//
// A run ignores the lines it does not understand without a word. With
// `listProblems` the result says, one "path:line: what" each, which lines it
// ignored ("unknown keyword SHADWIN", "line begins with a blank") and which
// name a file that is not there ("file not found") or a value the keyword
// cannot take ("value out of range"). The trace gets the same lines.
std::vector<std::string> ReadConfiguration(std::string_view fileName, const RunOptions& options, Settings& settings,
                                           const ConfigurationServices& services, bool listProblems = false);

// The problems a run does not report by itself when it meets them: all but a
// file that is not there, which the run names when it opens it.
std::size_t SilentProblems(const std::vector<std::string>& problems);

// True for a keyword the reader knows, given in upper case.
bool IsConfigurationKeyword(std::string_view key);
// Every keyword the reader knows, in upper case (for the manual's test).
std::vector<std::string_view> ConfigurationKeywords();
// The keywords whose lines --check-config looks at beyond the keyword itself.
std::vector<std::string_view> CheckedKeywords();

}  // namespace wrf
