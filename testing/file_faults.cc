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

FileFault::~FileFault() { files::SetFaultHook(nullptr); }

}  // namespace wrf::testing
