// Where the files the runs keep (the usage counters, the last picks) live: beside the configuration, or the XDG state
// place.
#pragma once

#include <string>
#include <string_view>

#include "config/config_names.h"
#include "records/settings.h"

namespace wrf {

// $XDG_STATE_HOME/wrenfold/ (when absolute), else ~/.local/state/wrenfold/;
// empty when neither it nor HOME is set.
std::string UserStateDirectory(const EnvironmentLookup& environment);

enum class StateUse { kRead, kWrite };

// `fileName` beside the configuration while it is there (as it always was:
// by that name or in small letters); else in settings.stateDirectory. A file about to be made there gets its
// directory made first, and stays beside the configuration when that fails.
std::string StateFilePath(std::string_view fileName, const Settings& settings, StateUse use);

}  // namespace wrf
