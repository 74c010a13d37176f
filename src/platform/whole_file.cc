// Reading a whole file into memory in one piece, for the files the programs take in at once.
#include "platform/whole_file.h"

#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <new>

namespace wrf::files {
namespace {

// Anonymous pages for `length` bytes, all faulted in by the one call.
char* MapPages(std::size_t length) {
  void* pages = ::mmap(nullptr, length, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_POPULATE, -1, 0);
  if (pages == MAP_FAILED) throw std::bad_alloc();
  return static_cast<char*>(pages);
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
  bytes.mapped_ = std::unique_ptr<char, UnmapPages>(MapPages(length), UnmapPages{length});
  std::size_t filled = 0;
  for (std::size_t got = 1; got > 0 && filled < length; filled += got)
    if (ErrorCode error = file.Read(bytes.mapped_.get() + filled, length - filled, &got); error != kOk)
      return failed(error);
  // A file that grew while it was read: the rest goes after a copy of what came so far.
  if (filled == length) return readRest(std::string(bytes.mapped_.get(), filled));
  bytes.size_ = filled;
  return kOk;  // closing a file that was only read loses nothing
}

}  // namespace wrf::files
