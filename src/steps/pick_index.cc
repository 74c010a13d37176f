// The pick index of a taglines file: where each Normal entry lies in the file, so a uniform pick reads one entry only.
#include "steps/pick_index.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstdio>
#include <cstring>

#include "base/text_lines.h"
#include "platform/files.h"

namespace wrf {
namespace {

constexpr std::string_view kMagic = "WRFPICK3";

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

// A block's check: of its records, its place and the header's check, so a
// block moved, cut, zeroed, left from an older index of the same file or
// changed by anything but this writer is refused. Four chains of multiplies
// side by side: it is made over every record of a whole load.
std::uint32_t BlockCheck(std::span<const FileRange> records, std::uint64_t block, std::uint32_t headerCheck) {
  auto seed = [&](std::uint64_t lane) { return (headerCheck + (block << 2 | lane)) * 0xC2B2AE3D27D4EB4Fu; };
  auto mix = [](std::uint64_t& lane, const FileRange& record) {
    lane = (lane ^ (std::uint64_t{record.end} << 32 | record.begin)) * 0x9E3779B97F4A7C15u;
    lane ^= lane >> 32;
  };
  // Record i goes into chain i % 4; kept in locals, the four run side by side.
  std::uint64_t a = seed(0), b = seed(1), c = seed(2), d = seed(3);
  const std::size_t n = records.size();
  std::size_t i = 0;
  for (; i + 4 <= n; i += 4) {
    mix(a, records[i]);
    mix(b, records[i + 1]);
    mix(c, records[i + 2]);
    mix(d, records[i + 3]);
  }
  if (i < n) mix(a, records[i]);
  if (i + 1 < n) mix(b, records[i + 1]);
  if (i + 2 < n) mix(c, records[i + 2]);
  std::uint64_t x = (a ^ std::rotl(b, 16) ^ std::rotl(c, 32) ^ std::rotl(d, 48)) + n;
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

namespace {

// The header, the records and the checks, without the zeros after them.
std::uint64_t FilledSize(std::uint64_t count) {
  return kPickIndexHeaderSize + count * kPickIndexEntrySize +
         (count + kRecordsPerCheck - 1) / kRecordsPerCheck * kPickIndexCheckSize;
}

constexpr std::array<char, kPickIndexAlign> kZeros{};

// The zeros that follow the checks of an index of `count` ranges.
std::string_view PaddingOf(std::uint64_t count) {
  return std::string_view(kZeros.data(), kZeros.size()).substr(0, PickIndexSize(count) - FilledSize(count));
}

}  // namespace

std::uint64_t PickIndexSize(std::uint64_t count) {
  return (FilledSize(count) + kPickIndexAlign - 1) / kPickIndexAlign * kPickIndexAlign;
}

namespace {

// The checks of the blocks of `ranges`.
std::vector<std::uint32_t> BlockChecks(std::string_view headerBytes, std::span<const FileRange> ranges) {
  const std::uint32_t headerCheck = Get<std::uint32_t>(headerBytes, kHeaderCheckAt);
  std::vector<std::uint32_t> checks;
  checks.reserve((ranges.size() + kRecordsPerCheck - 1) / kRecordsPerCheck);
  for (std::size_t first = 0; first < ranges.size(); first += kRecordsPerCheck)
    checks.push_back(BlockCheck(ranges.subspan(first, std::min(kRecordsPerCheck, ranges.size() - first)), checks.size(),
                                headerCheck));
  return checks;
}

template <typename T>
std::string_view BytesOf(std::span<const T> items) {
  return {reinterpret_cast<const char*>(items.data()), items.size_bytes()};
}

}  // namespace

std::string EncodePickIndex(const PickIndexHeader& header, std::span<const FileRange> ranges) {
  const std::string headerBytes = EncodeHeader(header);
  const std::vector<std::uint32_t> checks = BlockChecks(headerBytes, ranges);
  return headerBytes + std::string(BytesOf(ranges)) + std::string(BytesOf(std::span<const std::uint32_t>(checks))) +
         std::string(PaddingOf(ranges.size()));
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

RecordBlock BlockOfSlot(const PickIndexHeader& header, std::uint64_t slot) {
  const std::uint64_t block = slot / kRecordsPerCheck, first = block * kRecordsPerCheck;
  const std::uint64_t records = std::min<std::uint64_t>(kRecordsPerCheck, header.count - first);
  return {first, kPickIndexHeaderSize + first * kPickIndexEntrySize,
          static_cast<std::size_t>(records * kPickIndexEntrySize),
          kPickIndexHeaderSize + header.count * kPickIndexEntrySize + block * kPickIndexCheckSize};
}

std::optional<FileRange> DecodePickIndexEntry(std::string_view records, std::string_view check,
                                              const PickIndexHeader& header, std::uint64_t slot) {
  const RecordBlock block = BlockOfSlot(header, slot);
  if (slot >= header.count || records.size() != block.length || check.size() != kPickIndexCheckSize)
    return std::nullopt;
  std::vector<FileRange> ranges(records.size() / kPickIndexEntrySize);
  std::memcpy(ranges.data(), records.data(), records.size());
  const std::uint32_t headerCheck = Get<std::uint32_t>(EncodeHeader(header), kHeaderCheckAt);
  if (Get<std::uint32_t>(check, 0) != BlockCheck(ranges, slot / kRecordsPerCheck, headerCheck)) return std::nullopt;
  const FileRange range = ranges[slot - block.first];
  if (range.end <= range.begin || range.end > header.file.size) return std::nullopt;
  return range;
}

bool ReadLateEnough(const PickIndexHeader& header, const files::FileIdentity& now, std::int64_t granularity) {
  // A change in the same tick as the last one would have kept the stamps the index is checked by.
  return header.readAt - std::max(now.modified, now.changed) > granularity;
}

bool PickIndexTrusted(const PickIndexHeader& header, std::uint64_t indexSize, const files::FileIdentity& now,
                      std::int64_t granularity, CharsetSetting setting) {
  if (header.file != now || header.count == 0 || header.count > 0xFFFFFFFFu) return false;
  if (indexSize != PickIndexSize(header.count)) return false;
  return ReadLateEnough(header, now, granularity) && IndexServesSetting(header.charset, setting);
}

bool IndexServesSetting(Charset charset, CharsetSetting setting) {
  return setting == CharsetSetting::kAuto ||
         charset == (setting == CharsetSetting::kUtf8 ? Charset::kUtf8 : Charset::kCp437);
}

void WritePickIndex(std::string_view cacheDirectory, const PickIndexHeader& header, std::span<const FileRange> ranges,
                    std::int64_t granularity) {
  if (cacheDirectory.empty() || ranges.empty() || !ReadLateEnough(header, header.file, granularity)) return;
  const std::string headerBytes = EncodeHeader(header);
  const std::vector<std::uint32_t> checks = BlockChecks(headerBytes, ranges);
  // A cache, not the user's data: no sync, and written over the old index.
  // Whatever a crash or a kill leaves half written, its size and checks refuse;
  // a range that does not fit the file, the reading refuses.
  const std::string_view parts[] = {headerBytes, BytesOf(ranges), BytesOf(std::span<const std::uint32_t>(checks)),
                                    PaddingOf(ranges.size())};
  files::WriteCacheFile(PickIndexPath(cacheDirectory, header.file), parts);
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
  const RecordBlock block = BlockOfSlot(*header, slot);
  std::string check;
  if (!index.ReadAt(block.at, block.length, bytes) || !index.ReadAt(block.checkAt, kPickIndexCheckSize, check))
    return std::nullopt;
  const std::optional<FileRange> range = DecodePickIndexEntry(bytes, check, *header, slot);
  if (!range) return std::nullopt;
  // The range with the byte before it and the one after it, which must show whole lines.
  const std::uint64_t firstLine = header->byteOrderMark ? kUtf8ByteOrderMark.size() : 0;
  if (range->begin < firstLine) return std::nullopt;
  const std::uint64_t from = range->begin > firstLine ? range->begin - 1 : range->begin;
  const std::uint64_t to = std::min(std::uint64_t{range->end} + 1, file.size());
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
