// Fault injection for file steps: record the file calls a step makes, with their paths, and make the Nth one fail.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/files.h"

namespace wrf::testing {

// One call the file seam saw. `path` is absolute and normal ("/tmp/x/m"), or
// empty for a call on a descriptor (write, close, fsync).
struct RecordedFileCall {
  files::Operation op;
  std::string path;
  bool writing;
};
using FileCalls = std::vector<RecordedFileCall>;

// The file calls (open, write, close, fsync, rename, truncate, access check) that `action` makes, in order.
FileCalls RecordFileCalls(const std::function<void()>& action);
// How many there are.
int CountFileOperations(const std::function<void()>& action);

// What the calls did to `path`: opened it for writing itself (a replacement writes a file beside it
// instead); renamed a file onto it.
bool OpenedForWriting(const FileCalls& calls, const std::string& path);
bool RenamedOnto(const FileCalls& calls, const std::string& path);
// True when any call could change a file: an open for writing, a write, an fsync, a rename or a truncate.
bool ChangesAnyFile(const FileCalls& calls);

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

  // Every call made while it lived, the failed ones too.
  const FileCalls& calls() const { return calls_; }

 private:
  // Arms the hook: a call fails when `fails` says so for its number (1 for the first).
  void Arm(std::function<bool(int)> fails);

  FileCalls calls_;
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
