// The pick index of a taglines file: where each Normal entry lies in the file, so a uniform pick reads one entry only.
#include "steps/pick_index.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstring>

#include "base/text_lines.h"
#include "platform/files.h"

namespace wrf {
namespace {

constexpr std::string_view kMagic = "WRFPICK2";
// The longest range a record can give; a longer entry keeps its file out of the index.
constexpr std::uint64_t kLongestRange = 0xFFFFFFFFu;

// Field offsets in the header; the last four bytes check the others.
constexpr std::size_t kDeviceAt = 8, kInodeAt = 16, kSizeAt = 24, kModifiedAt = 32, kChangedAt = 40, kReadAtAt = 48,
                      kCountAt = 56, kCharsetAt = 64, kMarkAt = 65, kHeaderCheckAt = 68;

template <typename T>
void Put(std::string& bytes, std::size_t at, T value) {
  std::memcpy(bytes.data() + at, &value, sizeof value);
}

template <typename T>
T Get(std::string_view bytes, std::size_t at) {
  T value;
  std::memcpy(&value, bytes.data() + at, sizeof value);
  return value;
}

std::uint32_t Fnv1a(std::string_view bytes, std::uint32_t hash = 2166136261u) {
  for (unsigned char c : bytes) hash = (hash ^ c) * 16777619u;
  return hash;
}

// A record's own check: of its range, its place and the header's check, so a
// record moved, cut or changed by anything but this writer is refused. A few
// multiplies, not a byte loop: it is made for every entry of a whole load.
std::uint32_t EntryCheck(std::uint64_t begin, std::uint32_t length, std::uint64_t slot, std::uint32_t headerCheck) {
  std::uint64_t x = begin * 0x9E3779B97F4A7C15u ^ ((std::uint64_t{length} << 32) | headerCheck);
  x ^= (slot + 1) * 0xC2B2AE3D27D4EB4Fu;
  x ^= x >> 31;
  x *= 0xBF58476D1CE4E5B9u;
  x ^= x >> 29;
  return static_cast<std::uint32_t>(x ^ (x >> 32));
}

std::string EncodeHeader(const PickIndexHeader& header) {
  std::string bytes(kPickIndexHeaderSize, '\0');
  bytes.replace(0, kMagic.size(), kMagic);
  Put(bytes, kDeviceAt, header.file.device);
  Put(bytes, kInodeAt, header.file.inode);
  Put(bytes, kSizeAt, header.file.size);
  Put(bytes, kModifiedAt, header.file.modified);
  Put(bytes, kChangedAt, header.file.changed);
  Put(bytes, kReadAtAt, header.readAt);
  Put(bytes, kCountAt, header.count);
  Put(bytes, kCharsetAt, static_cast<std::uint8_t>(header.charset == Charset::kUtf8));
  Put(bytes, kMarkAt, static_cast<std::uint8_t>(header.byteOrderMark));
  Put(bytes, kHeaderCheckAt, Fnv1a(std::string_view(bytes).substr(0, kHeaderCheckAt)));
  return bytes;
}

bool IsLineEnd(char c) { return c == '\n' || c == '\r'; }

}  // namespace

std::string PickIndexPath(std::string_view cacheDirectory, const files::FileIdentity& file) {
  char name[64];
  std::snprintf(name, sizeof name, "/%llx-%llx.pick", static_cast<unsigned long long>(file.device),
                static_cast<unsigned long long>(file.inode));
  return std::string(cacheDirectory) + name;
}

static_assert(sizeof(FileRange) == kPickIndexEntrySize, "a record is written over its range");

std::string_view EncodeRecordsInPlace(const PickIndexHeader& header, std::span<FileRange> ranges) {
  const std::uint32_t headerCheck = Get<std::uint32_t>(EncodeHeader(header), kHeaderCheckAt);
  char* records = reinterpret_cast<char*>(ranges.data());
  for (std::uint64_t slot = 0; slot < ranges.size(); ++slot) {
    const FileRange range = ranges[slot];
    const auto length = static_cast<std::uint32_t>(range.end - range.begin);
    const std::uint32_t check = EntryCheck(range.begin, length, slot, headerCheck);
    char* record = records + slot * kPickIndexEntrySize;
    std::memcpy(record, &range.begin, 8);
    std::memcpy(record + 8, &length, 4);
    std::memcpy(record + 12, &check, 4);
  }
  return {records, ranges.size() * kPickIndexEntrySize};
}

std::string EncodePickIndex(const PickIndexHeader& header, std::span<const FileRange> ranges) {
  std::vector<FileRange> records(ranges.begin(), ranges.end());
  return EncodeHeader(header) + std::string(EncodeRecordsInPlace(header, records));
}

std::optional<PickIndexHeader> DecodePickIndexHeader(std::string_view bytes) {
  if (bytes.size() < kPickIndexHeaderSize || !bytes.starts_with(kMagic) ||
      Get<std::uint32_t>(bytes, kHeaderCheckAt) != Fnv1a(bytes.substr(0, kHeaderCheckAt)))
    return std::nullopt;
  const auto charset = Get<std::uint8_t>(bytes, kCharsetAt), mark = Get<std::uint8_t>(bytes, kMarkAt);
  if (charset > 1 || mark > 1) return std::nullopt;
  PickIndexHeader header;
  header.file = {Get<std::uint64_t>(bytes, kDeviceAt), Get<std::uint64_t>(bytes, kInodeAt),
                 Get<std::uint64_t>(bytes, kSizeAt), Get<std::int64_t>(bytes, kModifiedAt),
                 Get<std::int64_t>(bytes, kChangedAt)};
  header.readAt = Get<std::int64_t>(bytes, kReadAtAt);
  header.count = Get<std::uint64_t>(bytes, kCountAt);
  header.charset = charset ? Charset::kUtf8 : Charset::kCp437;
  header.byteOrderMark = mark != 0;
  return header;
}

std::optional<FileRange> DecodePickIndexEntry(std::string_view record, const PickIndexHeader& header,
                                              std::uint64_t slot) {
  if (record.size() != kPickIndexEntrySize) return std::nullopt;
  const std::string headerBytes = EncodeHeader(header);
  const auto begin = Get<std::uint64_t>(record, 0);
  const auto length = Get<std::uint32_t>(record, 8);
  if (Get<std::uint32_t>(record, 12) !=
      EntryCheck(begin, length, slot, Get<std::uint32_t>(headerBytes, kHeaderCheckAt)))
    return std::nullopt;
  if (length == 0 || begin > header.file.size || length > header.file.size - begin) return std::nullopt;
  return FileRange{begin, begin + length};
}

bool ReadLateEnough(const PickIndexHeader& header, const files::FileIdentity& now, std::int64_t granularity) {
  // A change in the same tick as the last one would have kept the stamps the index is checked by.
  return header.readAt - std::max(now.modified, now.changed) > granularity;
}

bool PickIndexTrusted(const PickIndexHeader& header, std::uint64_t indexSize, const files::FileIdentity& now,
                      std::int64_t granularity, CharsetSetting setting) {
  if (header.file != now || header.count == 0 || header.count > 0xFFFFFFFFu) return false;
  if (indexSize != kPickIndexHeaderSize + header.count * kPickIndexEntrySize) return false;
  if (!ReadLateEnough(header, now, granularity)) return false;
  if (setting == CharsetSetting::kCp437 && header.charset != Charset::kCp437) return false;
  if (setting == CharsetSetting::kUtf8 && header.charset != Charset::kUtf8) return false;
  return true;
}

void WritePickIndex(std::string_view cacheDirectory, const PickIndexHeader& header, std::span<FileRange> ranges,
                    std::int64_t granularity) {
  if (cacheDirectory.empty() || ranges.empty() || !ReadLateEnough(header, header.file, granularity)) return;
  for (const FileRange& range : ranges)
    if (range.end <= range.begin || range.end - range.begin > kLongestRange) return;
  const std::string path = PickIndexPath(cacheDirectory, header.file);
  {
    files::RangeReader existing;
    std::string bytes;
    if (existing.OpenPath(path) == files::kOk && existing.ReadAt(0, kPickIndexHeaderSize, bytes) &&
        DecodePickIndexHeader(bytes) == header &&
        existing.size() == kPickIndexHeaderSize + ranges.size() * kPickIndexEntrySize)
      return;
  }
  // A cache, not the user's data: no sync. A crash may leave it short or
  // zero-filled, which its size and checks refuse.
  const std::string headerBytes = EncodeHeader(header);
  const std::string_view parts[] = {headerBytes, EncodeRecordsInPlace(header, ranges)};
  files::WriteCacheFile(path, parts);
}

std::optional<IndexedRange> ReadRangeThroughIndex(std::string_view fileName, std::string_view cacheDirectory,
                                                  CharsetSetting setting, StandIns& standIns, Random& random) {
  if (cacheDirectory.empty()) return std::nullopt;
  files::RangeReader file, index;
  if (file.Open(fileName) != files::kOk) return std::nullopt;
  if (index.OpenPath(PickIndexPath(cacheDirectory, file.identity())) != files::kOk) return std::nullopt;
  std::string bytes;
  if (!index.ReadAt(0, kPickIndexHeaderSize, bytes)) return std::nullopt;
  const std::optional<PickIndexHeader> header = DecodePickIndexHeader(bytes);
  if (!header ||
      !PickIndexTrusted(*header, index.size(), file.identity(), files::TimestampGranularity(file.path()), setting))
    return std::nullopt;
  const std::uint64_t slot = random.Below(static_cast<std::uint32_t>(header->count));
  if (!index.ReadAt(kPickIndexHeaderSize + slot * kPickIndexEntrySize, kPickIndexEntrySize, bytes)) return std::nullopt;
  const std::optional<FileRange> range = DecodePickIndexEntry(bytes, *header, slot);
  if (!range) return std::nullopt;
  // The range with the byte before it and the one after it, which must show whole lines.
  const std::uint64_t firstLine = header->byteOrderMark ? kUtf8ByteOrderMark.size() : 0;
  if (range->begin < firstLine) return std::nullopt;
  const std::uint64_t from = range->begin > firstLine ? range->begin - 1 : range->begin;
  const std::uint64_t to = std::min(range->end + 1, file.size());
  if (!file.ReadAt(from, static_cast<std::size_t>(to - from), bytes)) return std::nullopt;
  if (range->begin > firstLine && !IsLineEnd(bytes.front())) return std::nullopt;
  const std::size_t length = static_cast<std::size_t>(range->end - range->begin);
  std::string_view text = std::string_view(bytes).substr(static_cast<std::size_t>(range->begin - from), length);
  const bool endsFile = range->end == file.size() || bytes.back() == kCtrlZ;
  if (!IsLineEnd(text.back()) && !endsFile) return std::nullopt;
  if (text.find(kCtrlZ) != std::string_view::npos) return std::nullopt;
  if (header->charset == Charset::kUtf8 && !IsValidUtf8(text)) return std::nullopt;
  return IndexedRange{ToInside(text, header->charset, standIns), header->charset};
}

}  // namespace wrf
