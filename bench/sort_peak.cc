// The selector's sort on a big taglines file: its time and the memory it takes beyond the loaded list's.
// Usage: wrf_sort_peak FILE. Prints the resident memory before the load, after it, the peak during the
// sort (the high-water mark is reset after the load), and the sort's wall time.
#include <chrono>
#include <cstdio>
#include <fstream>
#include <string>

#include "platform/memory.h"
#include "selector/tagline_sort.h"
#include "steps/taglines.h"
#include "testing/fake_ui.h"
#include "text/stand_ins.h"

namespace {

// A field of /proc/self/status, in KB.
long StatusKb(const std::string& field) {
  std::ifstream status("/proc/self/status");
  for (std::string line; std::getline(status, line);)
    if (line.rfind(field + ":", 0) == 0) return std::stol(line.substr(field.size() + 1));
  return -1;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: wrf_sort_peak FILE\n");
    return 2;
  }
  const long before = StatusKb("VmRSS");
  wrf::testing::FakeUi ui(true);
  wrf::SystemMemory memory;
  wrf::StandIns standIns;
  wrf::TaglinesLoad load = wrf::ReadTaglines(argv[1], ui, memory, standIns);
  const long loaded = StatusKb("VmRSS");
  std::ofstream("/proc/self/clear_refs") << "5";  // the high-water mark starts again from here
  const auto start = std::chrono::steady_clock::now();
  wrf::SortGroups(load.list);
  const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
  const long peak = StatusKb("VmHWM");
  std::printf(
      "entries %zu\nRSS before the load %ld KB\nRSS of the loaded list %ld KB\npeak during the sort %ld KB"
      "\npeak / loaded list %.3f\nsort %.1f ms\n",
      load.list.count(), before, loaded - before, peak - before, double(peak - before) / double(loaded - before), ms);
  return load.loadError == 0 ? 0 : 1;
}
