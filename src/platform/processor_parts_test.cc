// Parts of a work run at once: each part once, every part ended before the return, failures passed on.
#include "platform/processor_parts.h"

#include <gtest/gtest.h>

#include <atomic>
#include <new>
#include <stdexcept>
#include <thread>
#include <vector>

namespace wrf {
namespace {

TEST(RunInParts, RunsEachPartOnceAndWaitsForAll) {
  // With 0 parts nothing is called and both vectors are empty; 1 part starts no helper, while 7
  // start six.
  for (std::size_t parts : {0u, 1u, 2u, 7u}) {
    std::vector<int> runs(parts, 0);
    RunInParts(parts, [&](std::size_t part) {
      std::this_thread::sleep_for(std::chrono::milliseconds(part == 0 ? 0 : 5));  // the helpers end last
      // Each part touches only its own element, so plain ints do without a lock, and the joins
      // make the writes visible below.
      ++runs[part];
    });
    EXPECT_EQ(runs, std::vector<int>(parts, 1)) << parts << " parts";
  }
}

TEST(RunInParts, PartZeroRunsOnTheCallingThread) {
  // A default id matches no running thread, so the check also fails if part 0 never runs.
  std::thread::id first;
  RunInParts(3, [&](std::size_t part) {
    if (part == 0) first = std::this_thread::get_id();
  });
  EXPECT_EQ(first, std::this_thread::get_id());
}

TEST(RunInParts, AFailingPartIsThrownAfterTheOthersEnded) {
  struct Case {
    const char* name;
    std::size_t failing;
  };
  for (const Case& c : {Case{"the calling thread's part", 0}, Case{"a helper's part", 2}}) {
    std::atomic<int> ended{0};
    EXPECT_THROW(RunInParts(4,
                            [&](std::size_t part) {
                              if (part == c.failing) throw std::bad_alloc();
                              // The delay lets the failure come first: rethrowing before the joins
                              // would likely leave the count below 3.
                              std::this_thread::sleep_for(std::chrono::milliseconds(5));
                              ++ended;
                            }),
                 std::bad_alloc)
        << c.name;
    EXPECT_EQ(ended.load(), 3) << c.name;
  }
}

}  // namespace
}  // namespace wrf
