// Fault injection for file steps: count a step's file operations, then make the Nth one fail.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace wrf::testing {

// The number of file operations (open, write, close, fsync, rename) that `action` performs.
int CountFileOperations(const std::function<void()>& action);

// While it lives, the `failAt`th file operation fails, and with `fromThenOn`
// every later one as well.
class FileFault {
 public:
  FileFault(int failAt, bool fromThenOn);
  // Every `period`th file operation fails: the period-th, twice that, and so on.
  struct Every {
    int period;
  };
  explicit FileFault(Every every);
  FileFault(const FileFault&) = delete;
  FileFault& operator=(const FileFault&) = delete;
  ~FileFault();
};

// What DeniedAccess makes the file system refuse, as permissions would.
enum class Denial {
  kUnreadable,        // the file cannot be opened at all (mode 000)
  kReadOnly,          // the file can be read, not written (mode 444)
  kReadOnlyDirectory  // the directory takes no new entries (mode 555)
};
// While it lives, calls on `path` fail with EACCES as `denial` says, for
// every user: permissions do not bind root, and the tests run as root too.
class DeniedAccess {
 public:
  DeniedAccess(const std::string& path, Denial denial);
  DeniedAccess(const DeniedAccess&) = delete;
  DeniedAccess& operator=(const DeniedAccess&) = delete;
  ~DeniedAccess();
};

// One way of failing a step's file operations, armed while its FileFault lives.
struct FaultPattern {
  std::string name;  // "once at 3", "from 3 on", "every 3"
  std::function<std::unique_ptr<FileFault>()> arm;
};
// For n from 1 to `operations`: the nth operation once, from the nth on, and every nth.
std::vector<FaultPattern> FaultPatterns(int operations);

}  // namespace wrf::testing
