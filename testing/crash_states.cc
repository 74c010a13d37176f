// The crash-state explorer: every state a crash could leave a run's files in, built from the file calls the run makes.
#include "testing/crash_states.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>

#include "platform/files.h"
#include "testing/temp_dir.h"

namespace wrf::testing {
namespace {

constexpr const char* kMissing = "<no file>";
constexpr std::size_t kFailuresSaid = 5;

std::string Contents(const std::string& path) {
  return std::filesystem::exists(path) ? ReadFile(path) : std::string(kMissing);
}

std::string ReadAll(int fd) {
  std::string bytes;
  char chunk[65536];
  for (ssize_t got; (got = ::read(fd, chunk, sizeof chunk)) != 0;) {
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) break;
    bytes.append(chunk, static_cast<std::size_t>(got));
  }
  return bytes;
}

// What a child does with the calls the seam shows it.
struct ChildPlan {
  int stopAt = 0;             // ends the child before this call (0: never)
  bool dropUnsynced = false;  // and loses what was written since each file's last fsync
  int faultAt = 0;            // this call answers `fault`
  int fault = 0;
  bool recordContents = false;  // sends the watched files' contents before each call
};

// The data of the files written since their last fsync, as it was at that fsync.
class UnsyncedData {
 public:
  void Written(int fd) {
    struct stat st;
    if (fd < 0 || ::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || synced_.count(st.st_ino)) return;
    const std::string self = "/proc/self/fd/" + std::to_string(fd);
    int reader = ::open(self.c_str(), O_RDONLY | O_CLOEXEC);
    int writer = ::open(self.c_str(), O_WRONLY | O_CLOEXEC);
    if (reader < 0 || writer < 0) return;
    synced_[st.st_ino] = {ReadAll(reader), writer};
    ::close(reader);
  }
  void Synced(int fd) {
    struct stat st;
    if (fd < 0 || ::fstat(fd, &st) != 0) return;
    auto found = synced_.find(st.st_ino);
    if (found == synced_.end()) return;
    ::close(found->second.fd);
    synced_.erase(found);
  }
  // Every file written since its last fsync gets its synced bytes back.
  void Drop() {
    for (auto& [inode, file] : synced_) {
      if (::ftruncate(file.fd, 0) != 0) continue;
      (void)!::pwrite(file.fd, file.bytes.data(), file.bytes.size(), 0);
    }
  }

 private:
  struct SyncedFile {
    std::string bytes;
    int fd;
  };
  std::map<ino_t, SyncedFile> synced_;
};

void SendContents(int out, const CrashScene& scene) {
  for (const std::string& name : scene.watched) {
    const std::string bytes = scene.normal(Contents(name));
    const std::size_t size = bytes.size();
    (void)!::write(out, &size, sizeof size);
    (void)!::write(out, bytes.data(), bytes.size());
  }
}

struct ChildResult {
  int calls = 0;
  std::vector<std::set<std::string>> seen;  // each watched file's contents at each call
};

// Makes the scene's run in a child in the current directory, as `plan` says.
ChildResult RunChild(const CrashScene& scene, const ChildPlan& plan) {
  int pipeFds[2];
  if (::pipe(pipeFds) != 0) return {};
  pid_t pid = ::fork();
  if (pid == 0) {
    ::close(pipeFds[0]);
    int null = ::open("/dev/null", O_WRONLY);
    ::dup2(null, STDOUT_FILENO);
    ::dup2(null, STDERR_FILENO);
    int calls = 0;
    UnsyncedData unsynced;
    auto end = [&] {
      if (plan.dropUnsynced) unsynced.Drop();
      (void)!::write(pipeFds[1], &calls, sizeof calls);
      ::_exit(0);
    };
    files::SetPathFaultHook([&](const files::FileCall& call) {
      ++calls;
      if (plan.recordContents) SendContents(pipeFds[1], scene);
      if (calls == plan.stopAt) end();
      if (call.op == files::Operation::kWrite || call.op == files::Operation::kTruncate) unsynced.Written(call.fd);
      if (call.op == files::Operation::kFsync) unsynced.Synced(call.fd);
      return calls == plan.faultAt ? plan.fault : 0;
    });
    try {
      scene.run();
    } catch (...) {
    }
    files::SetPathFaultHook(nullptr);
    if (plan.recordContents) SendContents(pipeFds[1], scene);
    end();
  }
  ::close(pipeFds[1]);
  const std::string bytes = ReadAll(pipeFds[0]);
  ::close(pipeFds[0]);
  ::waitpid(pid, nullptr, 0);
  ChildResult result;
  result.seen.resize(scene.watched.size());
  std::size_t at = 0;
  // The contents records, then the count of calls, last.
  while (plan.recordContents && at + sizeof(int) < bytes.size()) {
    for (std::size_t i = 0; i < scene.watched.size() && at < bytes.size() - sizeof(int); ++i) {
      std::size_t size = 0;
      bytes.copy(reinterpret_cast<char*>(&size), sizeof size, at);
      at += sizeof size;
      result.seen[i].insert(bytes.substr(at, size));
      at += size;
    }
  }
  if (bytes.size() >= sizeof(int))
    bytes.copy(reinterpret_cast<char*>(&result.calls), sizeof(int), bytes.size() - sizeof(int));
  return result;
}

void PutFiles(const CrashScene& scene, const TempDir& dir) {
  for (const auto& [name, bytes] : scene.files) {
    std::filesystem::create_directories(std::filesystem::path(dir / name).parent_path());
    WriteFile(dir / name, bytes);
  }
}

// The undisturbed run: its calls, every content the watched files had, and their end.
struct Reference {
  int calls = 0;
  std::vector<std::set<std::string>> allowed;
  std::vector<std::string> final;
};

Reference RunReference(const CrashScene& scene) {
  TempDir dir;
  PutFiles(scene, dir);
  ChildPlan plan;
  plan.recordContents = true;
  ChildResult result = RunChild(scene, plan);
  Reference reference{result.calls, result.seen, {}};
  for (const std::string& name : scene.watched) reference.final.push_back(scene.normal(Contents(dir / name)));
  return reference;
}

// The work files beside the reply that hold the tearline block.
int BlocksKept(const TempDir& dir, const std::string& block) {
  int kept = 0;
  for (const std::string& name : HiddenNames(dir.path())) {
    const std::string bytes = ReadFile(dir / name);
    // After the line naming the reply and the one giving the cut point.
    const std::size_t secondLine = bytes.find('\n', bytes.find('\n') + 1);
    if (secondLine != std::string::npos && bytes.substr(secondLine + 1) == block) ++kept;
  }
  return kept;
}

// What in the directory breaks an invariant; empty when none does.
std::string Broken(const CrashScene& scene, const Reference& reference, const TempDir& dir) {
  for (std::size_t i = 0; i < scene.watched.size(); ++i)
    if (!reference.allowed[i].count(scene.normal(Contents(dir / scene.watched[i]))))
      return scene.watched[i] + " is neither old nor new: '" + Contents(dir / scene.watched[i]) + "'";
  if (scene.tearlineReply) {
    const std::string reply = Contents(dir / *scene.tearlineReply);
    const int kept = BlocksKept(dir, scene.tearlineBlock);
    if (reply.find(scene.tearlineBlock) == std::string::npos && kept != 1)
      return "the tearline block is in the reply and in " + std::to_string(kept) + " work files";
  }
  return {};
}

// The run made once more must mend whatever the crash left.
std::string BrokenAfterRerun(const CrashScene& scene, const Reference& reference, const TempDir& dir) {
  if (!scene.rerunMendsIt) return {};
  RunChild(scene, ChildPlan{});
  const std::string& mended = scene.watched[0];
  if (scene.normal(Contents(dir / mended)) != reference.final[0])
    return "after one more run " + mended + " is '" + Contents(dir / mended) + "'";
  if (!HiddenNames(dir.path()).empty()) return "after one more run a work file is left: " + HiddenNames(dir.path())[0];
  return {};
}

void Count(ExplorerFigures& figures, const std::string& state, const std::string& broken) {
  ++figures.states;
  if (broken.empty()) return;
  ++figures.broken;
  if (figures.failures.size() < kFailuresSaid) figures.failures.push_back(state + ": " + broken);
}

}  // namespace

ExplorerFigures ExploreCrashStates(const CrashScene& scene) {
  const Reference reference = RunReference(scene);
  ExplorerFigures figures;
  figures.calls = reference.calls;
  for (int stopAt = 1; stopAt <= reference.calls + 1; ++stopAt) {
    for (bool drop : {false, true}) {
      TempDir dir;
      PutFiles(scene, dir);
      ChildPlan plan;
      plan.stopAt = stopAt;
      plan.dropUnsynced = drop;
      RunChild(scene, plan);
      const std::string state =
          scene.name + ", crash before call " + std::to_string(stopAt) + (drop ? ", unsynced data lost" : "");
      std::string broken = Broken(scene, reference, dir);
      if (broken.empty()) broken = BrokenAfterRerun(scene, reference, dir);
      Count(figures, state, broken);
    }
  }
  return figures;
}

ExplorerFigures ExploreFaults(const CrashScene& scene) {
  const Reference reference = RunReference(scene);
  ExplorerFigures figures;
  figures.calls = reference.calls;
  struct Fault {
    const char* name;
    int answer;
    bool changesNothing;
  };
  const Fault faults[] = {{"EINTR", EINTR, true},
                          {"a short write", files::kShortWrite, true},
                          {"EAGAIN", EAGAIN, false},
                          {"EIO", EIO, false}};
  for (int at = 1; at <= reference.calls; ++at) {
    for (const Fault& fault : faults) {
      TempDir dir;
      PutFiles(scene, dir);
      ChildPlan plan;
      plan.faultAt = at;
      plan.fault = fault.answer;
      RunChild(scene, plan);
      const std::string state = scene.name + ", " + fault.name + " at call " + std::to_string(at);
      std::string broken;
      if (fault.changesNothing) {
        for (std::size_t i = 0; i < scene.watched.size() && broken.empty(); ++i)
          if (scene.normal(Contents(dir / scene.watched[i])) != reference.final[i])
            broken =
                scene.watched[i] + " differs from an undisturbed run's: '" + Contents(dir / scene.watched[i]) + "'";
      } else {
        broken = Broken(scene, reference, dir);
      }
      Count(figures, state, broken);
    }
  }
  return figures;
}

}  // namespace wrf::testing
