// Console output while the full screen is not taken: the user's terminal (standard output).
#include "platform/console.h"

#include <cstdio>

namespace wrf {

void StdoutConsole::Write(std::string_view text) {
  // An empty view may carry no buffer at all, which fwrite must not be given.
  if (!text.empty()) std::fwrite(text.data(), 1, text.size(), stdout);
  std::fflush(stdout);
}

}  // namespace wrf
