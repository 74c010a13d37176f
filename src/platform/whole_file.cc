// Reading a whole file into memory in one piece, for the files the programs take in at once.
#include "platform/whole_file.h"

#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <new>
#include <vector>

#include "platform/processor_parts.h"

namespace wrf::files {
namespace {

// Anonymous pages for `length` bytes; with `populate`, all faulted in by the one call.
char* MapPages(std::size_t length, bool populate) {
  void* pages = ::mmap(nullptr, length, PROT_READ | PROT_WRITE,
                       MAP_PRIVATE | MAP_ANONYMOUS | (populate ? MAP_POPULATE : 0), -1, 0);
  if (pages == MAP_FAILED) throw std::bad_alloc();
  return static_cast<char*>(pages);
}

// A file this big is read in parts at once: one thread faulting in the pages
// of 100 MB costs more than reading them, and threads fault in their own.
constexpr std::size_t kReadInPartsBytes = 8 << 20;
constexpr std::size_t kMostReadParts = 8;

// Reads [0, size) of `file` into `pages` in parts, one thread a part: kOk with
// `*whole` when every part was filled; without it when the file ended
// sooner (it shrank), and the caller reads it again from its start.
ErrorCode ReadInParts(ByteFile& file, char* pages, std::size_t size, std::size_t page, bool* whole) {
  const std::size_t parts = std::min<std::size_t>(ProcessorCount(), kMostReadParts);
  const std::size_t partSize = (size / parts + page - 1) / page * page;  // parts begin on pages of their own
  std::vector<ErrorCode> errors(parts, kOk);
  std::vector<char> filled(parts, true);
  RunInParts(parts, [&](std::size_t part) {
    const std::size_t end = std::min(size, (part + 1) * partSize);
    for (std::size_t at = std::min(size, part * partSize), got = 1; at < end; at += got) {
      if ((errors[part] = file.ReadAt(at, pages + at, end - at, &got)) != kOk || got == 0) {
        filled[part] = false;
        return;
      }
    }
  });
  for (ErrorCode error : errors)
    if (error != kOk) return error;
  *whole = std::all_of(filled.begin(), filled.end(), [](char f) { return f != 0; });
  return kOk;
}

}  // namespace

void UnmapPages::operator()(char* pages) const { ::munmap(pages, length); }

void FileBytes::Truncate(std::size_t size) {
  if (mapped_)
    size_ = std::min(size_, size);
  else
    owned_.resize(std::min(owned_.size(), size));
}

ErrorCode ReadWholeFile(std::string_view name, FileBytes& bytes, bool* readFailed) {
  bytes = FileBytes();
  if (readFailed) *readFailed = false;
  ByteFile file;
  if (ErrorCode error = file.Open(name, ByteFile::Mode::kRead); error != kOk) return error;
  auto failed = [&](ErrorCode error) {
    bytes = FileBytes();
    if (readFailed) *readFailed = true;
    return error;
  };
  std::uint64_t size = 0;
  if (ErrorCode error = file.Size(&size); error != kOk) return failed(error);
  // What is left to read, after `owned`, into a string of its own.
  auto readRest = [&](std::string owned) {
    char chunk[65536];
    for (std::size_t got = 1; got > 0;) {
      if (ErrorCode error = file.Read(chunk, sizeof chunk, &got); error != kOk) return failed(error);
      owned.append(chunk, got);
    }
    bytes = FileBytes(std::move(owned));
    return kOk;
  };
  // No pages for an empty file (or one, like a device, whose size says nothing): read what comes.
  if (size == 0) return readRest({});
  // One byte more than the size, so the read that finds the end needs no second buffer.
  const std::size_t page = static_cast<std::size_t>(::sysconf(_SC_PAGESIZE));
  const std::size_t length = (static_cast<std::size_t>(size) + 1 + page - 1) / page * page;
  const bool inParts = size >= kReadInPartsBytes && ProcessorCount() > 1;
  bytes.mapped_ = std::unique_ptr<char, UnmapPages>(MapPages(length, !inParts), UnmapPages{length});
  std::size_t filled = 0;
  if (inParts) {
    bool whole = false;
    if (ErrorCode error = ReadInParts(file, bytes.mapped_.get(), size, page, &whole); error != kOk)
      return failed(error);
    // Then on from its end as one read would go: a file that grew meanwhile goes on there.
    filled = whole ? size : 0;
    if (ErrorCode error = file.Seek(filled); error != kOk) return failed(error);
  }
  for (std::size_t got = 1; got > 0 && filled < length; filled += got)
    if (ErrorCode error = file.Read(bytes.mapped_.get() + filled, length - filled, &got); error != kOk)
      return failed(error);
  // A file that grew while it was read: the rest goes after a copy of what came so far.
  if (filled == length) return readRest(std::string(bytes.mapped_.get(), filled));
  bytes.size_ = filled;
  return kOk;  // closing a file that was only read loses nothing
}

}  // namespace wrf::files
