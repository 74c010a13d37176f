// Redirections written into a program's parameters: < name, > name, >> name, >& name, >&> name.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/process.h"

namespace wrf {

struct Redirections {
  bool valid = true;       // false for a stream redirected twice or an operator without a name
  std::string parameters;  // what is left for the program
  std::vector<StreamRedirect> streams;
};

// Takes every redirection out of `parameters`. Blanks after an operator are
// skipped; the name runs to the next separator of a command line ("/" and
// "\\" belong to names here, as paths need them).
Redirections TakeRedirections(std::string_view parameters);

}  // namespace wrf
