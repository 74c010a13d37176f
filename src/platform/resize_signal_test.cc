// The terminal's resize signal (SIGWINCH) as a descriptor that a poll can wait on.
#include "platform/resize_signal.h"

#include <gtest/gtest.h>
#include <poll.h>

namespace wrf {
namespace {

bool Readable(int fd) {
  pollfd p{fd, POLLIN, 0};
  return ::poll(&p, 1, 0) == 1;
}

TEST(ResizeSignal, EachBurstOfResizesIsTakenOnce) {
  ResizeSignal resize;
  EXPECT_FALSE(resize.Take());
  EXPECT_FALSE(Readable(resize.fd()));
  std::raise(SIGWINCH);
  std::raise(SIGWINCH);
  EXPECT_TRUE(Readable(resize.fd()));
  EXPECT_TRUE(resize.Take());
  EXPECT_FALSE(resize.Take());
  EXPECT_FALSE(Readable(resize.fd()));
}

TEST(ResizeSignal, PutsThePreviousHandlerBack) {
  struct sigaction before {};
  sigaction(SIGWINCH, nullptr, &before);
  { ResizeSignal resize; }
  struct sigaction after {};
  sigaction(SIGWINCH, nullptr, &after);
  EXPECT_EQ(after.sa_handler, before.sa_handler);
}

}  // namespace
}  // namespace wrf
