// The last random picks, kept across runs beside the counters file, so that a fair pick does not repeat them.
#include "config/pick_history.h"

#include "config/state_files.h"

#include <algorithm>

#include "base/fair_pick.h"
#include "platform/files.h"

namespace wrf {
namespace {

// Reading and writing both resolve the path here but may differ in `use`: only kWrite may create
// the state directory.
std::string HistoryPath(const Settings& settings, StateUse use) {
  return StateFilePath(kPickHistoryFileName, settings, use);
}

// Read checks this before its cast to PickKind. A line that starts with another byte is skipped,
// so the next Write leaves it out of the file.
bool IsKind(char c) {
  return c == static_cast<char>(PickKind::kTagline) || c == static_cast<char>(PickKind::kAltList) ||
         c == static_cast<char>(PickKind::kSignature) || c == static_cast<char>(PickKind::kQuote);
}

}  // namespace

PickHistory PickHistory::Read(const Settings& settings) {
  PickHistory history;
  files::TextReader reader;
  if (reader.Open(HistoryPath(settings, StateUse::kRead)) != files::kOk) return history;
  std::string line;
  // Keys of any length: a kind letter and a 255-character tagline are 256 bytes.
  while (reader.ReadLine(line, std::string::npos))
    if (!line.empty() && IsKind(line[0])) history.picks_.push_back({static_cast<PickKind>(line[0]), line.substr(1)});
  return history;
}

std::vector<std::string> PickHistory::Of(PickKind kind) const {
  std::vector<std::string> keys;
  for (const Pick& pick : picks_)
    if (pick.kind == kind) keys.push_back(pick.key);
  return keys;
}

// Drops the oldest picks of the same kind and leaves the other kinds in place. With `keep` 2,
// adding T c to T a, A x, T b counts three T picks, erases T a and leaves A x, T b, T c.
void PickHistory::Add(PickKind kind, std::string_view key, std::size_t keep) {
  picks_.push_back({kind, std::string(key)});
  std::size_t ofKind = std::count_if(picks_.begin(), picks_.end(), [&](const Pick& p) { return p.kind == kind; });
  for (auto it = picks_.begin(); ofKind > keep && it != picks_.end();) {
    if (it->kind == kind) {
      it = picks_.erase(it);
      --ofKind;
    } else {
      ++it;
    }
  }
}

void PickHistory::Write(const Settings& settings) const {
  if (settings.dryRun) return;
  files::Replacement replacement;
  if (replacement.Begin(HistoryPath(settings, StateUse::kWrite)) != files::kOk) return;
  for (const Pick& pick : picks_) {
    // The letter goes out without a line end, so letter and key form the one line that Read splits
    // after its first byte.
    replacement.out().Write(std::string(1, static_cast<char>(pick.kind)));
    replacement.out().WriteLine(pick.key);
  }
  replacement.Commit();
}

LockedPickHistory::LockedPickHistory(const Settings& settings) : settings_(settings) {
  if (!settings.dryRun) {
    const std::string path = HistoryPath(settings, StateUse::kWrite);
    // The lock needs a file: an empty history is what a missing one reads as.
    files::ByteFile file;
    if (file.Open(path, files::ByteFile::Mode::kOpenOrCreate) == files::kOk) lock_.Acquire(path, nullptr, 0);
  }
  // Read only after the lock is taken; a history read earlier could lack picks that another run
  // writes meanwhile.
  history_ = PickHistory::Read(settings);
}

// With 5 recent picks, 3 candidates and 10 past picks the window is 2, which leaves one name free.
// The test for zero keeps the unsigned subtraction from wrapping.
std::size_t RecentWindow(std::size_t recentPicks, std::size_t candidates, std::size_t past) {
  return std::min({recentPicks, candidates == 0 ? 0 : candidates - 1, past});
}

std::size_t PickName(const std::vector<std::string>& names, PickKind kind, const Settings& settings, Random& random) {
  if (!settings.randomFair) return random.Below(static_cast<std::uint32_t>(names.size()));
  LockedPickHistory locked(settings);
  PickHistory& history = locked.history();
  const std::vector<std::string> past = history.Of(kind);
  const std::size_t window = RecentWindow(settings.randomRecent, names.size(), past.size());
  std::vector<FairCandidate> candidates(names.size());
  for (std::size_t i = 0; i < names.size(); ++i) {
    // Uses are counted over the whole kept past, `recent` only over its last `window` picks. For
    // past a, b, a, c and window 2, a has two uses and is recent, while b has one and is not.
    candidates[i].uses = static_cast<std::uint32_t>(std::count(past.begin(), past.end(), names[i]));
    candidates[i].recent = std::find(past.end() - window, past.end(), names[i]) != past.end();
  }
  std::size_t picked = FairPick(candidates, [&](std::uint32_t n) { return random.Below(n); });
  history.Add(kind, names[picked], settings.randomRecent);
  locked.Write();
  return picked;
}

}  // namespace wrf
