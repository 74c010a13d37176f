// wrfgrab: collects the "... " tagline lines of a message into a taglines file.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

#include "platform/console.h"

namespace wrf {

// The text of a tagline line of a message (one beginning "... "); none when
// the line is no tagline line.
std::optional<std::string_view> TaglineOfLine(std::string_view line);

// Whether a taglines file already holds a tagline, for /D. Every question reads
// the file as it stands on disk, with a leading "<COOKIE>" and then a leading
// "[MERGE]" taken off each line; the taglines added in this run count too.
class DuplicateLookup {
 public:
  explicit DuplicateLookup(std::string taglinesFile) : taglinesFile_(std::move(taglinesFile)) {}
  bool Holds(const std::string& tagline) const;
  void Added(const std::string& tagline) { added_.insert(tagline); }

 private:
  std::string taglinesFile_;
  std::unordered_set<std::string> added_;
};

// The whole program: parameters, the taglines file, the message and the report.
// Gives the exit status: kExitAborted after an error, else kExitDone.
int RunTaglineGrabber(const std::vector<std::string>& arguments, Console& console);

}  // namespace wrf
