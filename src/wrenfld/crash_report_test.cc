// REPORT.ERR and the console explanation after a run-time error.
#include "wrenfld/crash_report.h"

#include <gtest/gtest.h>

#include "testing/temp_dir.h"

namespace wrf {
namespace {

TEST(CrashReport, WritesTheFiveLinesAndTheExplanation) {
  struct Case {
    CrashInfo info;
    const char* addressLine;
  };
  // The first address has the halves 0x1234 and 0x0042, in decimal 4660 and 66; the second is zero
  // and so takes the line without an address.
  const Case cases[] = {
      {{100, (0x1234u << 16) | 0x0042u}, "Error address: 4660:66"},
      {{255, 0}, "Error was caused because of an abnormal termination."},
  };
  for (const Case& c : cases) {
    testing::TempDir dir;
    FakeClock clock;
    // Single-digit day, hour, minute and second check the zero padding: 05-Mar-94 and 09:07:05.
    clock.Set({1994, 3, 5, 6, 9, 7, 5, 0});
    CapturedConsole console;
    WriteCrashReport(c.info, console, clock);
    // Lines in the file end in CR LF, while the console text below has a bare newline.
    EXPECT_EQ(testing::ReadFile(dir / "REPORT.ERR"),
              "The following error occoured in Wrenfold (05-Mar-94, 09:07:05):\r\n"
              "Error #: " +
                  std::to_string(c.info.number) + "\r\n" + c.addressLine +
                  "\r\n\r\nPlease report on the error, and elabroate where and when it happened.\r\n");
    EXPECT_TRUE(console.text().starts_with("Internal error happened in WRENFLD.\n"));
    EXPECT_TRUE(console.text().ends_with("elabroate where and when this error happened.\n"));
  }
}

}  // namespace
}  // namespace wrf
