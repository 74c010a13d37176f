// Work cut into parts that run at once, a thread a part, on the processors the system has.
#include "platform/processor_parts.h"

#include <sched.h>
#include <unistd.h>

#include <algorithm>
#include <exception>
#include <thread>
#include <vector>

namespace wrf {

unsigned ProcessorCount() {
  // The processors of this process's affinity (taskset, a container's cpuset),
  // not all the machine has: more threads than those only take turns.
  static const unsigned count = [] {
    cpu_set_t mine;
    CPU_ZERO(&mine);
    if (::sched_getaffinity(0, sizeof mine, &mine) == 0) return static_cast<unsigned>(std::max(CPU_COUNT(&mine), 1));
    return std::max(std::thread::hardware_concurrency(), 1u);
  }();
  return count;
}

void RunInParts(std::size_t parts, const std::function<void(std::size_t)>& work) {
  // An exception may not leave a thread: each part's is kept for the caller.
  std::vector<std::exception_ptr> failures(parts);
  auto run = [&](std::size_t part) {
    try {
      work(part);
    } catch (...) {
      failures[part] = std::current_exception();
    }
  };
  std::vector<std::thread> helpers;
  helpers.reserve(parts > 0 ? parts - 1 : 0);
  for (std::size_t part = 1; part < parts; ++part) helpers.emplace_back(run, part);
  if (parts > 0) run(0);
  for (std::thread& helper : helpers) helper.join();
  for (const std::exception_ptr& failure : failures)
    if (failure) std::rethrow_exception(failure);
}

void FaultInPages(void* begin, std::size_t bytes, std::size_t parts) {
  static const auto page = static_cast<std::size_t>(::sysconf(_SC_PAGESIZE));
  auto* first = static_cast<unsigned char*>(begin);
  const std::size_t pages = (bytes + page - 1) / page;
  const std::size_t count = std::clamp<std::size_t>(parts, 1, std::max<std::size_t>(pages, 1));
  const std::size_t partPages = (pages + count - 1) / count;
  RunInParts(count, [&](std::size_t part) {
    for (std::size_t p = part * partPages; p < std::min(pages, (part + 1) * partPages); ++p) first[p * page] = 0;
  });
}

}  // namespace wrf
