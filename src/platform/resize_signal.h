// The terminal's resize signal (SIGWINCH) as a descriptor that a poll can wait on.
#pragma once

#include <csignal>

namespace wrf {

// One at a time: installs the handler while it lives and puts the old one back afterwards.
class ResizeSignal {
 public:
  ResizeSignal();
  ResizeSignal(const ResizeSignal&) = delete;
  ResizeSignal& operator=(const ResizeSignal&) = delete;
  ~ResizeSignal();

  // Readable after a resize, until Take.
  int fd() const { return pipe_[0]; }
  // True once for all resizes since the last call.
  bool Take();

 private:
  int pipe_[2] = {-1, -1};
  struct sigaction previous_ {};
};

}  // namespace wrf
