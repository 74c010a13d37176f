// The free-heap figure that every "bytes free" test and text uses.
#include "platform/memory.h"

#include <sys/sysinfo.h>

namespace wrf {

std::uint64_t SystemMemory::FreeHeap() {
  struct sysinfo info{};
  if (sysinfo(&info) != 0) return 0;
  return static_cast<std::uint64_t>(info.freeram + info.bufferram) * info.mem_unit;
}

std::uint64_t FakeMemory::FreeHeap() {
  std::uint64_t now = free_;
  free_ = free_ > step_ ? free_ - step_ : 0;
  return now;
}

}  // namespace wrf
