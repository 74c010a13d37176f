// The script of /U: its lines run one by one, IF blocks with their else parts, the statements that set the files.
#pragma once

#include <string_view>

#include "steps/script_expression.h"

namespace wrf {

// Runs the script file once. A script error ends the run. A file that cannot
// be opened is reported ("Cannot read script file.") and the run goes on
// without it, except in quiet mode, where every error ends the run.
void RunScript(std::string_view fileName, ScriptContext& context);

}  // namespace wrf
