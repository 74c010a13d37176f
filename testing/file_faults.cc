// Fault injection for file steps: count a step's file operations, then make the Nth one fail.
#include "testing/file_faults.h"

#include <cerrno>
#include <filesystem>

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

namespace {

// Absolute, with no "." or ".." steps and no trailing separator.
std::filesystem::path Normal(const std::string& path) {
  std::filesystem::path normal = std::filesystem::absolute(path).lexically_normal();
  return normal.has_filename() ? normal : normal.parent_path();
}

bool Refused(const files::FileCall& call, const std::filesystem::path& denied, Denial denial) {
  if (call.path.empty()) return false;
  const std::filesystem::path path = Normal(call.path);
  switch (denial) {
    case Denial::kUnreadable:
      return call.op == files::Operation::kOpen && path == denied;
    case Denial::kReadOnly:
      return path == denied && (call.op == files::Operation::kAccess || (call.op == files::Operation::kOpen && call.writing));
    case Denial::kReadOnlyDirectory:
      return path.parent_path() == denied &&
             (call.op == files::Operation::kRename ||
              (call.op == files::Operation::kOpen && call.writing && !std::filesystem::exists(path)));
  }
  return false;
}

}  // namespace

DeniedAccess::DeniedAccess(const std::string& path, Denial denial) {
  files::SetPathFaultHook([denied = Normal(path), denial](const files::FileCall& call) {
    return Refused(call, denied, denial) ? EACCES : 0;
  });
}

DeniedAccess::~DeniedAccess() { files::SetPathFaultHook(nullptr); }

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
