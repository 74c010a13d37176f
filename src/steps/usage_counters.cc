// How often each tagline was written into a message, kept across runs in WRFCOUNT.DAT.
#include "steps/usage_counters.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <vector>

#include "base/short_string.h"
#include "config/state_files.h"
#include "platform/files.h"
#include "platform/whole_file.h"
#include "text/charset.h"

namespace wrf {
namespace {

constexpr std::size_t kCountOffset = 1 + kCounterTextWidth;
constexpr std::size_t kRecordsPerRead = 64;

bool Holds(const unsigned char* record, std::string_view text) {
  return record[0] == text.size() && std::memcmp(record + 1, text.data(), text.size()) == 0;
}

std::uint16_t CountIn(const unsigned char* record) {
  return static_cast<std::uint16_t>(record[kCountOffset] | record[kCountOffset + 1] << 8);
}

std::array<unsigned char, 2> CountBytes(std::uint16_t count) {
  return {static_cast<unsigned char>(count & 0xFF), static_cast<unsigned char>(count >> 8)};
}

struct Scan {
  bool readFailed = false;
  bool found = false;
  std::uint64_t offset = 0;  // of the record found
  std::uint16_t count = 0;
  std::uint64_t end = 0;  // just past the last complete record
};

// Reads the complete records from the start until one holds `text`. Bytes
// after the last complete record are a torn write and are not looked at.
Scan FindRecord(files::ByteFile& file, std::string_view text) {
  Scan scan;
  std::vector<unsigned char> buffer(kRecordsPerRead * kCounterRecordSize);
  std::size_t filled = 0;
  for (;;) {
    std::size_t got = 0;
    if (file.Read(buffer.data() + filled, buffer.size() - filled, &got) != files::kOk) {
      scan.readFailed = true;
      return scan;
    }
    filled += got;
    const std::size_t complete = filled / kCounterRecordSize;
    for (std::size_t i = 0; i < complete; ++i) {
      const unsigned char* record = buffer.data() + i * kCounterRecordSize;
      if (Holds(record, text)) {
        scan.found = true;
        scan.offset = scan.end + i * kCounterRecordSize;
        scan.count = CountIn(record);
        return scan;
      }
    }
    scan.end += complete * kCounterRecordSize;
    const std::size_t rest = filled - complete * kCounterRecordSize;
    std::memmove(buffer.data(), buffer.data() + complete * kCounterRecordSize, rest);
    filled = rest;
    if (got == 0) return scan;
  }
}

// A record's text: the tagline's code page 437 bytes, or, for a tagline with
// characters outside the code page, its UTF-8 text, which stays the same from
// run to run (stand-in pairs do not).
std::string RecordText(std::string_view text, const StandIns& standIns) {
  int outside = 0;
  FromInside(text, Charset::kCp437, standIns, &outside);
  return CutTo(outside == 0 ? std::string(text) : FromInside(text, Charset::kUtf8, standIns), kCounterTextWidth);
}

}  // namespace

std::string CountersFilePath(const Settings& settings) {
  return StateFilePath(kCountersFileName, settings, StateUse::kRead);
}

std::uint16_t UsageCount(std::string_view text, const Settings& settings, const StandIns& standIns) {
  if (!settings.countersEnabled) return 0;
  files::ByteFile file;
  if (file.Open(CountersFilePath(settings), files::ByteFile::Mode::kRead) != files::kOk) return 0;
  Scan scan = FindRecord(file, RecordText(text, standIns));
  return scan.found ? scan.count : 0;
}

UsageCounts ReadUsageCounts(const Settings& settings) {
  UsageCounts counts;
  files::FileBytes file;
  if (!settings.countersEnabled || files::ReadWholeFile(CountersFilePath(settings), file) != files::kOk) return counts;
  const std::string_view bytes = file.view();
  counts.reserve(bytes.size() / kCounterRecordSize);
  // Bytes after the last complete record are a torn write, as FindRecord has it.
  for (std::size_t at = 0; at + kCounterRecordSize <= bytes.size(); at += kCounterRecordSize) {
    const auto* record = reinterpret_cast<const unsigned char*>(bytes.data() + at);
    const std::size_t length = std::min<std::size_t>(record[0], kCounterTextWidth);
    // The first record of a text is the one that counts, as UsageCount reads it.
    counts.emplace(bytes.substr(at + 1, length), CountIn(record));
  }
  return counts;
}

std::uint16_t CountOf(const UsageCounts& counts, std::string_view text) {
  const auto found = counts.find(text.substr(0, kCounterTextWidth));
  return found == counts.end() ? 0 : found->second;
}

void CountUsage(std::string_view text, const Settings& settings, const StandIns& standIns) {
  if (!settings.countersEnabled || settings.dryRun) return;
  const std::string key = RecordText(text, standIns);
  const std::string path = StateFilePath(kCountersFileName, settings, StateUse::kWrite);
  files::ByteFile file;
  // A file that exists but cannot be opened keeps its counts.
  if (file.Open(path, files::ByteFile::Mode::kOpenOrCreate) != files::kOk) return;
  // Read, counted and written under the file's lock, so that parallel runs each count.
  if (file.Lock() != files::kOk) return;
  Scan scan = FindRecord(file, key);
  if (scan.readFailed) return;
  if (scan.found) {
    // Only the two count bytes change, so no other record can be hurt.
    auto bytes = CountBytes(static_cast<std::uint16_t>(scan.count + 1));
    if (file.Seek(scan.offset + kCountOffset) == files::kOk) file.Write(bytes.data(), bytes.size());
    return;
  }
  std::array<unsigned char, kCounterRecordSize> record{};
  record[0] = static_cast<unsigned char>(key.size());
  std::memcpy(record.data() + 1, key.data(), key.size());
  auto one = CountBytes(1);
  std::memcpy(record.data() + kCountOffset, one.data(), one.size());
  if (file.Seek(scan.end) == files::kOk) file.Write(record.data(), record.size());
}

}  // namespace wrf
