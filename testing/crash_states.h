// The crash-state explorer: every state a crash could leave a run's files in, built from the file calls the run makes.
//
// A run is made in a child process, in a fresh directory, while the file seam
// counts its calls. A crash before call k is the child ending there: every
// call before k has happened, and in a second state of the same moment every
// write not yet synced is lost as well (each file whose data was written
// after its last fsync gets its bytes of that fsync back). Names (creations,
// renames, links, removals) are taken to reach the disk in the order they were
// made, as a journalling file system keeps them. Faults are made the same way:
// the kth call alone answers EINTR, EAGAIN, EIO or a short write.
#pragma once

#include <functional>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace wrf::testing {

struct CrashScene {
  std::string name;
  std::map<std::string, std::string> files;  // the directory before: relative name -> bytes
  // The files that must be old or new, whole; the first is the one a run made
  // again must mend (counters may count a crashed run's pick once more).
  std::vector<std::string> watched;
  std::function<void()> run;  // made in the directory, in a child process
  // A reply whose tearline block may stand in a work file beside it meanwhile.
  std::optional<std::string> tearlineReply;
  std::string tearlineBlock;
  // When the run, made again after any crash, must give what one undisturbed run gives.
  bool rerunMendsIt = false;
  // The contents as compared: where a crash may change a choice (which tagline
  // a fair pick takes), the choice made the same.
  std::function<std::string(std::string)> normal = [](std::string bytes) { return bytes; };
};

struct ExplorerFigures {
  int calls = 0;                      // file calls of one undisturbed run
  int states = 0;                     // crash states and faulted runs looked at
  int broken = 0;                     // those that break an invariant
  std::vector<std::string> failures;  // the first few, said
};

// Every crash state of the scene (before each call, and after the last, each
// with and without the unsynced data) checked against the invariants.
ExplorerFigures ExploreCrashStates(const CrashScene& scene);
// Each call of the scene faulted alone, with each of EINTR, EAGAIN, EIO and a
// short write: an interrupted call or a short write changes nothing of the
// result; a failing one leaves the watched files old or new.
ExplorerFigures ExploreFaults(const CrashScene& scene);

}  // namespace wrf::testing
