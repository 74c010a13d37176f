// The terminal's resize signal (SIGWINCH) as a descriptor that a poll can wait on.
#include "platform/resize_signal.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>

namespace wrf {
namespace {

volatile sig_atomic_t signalPipe = -1;

void OnResize(int) {
  int saved = errno;
  char byte = 1;
  ssize_t written = ::write(signalPipe, &byte, 1);  // a full pipe already says "resized"
  (void)written;
  errno = saved;
}

}  // namespace

ResizeSignal::ResizeSignal() {
  if (::pipe2(pipe_, O_CLOEXEC | O_NONBLOCK) != 0) return;
  signalPipe = pipe_[1];
  struct sigaction action {};
  action.sa_handler = OnResize;
  action.sa_flags = SA_RESTART;  // other reads and writes of the program go on undisturbed
  sigemptyset(&action.sa_mask);
  sigaction(SIGWINCH, &action, &previous_);
}

ResizeSignal::~ResizeSignal() {
  if (pipe_[0] < 0) return;
  sigaction(SIGWINCH, &previous_, nullptr);
  signalPipe = -1;
  ::close(pipe_[0]);
  ::close(pipe_[1]);
}

bool ResizeSignal::Take() {
  if (pipe_[0] < 0) return false;
  bool resized = false;
  char buffer[64];
  while (::read(pipe_[0], buffer, sizeof buffer) > 0) resized = true;
  return resized;
}

}  // namespace wrf
