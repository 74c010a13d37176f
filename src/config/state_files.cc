// Where the files the runs keep (the usage counters, the last picks) live: beside the configuration, or the XDG state
// place.
#include "config/state_files.h"

#include "base/short_string.h"
#include "platform/files.h"

namespace wrf {

std::string UserStateDirectory(const EnvironmentLookup& environment) {
  std::string stateHome = environment("XDG_STATE_HOME");
  if (!stateHome.starts_with('/')) {
    const std::string home = environment("HOME");
    stateHome = home.empty() ? std::string() : home + "/.local/state";
  }
  return stateHome.empty() ? std::string() : stateHome + "/wrenfold/";
}

namespace {

// The file beside the configuration as the runs name it, or in small letters
// as a DOS disk shows it; empty when it is there by neither name. No other
// spelling is looked for: that would read the whole directory, often the
// mail's own with thousands of files, on every run.
std::string FoundBeside(std::string_view fileName, const Settings& settings) {
  for (const std::string& spelling : {std::string(fileName), LowerCase(fileName)}) {
    const std::string path = settings.configDirectory + spelling;
    // Exists alone would read the directory for a name that is not there.
    if (files::EntryExists(path) && files::Exists(path)) return path;
  }
  return {};
}

}  // namespace

std::string StateFilePath(std::string_view fileName, const Settings& settings, StateUse use) {
  const std::string beside = settings.configDirectory + std::string(fileName);
  if (settings.stateDirectory.empty()) return beside;
  if (std::string found = FoundBeside(fileName, settings); !found.empty()) return found;
  const std::string state = settings.stateDirectory + std::string(fileName);
  if (use == StateUse::kRead || files::Exists(state)) return state;
  return files::MakeDirectories(settings.stateDirectory) == files::kOk ? state : beside;
}

}  // namespace wrf
