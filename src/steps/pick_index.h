// The pick index of a taglines file: where each Normal entry lies in the file, so a uniform pick reads one entry only.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/file_ranges.h"
#include "platform/random.h"
#include "text/charset.h"

namespace wrf {

// The bytes [begin, end) of the file holding one Normal entry's line and the
// lines up to its last Merge line.
struct FileRange {
  std::uint64_t begin = 0;
  std::uint64_t end = 0;
};

// The version of the file an index was made from, and how it was read.
struct PickIndexHeader {
  files::FileIdentity file;
  std::int64_t readAt = 0;  // the wall clock before the file was read, nanoseconds
  Charset charset = Charset::kCp437;
  bool byteOrderMark = false;
  std::uint64_t count = 0;  // Normal entries
  bool operator==(const PickIndexHeader&) const = default;
};

inline constexpr std::size_t kPickIndexHeaderSize = 72;
inline constexpr std::size_t kPickIndexEntrySize = 16;

// The index file of the file `file` in `cacheDirectory`, named by device and inode.
std::string PickIndexPath(std::string_view cacheDirectory, const files::FileIdentity& file);

// The whole index: the header, then one record for each range.
std::string EncodePickIndex(const PickIndexHeader& header, std::span<const FileRange> ranges);
// The records of `ranges` written over their own memory (a record is as long
// as a range), so a whole load's ranges need no second copy; the bytes of the
// records, which the ranges no longer hold.
std::string_view EncodeRecordsInPlace(const PickIndexHeader& header, std::span<FileRange> ranges);
// The header of an index's first kPickIndexHeaderSize bytes; none when they are no header.
std::optional<PickIndexHeader> DecodePickIndexHeader(std::string_view bytes);
// Range `slot` of the index with `header`, from its record; none when the
// record is damaged or does not fit the file.
std::optional<FileRange> DecodePickIndexEntry(std::string_view record, const PickIndexHeader& header,
                                              std::uint64_t slot);

// Whether an index with `header` describes the file as it is now (`now`,
// of an index file of `indexSize` bytes): the same version, read late
// enough after its last change that a change since could not have kept its
// stamps (`granularity`), and of the character set `setting` asks for.
bool PickIndexTrusted(const PickIndexHeader& header, std::uint64_t indexSize, const files::FileIdentity& now,
                      std::int64_t granularity, CharsetSetting setting);

// Whether the file `now` was read (at header.readAt) late enough after its
// last change that a change since could not have kept its stamps.
bool ReadLateEnough(const PickIndexHeader& header, const files::FileIdentity& now, std::int64_t granularity);

// Writes the index of a file read as `header` says into `cacheDirectory`
// at once but unsynced (see files::WriteCacheFile), unless an index of that version is already
// there or the file was read too soon after its last change for the index
// ever to be trusted (`granularity`). Nothing is said when it cannot be written.
// The ranges are used up: their memory holds the records afterwards.
void WritePickIndex(std::string_view cacheDirectory, const PickIndexHeader& header, std::span<FileRange> ranges,
                    std::int64_t granularity);

// One of the index's ranges drawn uniformly, read from the file `fileName`
// as it is now and taken as inside text (with the run's `standIns`); none when there is no index to trust
// or the range does not lie on whole lines (the caller then loads the whole file).
struct IndexedRange {
  std::string text;  // inside text
  Charset charset = Charset::kCp437;
};
std::optional<IndexedRange> ReadRangeThroughIndex(std::string_view fileName, std::string_view cacheDirectory,
                                                  CharsetSetting setting, StandIns& standIns, Random& random);

}  // namespace wrf
