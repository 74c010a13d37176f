// Fuzz target: the last-picks file read, one pick added, written back and read again.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "config/pick_history.h"
#include "records/settings.h"
#include "testing/fuzz/fuzz_scratch.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  wrf::fuzz::EnterScratchDirectory();
  wrf::fuzz::ClearScratchDirectory();
  wrf::fuzz::PutInput(wrf::kPickHistoryFileName, data, size);
  wrf::Settings settings;
  constexpr wrf::PickKind kKinds[] = {wrf::PickKind::kTagline, wrf::PickKind::kAltList, wrf::PickKind::kSignature,
                                      wrf::PickKind::kQuote};
  wrf::PickHistory history = wrf::PickHistory::Read(settings);
  std::vector<std::vector<std::string>> before;
  for (wrf::PickKind kind : kKinds) before.push_back(history.Of(kind));
  // A long tagline, as a fair pick records it.
  const std::string pick(200, 'p');
  constexpr std::size_t kKeep = 3;
  history.Add(wrf::PickKind::kTagline, pick, kKeep);
  history.Write(settings);
  wrf::PickHistory again = wrf::PickHistory::Read(settings);
  for (std::size_t k = 0; k < std::size(kKinds); ++k) {
    std::vector<std::string> picks = again.Of(kKinds[k]);
    if (kKinds[k] != wrf::PickKind::kTagline) {
      // The other kinds come back as they were read.
      if (picks != before[k]) __builtin_trap();
      continue;
    }
    if (picks.empty() || picks.back() != pick || picks.size() > kKeep) __builtin_trap();
  }
  return 0;
}
