// The free-heap figure that every "bytes free" test and text uses.
#pragma once

#include <chrono>
#include <cstdint>

namespace wrf {

class Memory {
 public:
  virtual ~Memory() = default;
  virtual std::uint64_t FreeHeap() = 0;
};

// Above this much free heap the run takes its big file buffer and says so at start.
inline constexpr std::uint64_t kPlentyOfMemoryBytes = 655360;
inline bool PlentyOfMemory(Memory& memory) { return memory.FreeHeap() > kPlentyOfMemoryBytes; }

// What the system says is available to this process. Asking is a system
// call, and loops ask before every line they read, so an answer is kept for a
// moment: free memory does not change meaningfully within it.
class SystemMemory : public Memory {
 public:
  std::uint64_t FreeHeap() override;

 private:
  static constexpr std::chrono::milliseconds kAnswerKept{50};
  std::chrono::steady_clock::time_point askedAt_{};
  std::uint64_t answer_ = 0;
  bool asked_ = false;
};

// A figure that tests set; it can be made to shrink with every call.
class FakeMemory : public Memory {
 public:
  explicit FakeMemory(std::uint64_t free) : free_(free) {}
  std::uint64_t FreeHeap() override;
  void Set(std::uint64_t free) { free_ = free; }
  // Each FreeHeap call after the first lowers the figure by `step`.
  void ShrinkEachCall(std::uint64_t step) { step_ = step; }

 private:
  std::uint64_t free_;
  std::uint64_t step_ = 0;
};

}  // namespace wrf
