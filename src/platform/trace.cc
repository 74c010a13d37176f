// The diagnostic trace: one line per event appended to the file WRFTRACE names; off when it is unset.
#include "platform/trace.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/uio.h>
#include <time.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <string>

namespace wrf::trace {
namespace {

// Descriptors below this are standard input, output and error.
constexpr int kFirstFreeDescriptor = 3;

timespec started{};

std::int64_t MillisecondsSinceStart() {
  timespec now{};
  clock_gettime(CLOCK_MONOTONIC, &now);
  return (now.tv_sec - started.tv_sec) * 1000 + (now.tv_nsec - started.tv_nsec) / 1000000;
}

// "12.345 " (seconds and milliseconds) into `out`, written from the end
// backwards without a library call. Returns its length.
std::size_t FormatTime(char (&out)[24], std::int64_t milliseconds) {
  std::size_t at = sizeof out;
  out[--at] = ' ';
  for (int digit = 0; digit < 3; ++digit, milliseconds /= 10) out[--at] = static_cast<char>('0' + milliseconds % 10);
  out[--at] = '.';
  do {
    out[--at] = static_cast<char>('0' + milliseconds % 10);
    milliseconds /= 10;
  } while (milliseconds > 0 && at > 0);
  std::size_t length = sizeof out - at;
  for (std::size_t i = 0; i < length; ++i) out[i] = out[at + i];
  return length;
}

}  // namespace

void Start(std::string_view path) {
  if (On() || path.empty()) return;
  const std::string name(path);
  int fd;
  do {
    // Without blocking: a FIFO with no reader would hold the open for ever.
    fd = ::open(name.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC | O_NOCTTY | O_NONBLOCK, 0600);
  } while (fd < 0 && errno == EINTR);
  if (fd < 0) return;
  // Only a file: a FIFO, a terminal or a device is no place for the trace.
  struct stat info {};
  if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
    ::close(fd);
    return;
  }
  ::fcntl(fd, F_SETFL, O_APPEND);
  // Kept clear of the standard descriptors, which a program may close or take over.
  if (fd < kFirstFreeDescriptor) {
    int moved = ::fcntl(fd, F_DUPFD_CLOEXEC, kFirstFreeDescriptor);
    ::close(fd);
    if (moved < 0) return;
    fd = moved;
  }
  clock_gettime(CLOCK_MONOTONIC, &started);
  detail::fd = fd;
}

void StartFromEnvironment() {
  const char* path = std::getenv("WRFTRACE");
  if (path != nullptr) Start(path);
}

void Stop() {
  if (!On()) return;
  ::close(detail::fd);
  detail::fd = -1;
}

void Line(std::string_view text) {
  if (!On()) return;
  char time[24];
  char newline = '\n';
  iovec parts[3] = {
      {time, FormatTime(time, MillisecondsSinceStart())}, {const_cast<char*>(text.data()), text.size()}, {&newline, 1}};
  ssize_t written;
  do {
    written = ::writev(detail::fd, parts, 3);
  } while (written < 0 && errno == EINTR);
}

std::string Hex(std::string_view bytes) {
  static constexpr char kDigits[] = "0123456789abcdef";
  std::string out;
  out.reserve(bytes.size() * 3);
  for (unsigned char byte : bytes) {
    if (!out.empty()) out += ' ';
    out += kDigits[byte >> 4];
    out += kDigits[byte & 0xF];
  }
  return out;
}

}  // namespace wrf::trace
