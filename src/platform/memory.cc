// The free-heap figure that every "bytes free" test and text uses.
#include "platform/memory.h"

#include <sys/sysinfo.h>

namespace wrf {

std::uint64_t SystemMemory::FreeHeap() {
  auto now = std::chrono::steady_clock::now();
  if (asked_ && now - askedAt_ < kAnswerKept) return answer_;
  struct sysinfo info {};
  answer_ = sysinfo(&info) == 0 ? static_cast<std::uint64_t>(info.freeram + info.bufferram) * info.mem_unit : 0;
  askedAt_ = now;
  asked_ = true;
  return answer_;
}

std::uint64_t FakeMemory::FreeHeap() {
  std::uint64_t now = free_;
  free_ = free_ > step_ ? free_ - step_ : 0;
  return now;
}

}  // namespace wrf
