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
// lines up to its last Merge line. A file of more bytes than 32 bits can
// count gets no index.
struct FileRange {
  std::uint32_t begin = 0;
  std::uint32_t end = 0;
};
inline constexpr std::uint64_t kMostIndexedBytes = 0xFFFFFFFFu;

// The version of the file an index was made from, and how it was read.
struct PickIndexHeader {
  files::FileIdentity file;
  std::int64_t readAt = 0;  // the wall clock before the file was read, nanoseconds
  Charset charset = Charset::kCp437;
  bool byteOrderMark = false;
  std::uint64_t count = 0;  // Normal entries
  bool operator==(const PickIndexHeader&) const = default;
};

// An index is its header, one record a range (the range's own bytes, so a
// whole load writes its ranges as they lie), then one check for each block of
// kRecordsPerCheck records (a pick reads one block and its check), then zeros
// to a whole number of kPickIndexAlign bytes: written over an old index, no
// block of it is then written in part, which would have it read first.
inline constexpr std::size_t kPickIndexHeaderSize = 72;
inline constexpr std::size_t kPickIndexEntrySize = sizeof(FileRange);
inline constexpr std::size_t kRecordsPerCheck = 512;
inline constexpr std::size_t kPickIndexCheckSize = 4;
inline constexpr std::size_t kPickIndexAlign = 4096;

// The index file of the file `file` in `cacheDirectory`, named by device and inode.
std::string PickIndexPath(std::string_view cacheDirectory, const files::FileIdentity& file);
// The size of the index of `count` ranges.
std::uint64_t PickIndexSize(std::uint64_t count);

// The whole index.
std::string EncodePickIndex(const PickIndexHeader& header, std::span<const FileRange> ranges);
// The header of an index's first kPickIndexHeaderSize bytes; none when they are no header.
std::optional<PickIndexHeader> DecodePickIndexHeader(std::string_view bytes);

// Where the block of records holding range `slot` lies in the index with `header`, and its check.
struct RecordBlock {
  std::uint64_t first = 0;  // the slot of its first record
  std::uint64_t at = 0;
  std::size_t length = 0;
  std::uint64_t checkAt = 0;
};
RecordBlock BlockOfSlot(const PickIndexHeader& header, std::uint64_t slot);
// Range `slot` of the index with `header`, from the records of its block and
// the block's check; none when the block is damaged (or not the one of that
// slot, or of another index) or the range does not fit the file.
std::optional<FileRange> DecodePickIndexEntry(std::string_view records, std::string_view check,
                                              const PickIndexHeader& header, std::uint64_t slot);

// Whether an index with `header` describes the file as it is now (`now`,
// of an index file of `indexSize` bytes): the same version, read late
// enough after its last change that a change since could not have kept its
// stamps (`granularity`), and of the character set `setting` asks for.
bool PickIndexTrusted(const PickIndexHeader& header, std::uint64_t indexSize, const files::FileIdentity& now,
                      std::int64_t granularity, CharsetSetting setting);

// Whether an index of a file read as `charset` serves a run whose CHARSET is `setting`.
bool IndexServesSetting(Charset charset, CharsetSetting setting);

// Whether the file `now` was read (at header.readAt) late enough after its
// last change that a change since could not have kept its stamps.
bool ReadLateEnough(const PickIndexHeader& header, const files::FileIdentity& now, std::int64_t granularity);

// Writes the index of a file read as `header` says into `cacheDirectory`,
// unsynced and over the index that was there (see files::WriteCacheFile),
// unless the file was read too soon after its last change for the index ever
// to be trusted (`granularity`). Nothing is said when it cannot be written.
void WritePickIndex(std::string_view cacheDirectory, const PickIndexHeader& header, std::span<const FileRange> ranges,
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
