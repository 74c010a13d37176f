// The last random picks, kept across runs beside the counters file, so that a fair pick does not repeat them.
//
// WRFPICKS.DAT holds one pick a line, oldest first: a letter for what was picked (T a tagline, A an
// alternate list, S a signature file, Q a quote file) and the tagline text or file name after it.
// Each kind keeps its last `randomRecent` picks; the file is rewritten whole through a replacement.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/files.h"
#include "platform/random.h"
#include "records/settings.h"

namespace wrf {

inline constexpr char kPickHistoryFileName[] = "WRFPICKS.DAT";

enum class PickKind : char { kTagline = 'T', kAltList = 'A', kSignature = 'S', kQuote = 'Q' };

class PickHistory {
 public:
  // The history beside the configuration file; empty when there is none yet.
  static PickHistory Read(const Settings& settings);

  // The picks of one kind, oldest first.
  std::vector<std::string> Of(PickKind kind) const;
  // Adds a pick and keeps only the last `keep` of its kind.
  void Add(PickKind kind, std::string_view key, std::size_t keep);
  // Writes the history back, not in a dry run; a file that cannot be written
  // keeps its old picks.
  void Write(const Settings& settings) const;

 private:
  struct Pick {
    PickKind kind;
    std::string key;
  };
  std::vector<Pick> picks_;
};

// The history read under the lock of its file, which is held until the object
// goes: a run's read, pick and write-back are one change, so that runs at the
// same time keep every pick. A dry run, which writes nothing, takes no lock.
class LockedPickHistory {
 public:
  explicit LockedPickHistory(const Settings& settings);
  PickHistory& history() { return history_; }
  void Write() const { history_.Write(settings_); }

 private:
  const Settings& settings_;
  files::FileLock lock_;
  PickHistory history_;
};

// Which of `names` to take at random: uniformly, as always, unless RANDOMMODE
// FAIR asks for a fair pick, which passes over the last picks of `kind` (as
// many as RANDOMRECENT says, while another name is left), takes one of those
// picked least often lately, and remembers the pick. `names` must not be empty.
std::size_t PickName(const std::vector<std::string>& names, PickKind kind, const Settings& settings, Random& random);

// How many of the last picks a fair pick among `candidates` passes over: at
// most `recentPicks`, never all candidates, never more picks than `past` holds.
std::size_t RecentWindow(std::size_t recentPicks, std::size_t candidates, std::size_t past);

}  // namespace wrf
