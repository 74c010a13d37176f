// The BIOS tick counter and the DOS clock: ticks at 18.2 Hz, date and time of day, delays.
#include "platform/clock.h"

#include <chrono>
#include <ctime>
#include <thread>

namespace wrf {
namespace {
// 1193180 / 65536 ticks a second: 18.2065 Hz, or about 54.925 ms a tick.
constexpr double kTicksPerSecond = 1193180.0 / 65536.0;
}  // namespace

std::uint32_t SystemClock::Ticks() {
  using namespace std::chrono;
  double seconds = duration<double>(steady_clock::now().time_since_epoch()).count();
  return static_cast<std::uint32_t>(static_cast<std::uint64_t>(seconds * kTicksPerSecond));
}

DateTime SystemClock::Now() {
  using namespace std::chrono;
  auto now = system_clock::now();
  std::time_t seconds = system_clock::to_time_t(now);
  std::tm local{};
  localtime_r(&seconds, &local);
  DateTime t;
  t.year = local.tm_year + 1900;
  t.month = local.tm_mon + 1;
  t.day = local.tm_mday;
  t.dayOfWeek = local.tm_wday;
  t.hour = local.tm_hour;
  t.minute = local.tm_min;
  t.second = local.tm_sec;
  t.hundredths = static_cast<int>(duration_cast<milliseconds>(now.time_since_epoch()).count() % 1000 / 10);
  return t;
}

void SystemClock::Delay(unsigned milliseconds) { std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds)); }

void FakeClock::Delay(unsigned milliseconds) {
  delayed_ += milliseconds;
  unsigned scaled = delayRemainder_ + milliseconds * 182;  // ticks x 10000
  ticks_ += scaled / 10000;
  delayRemainder_ = scaled % 10000;
}

}  // namespace wrf
