// Fuzz target: the usage counters file read by both readers, then counted once more.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "records/settings.h"
#include "steps/usage_counters.h"
#include "testing/fuzz/fuzz_scratch.h"
#include "text/stand_ins.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  wrf::fuzz::EnterScratchDirectory();
  wrf::fuzz::ClearScratchDirectory();
  wrf::fuzz::PutInput(wrf::kCountersFileName, data, size);
  wrf::Settings settings;
  const wrf::StandIns standIns;
  const wrf::UsageCounts counts = wrf::ReadUsageCounts(settings);
  // The texts of the first records, and one that is surely not there. Texts
  // with bytes above 7Fh may be stand-in pairs, which are counted by their UTF-8.
  std::vector<std::string> texts = {"a text of no record \x7f"};
  for (std::size_t at = 0; at + wrf::kCounterRecordSize <= size && texts.size() < 6; at += wrf::kCounterRecordSize) {
    std::string text(reinterpret_cast<const char*>(data) + at + 1, data[at]);
    bool plain = true;
    for (unsigned char c : text) plain = plain && c < 0x80;
    if (plain) texts.push_back(text);
  }
  std::vector<std::uint16_t> before;
  for (const std::string& text : texts) {
    // Both readers read the same file the same way.
    before.push_back(wrf::UsageCount(text, settings, standIns));
    if (wrf::CountOf(counts, text) != before.back()) __builtin_trap();
  }
  const std::string& counted = texts.back();
  wrf::CountUsage(counted, settings, standIns);
  for (std::size_t i = 0; i < texts.size(); ++i) {
    const std::uint16_t expected = texts[i] == counted ? static_cast<std::uint16_t>(before[i] + 1) : before[i];
    if (wrf::UsageCount(texts[i], settings, standIns) != expected) __builtin_trap();
  }
  // A new record goes where the complete ones end: the file grows by one record at most.
  const std::uint64_t after = std::filesystem::file_size(wrf::kCountersFileName);
  if (after > size / wrf::kCounterRecordSize * wrf::kCounterRecordSize + wrf::kCounterRecordSize && after > size)
    __builtin_trap();
  return 0;
}
