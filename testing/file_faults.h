// Fault injection for file steps: count a step's file operations, then make the Nth one fail.
#pragma once

#include <functional>

namespace wrf::testing {

// The number of file operations (open, write, close, fsync, rename) that `action` performs.
int CountFileOperations(const std::function<void()>& action);

// While it lives, the `failAt`th file operation fails, and with `fromThenOn`
// every later one as well.
class FileFault {
 public:
  FileFault(int failAt, bool fromThenOn);
  FileFault(const FileFault&) = delete;
  FileFault& operator=(const FileFault&) = delete;
  ~FileFault();
};

}  // namespace wrf::testing
