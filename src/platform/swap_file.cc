// The swap file that running another program prepares: a unique file in a directory, removed when it goes.
#include "platform/swap_file.h"

#include <fcntl.h>
#include <stdlib.h>
#include <unistd.h>

#include <utility>
#include <vector>

namespace wrf {

std::optional<SwapFile> SwapFile::Create(const std::string& directory, std::uint64_t bytes, bool reserve) {
  std::string pattern = directory;
  if (pattern.empty() || pattern.back() != '/') pattern += '/';
  pattern += ".wrfswap-XXXXXX";
  std::vector<char> name(pattern.begin(), pattern.end());
  name.push_back('\0');
  int fd = ::mkostemp(name.data(), O_CLOEXEC);
  if (fd < 0) return std::nullopt;
  SwapFile file(name.data());
  bool reserved = !reserve || bytes == 0 || ::pwrite(fd, "", 1, static_cast<off_t>(bytes - 1)) == 1;
  bool closed = ::close(fd) == 0;
  if (!reserved || !closed) return std::nullopt;  // the destructor removes it
  return file;
}

SwapFile::SwapFile(SwapFile&& other) noexcept : path_(std::exchange(other.path_, {})) {}

SwapFile::~SwapFile() {
  if (!path_.empty()) ::unlink(path_.c_str());
}

}  // namespace wrf
