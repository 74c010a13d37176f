// Where the files the runs keep (the usage counters, the last picks) live: beside the configuration, or the XDG state
// place.
#include "config/state_files.h"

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

std::string StateFilePath(std::string_view fileName, const Settings& settings, StateUse use) {
  const std::string beside = settings.configDirectory + std::string(fileName);
  if (settings.stateDirectory.empty() || files::Exists(beside)) return beside;
  const std::string state = settings.stateDirectory + std::string(fileName);
  if (use == StateUse::kRead || files::Exists(state)) return state;
  return files::MakeDirectories(settings.stateDirectory) == files::kOk ? state : beside;
}

}  // namespace wrf
