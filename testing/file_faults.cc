// Fault injection for file steps: record the file calls a step makes, with their paths, and make the Nth one fail.
#include "testing/file_faults.h"

#include <algorithm>
#include <cerrno>
#include <filesystem>

#include "platform/files.h"

namespace wrf::testing {

namespace {

// Absolute, with no "." or ".." steps and no trailing separator.
std::filesystem::path Normal(const std::string& path) {
  // A relative name is resolved against the directory current at the time of the call. The
  // clean-up works on the text alone, so the file need not exist and symbolic links are not
  // followed.
  std::filesystem::path normal = std::filesystem::absolute(path).lexically_normal();
  // "/tmp/x/" has an empty filename part, so its parent path "/tmp/x" is taken; both spellings
  // then compare equal.
  return normal.has_filename() ? normal : normal.parent_path();
}

RecordedFileCall Recorded(const files::FileCall& call) {
  return {call.op, call.path.empty() ? std::string() : Normal(call.path).string(), call.writing};
}

}  // namespace

FileCalls RecordFileCalls(const std::function<void()>& action) {
  FileCalls calls;
  files::SetPathFaultHook([&calls](const files::FileCall& call) {
    calls.push_back(Recorded(call));
    return 0;
  });
  action();
  // The hook refers to the local list, so it is taken off before the function returns.
  files::SetPathFaultHook(nullptr);
  return calls;
}

int CountFileOperations(const std::function<void()>& action) {
  return static_cast<int>(RecordFileCalls(action).size());
}

bool OpenedForWriting(const FileCalls& calls, const std::string& path) {
  const std::string normal = Normal(path).string();
  return std::any_of(calls.begin(), calls.end(), [&](const RecordedFileCall& call) {
    return call.op == files::Operation::kOpen && call.writing && call.path == normal;
  });
}

bool RenamedOnto(const FileCalls& calls, const std::string& path) {
  const std::string normal = Normal(path).string();
  return std::any_of(calls.begin(), calls.end(), [&](const RecordedFileCall& call) {
    return call.op == files::Operation::kRename && call.path == normal;
  });
}

bool ChangesAnyFile(const FileCalls& calls) {
  return std::any_of(calls.begin(), calls.end(), [](const RecordedFileCall& call) {
    switch (call.op) {
      case files::Operation::kOpen:
        return call.writing;
      case files::Operation::kWrite:
      case files::Operation::kFsync:
      case files::Operation::kRename:
      case files::Operation::kTruncate:
        return true;
      // Closing a file and checking access leave its contents and name alone.
      default:
        return false;
    }
  });
}

void FileFault::Arm(std::function<bool(int)> fails) {
  files::SetPathFaultHook([this, fails = std::move(fails)](const files::FileCall& call) {
    // The call is recorded before the verdict, so the list's size is its number, counted from 1,
    // and a failed call is listed too.
    calls_.push_back(Recorded(call));
    return fails(static_cast<int>(calls_.size())) ? EIO : 0;
  });
}

FileFault::FileFault(int failAt, bool fromThenOn) {
  // With failAt 3, call 3 fails and call 4 succeeds, unless fromThenOn is set; then 4 and later
  // ones fail as well.
  Arm([failAt, fromThenOn](int n) { return fromThenOn ? n >= failAt : n == failAt; });
}

FileFault::FileFault(Every every) {
  // A period of 3 fails calls 3, 6 and 9. The period must not be 0, as it is the divisor.
  Arm([period = every.period](int n) { return n % period == 0; });
}

// The hook holds a pointer to this object, so it must not outlive it; copying is deleted for the
// same reason.
FileFault::~FileFault() { files::SetPathFaultHook(nullptr); }

namespace {

// Expects `denied` already normalised, since only the call's own path is normalised here. Calls on
// a descriptor carry no path and are never refused.
bool Refused(const files::FileCall& call, const std::filesystem::path& denied, Denial denial) {
  if (call.path.empty()) return false;
  const std::filesystem::path path = Normal(call.path);
  switch (denial) {
    case Denial::kUnreadable:
      return call.op == files::Operation::kOpen && path == denied;
    case Denial::kReadOnly:
      return path == denied &&
             (call.op == files::Operation::kAccess || (call.op == files::Operation::kOpen && call.writing));
    case Denial::kReadOnlyDirectory:
      // Only direct children of the directory count. Opening an existing file for writing passes,
      // because that adds no entry; creating one or renaming onto a name there is refused.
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
  // Two operations give six patterns, and zero give none. Each lambda copies n, because it runs
  // only after the loop is over.
  for (int n = 1; n <= operations; ++n) {
    const std::string at = std::to_string(n);
    patterns.push_back({"once at " + at, [n] { return std::make_unique<FileFault>(n, false); }});
    patterns.push_back({"from " + at + " on", [n] { return std::make_unique<FileFault>(n, true); }});
    patterns.push_back({"every " + at, [n] { return std::make_unique<FileFault>(FileFault::Every{n}); }});
  }
  return patterns;
}

}  // namespace wrf::testing
