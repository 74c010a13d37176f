// A file of bytes with seek and truncate.
#include "platform/files/byte_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "platform/crash.h"
#include "platform/files/dos_names.h"
#include "platform/files/file_lock.h"
#include "platform/files/held_file.h"
#include "platform/files/system_calls.h"

namespace wrf::files {

// Wraps one file descriptor, which Open obtains either by opening the path or, for reading only,
// from a file already held. A held file's descriptor is shared, so its reads go through pread at
// position_, while other files use the kernel's own offset. Operations on a file that is not open
// return kFileNotOpen, except Close, which succeeds. The destructor drops Close's result, so a
// writer that must know of a failure calls Close itself.
ByteFile::~ByteFile() { Close(); }

ErrorCode ByteFile::Open(std::string_view name, Mode mode) {
  Close();
  // Indexed by Mode, so the order must match the enumerators; kOpenOrCreate, index 3, is kCreate
  // without O_TRUNC.
  constexpr int kFlags[] = {O_RDONLY, O_RDWR, O_RDWR | O_CREAT | O_TRUNC, O_RDWR | O_CREAT};
  const int flags = kFlags[static_cast<int>(mode)];
  const std::string path = ResolvePath(name);
  if (mode == Mode::kRead && HeldButAbsent(path)) return kFileNotFound;
  // Outside kRead the duplicate is not tried and fd_ stays -1 from Close; a failed duplicate also
  // leaves shared_ false, and the path is opened instead.
  shared_ = mode == Mode::kRead && (fd_ = DuplicateHeld(path)) >= 0;
  position_ = 0;
  if (!shared_) fd_ = sys::Open(path, flags, 0666, AcceptedFor(name));
  return fd_ < 0 ? ErrorFromErrno(errno) : kOk;
}

ErrorCode ByteFile::Read(void* data, std::size_t size, std::size_t* got) {
  *got = 0;
  if (fd_ < 0) return kFileNotOpen;
  CheckEndSignal();  // a long read of a file ends at once on a signal
  ssize_t n;
  do {
    n = shared_ ? ::pread(fd_, data, size, static_cast<off_t>(position_)) : ::read(fd_, data, size);
  } while (n < 0 && errno == EINTR);
  if (n < 0) return kDiskReadError;
  *got = static_cast<std::size_t>(n);
  position_ += *got;
  return kOk;
}

ErrorCode ByteFile::ReadAt(std::uint64_t offset, void* data, std::size_t size, std::size_t* got) {
  *got = 0;
  if (fd_ < 0) return kFileNotOpen;
  ssize_t n;
  do {
    n = ::pread(fd_, data, size, static_cast<off_t>(offset));
  } while (n < 0 && errno == EINTR);
  if (n < 0) return kDiskReadError;
  *got = static_cast<std::size_t>(n);
  return kOk;
}

ErrorCode ByteFile::Write(const void* data, std::size_t size) {
  if (fd_ < 0) return kFileNotOpen;
  return sys::WriteAll(fd_, static_cast<const char*>(data), size) ? kOk : kDiskWriteError;
}

ErrorCode ByteFile::Seek(std::uint64_t offset) {
  if (fd_ < 0) return kFileNotOpen;
  // Nothing is checked against the file's size: a shared read from beyond the end succeeds with
  // `*got` 0.
  if (shared_) {
    position_ = offset;
    return kOk;
  }
  return ::lseek(fd_, static_cast<off_t>(offset), SEEK_SET) < 0 ? ErrorFromErrno(errno) : kOk;
}

ErrorCode ByteFile::Size(std::uint64_t* size) {
  struct stat st;
  if (fd_ < 0) return kFileNotOpen;
  if (::fstat(fd_, &st) != 0) return ErrorFromErrno(errno);
  *size = static_cast<std::uint64_t>(st.st_size);
  return kOk;
}

ErrorCode ByteFile::Truncate(std::uint64_t size) {
  if (fd_ < 0) return kFileNotOpen;
  return sys::Truncate(fd_, size) ? kOk : ErrorFromErrno(errno);
}

ErrorCode ByteFile::Lock() {
  if (fd_ < 0) return kFileNotOpen;
  return LockWait(nullptr, 0).Lock(fd_);
}

ErrorCode ByteFile::Close() {
  if (fd_ < 0) return kOk;
  bool closed = sys::Close(fd_);
  // Cleared even when closing failed, so a later Close cannot hit a descriptor number since
  // reused; the error is therefore reported once.
  fd_ = -1;
  return closed ? kOk : kDiskWriteError;
}

}  // namespace wrf::files
