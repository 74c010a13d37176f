// Fault injection for file steps: count a step's file operations, then make the Nth one fail.
#include "testing/file_faults.h"

#include "platform/files.h"

namespace wrf::testing {

int CountFileOperations(const std::function<void()>& action) {
  int count = 0;
  files::SetFaultHook([&count](files::Operation) {
    ++count;
    return false;
  });
  action();
  files::SetFaultHook(nullptr);
  return count;
}

FileFault::FileFault(int failAt, bool fromThenOn) {
  files::SetFaultHook([failAt, fromThenOn, count = 0](files::Operation) mutable {
    ++count;
    return fromThenOn ? count >= failAt : count == failAt;
  });
}

FileFault::FileFault(Every every) {
  files::SetFaultHook([period = every.period, count = 0](files::Operation) mutable { return ++count % period == 0; });
}

FileFault::~FileFault() { files::SetFaultHook(nullptr); }

std::vector<FaultPattern> FaultPatterns(int operations) {
  std::vector<FaultPattern> patterns;
  for (int n = 1; n <= operations; ++n) {
    const std::string at = std::to_string(n);
    patterns.push_back({"once at " + at, [n] { return std::make_unique<FileFault>(n, false); }});
    patterns.push_back({"from " + at + " on", [n] { return std::make_unique<FileFault>(n, true); }});
    patterns.push_back({"every " + at, [n] { return std::make_unique<FileFault>(FileFault::Every{n}); }});
  }
  return patterns;
}

}  // namespace wrf::testing
