// The BIOS tick counter and the DOS clock: ticks at 18.2 Hz, date and time of day, delays.
#pragma once

#include <cstdint>

#include "base/date_time.h"

namespace wrf {

class Clock {
 public:
  virtual ~Clock() = default;
  // Ticks since midnight at 18.2 a second, as the BIOS counted them.
  virtual std::uint32_t Ticks() = 0;
  virtual DateTime Now() = 0;
  virtual void Delay(unsigned milliseconds) = 0;
};

// Ticks from the monotonic clock, date and time from the system's local time.
class SystemClock : public Clock {
 public:
  std::uint32_t Ticks() override;
  DateTime Now() override;
  void Delay(unsigned milliseconds) override;
};

// A clock that moves only when told: tests set the date and advance ticks.
class FakeClock : public Clock {
 public:
  std::uint32_t Ticks() override { return ticks_; }
  DateTime Now() override { return now_; }
  // A delay passes at once, moving the ticks on by the time it stands for.
  void Delay(unsigned milliseconds) override;

  void Set(const DateTime& now) { now_ = now; }
  void AdvanceTicks(std::uint32_t ticks) { ticks_ += ticks; }
  unsigned delayedMilliseconds() const { return delayed_; }

 private:
  std::uint32_t ticks_ = 0;
  DateTime now_;
  unsigned delayed_ = 0;
  unsigned delayRemainder_ = 0;
};

}  // namespace wrf
