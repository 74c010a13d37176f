// The report a run-time error leaves: an explanation on the console and REPORT.ERR.
#include "wrenfld/crash_report.h"

#include <string>
#include <string_view>

#include "base/text_utils.h"
#include "platform/files.h"

namespace wrf {
namespace {

// The closing lines serve the case where REPORT.ERR could not be made: the whole text is printed
// before the file is tried.
constexpr std::string_view kExplanation[] = {
    "Internal error happened in WRENFLD.",
    "It might be caused because of errored internal process,",
    "or due to the current environment of your computer.",
    "Wrenfold created in the current directory a file called",
    "REPORT.ERR. Please send the text of REPORT.ERR to the",
    "developers of Wrenfold, with a few words on what you were",
    "doing when it happened.",
    "If REPORT.ERR cannot be found, please copy the runtime error",
    "line that follows these lines, send it as well, and",
    "elabroate where and when this error happened.",
};

// Zero stands for "no address known". Otherwise the upper and lower 16 bits are written in decimal
// with a colon between: 0x12340042 gives "4660:66".
std::string AddressLine(std::uint32_t address) {
  if (address == 0) return "Error was caused because of an abnormal termination.";
  return "Error address: " + std::to_string(address >> 16) + ":" + std::to_string(address & 0xFFFF);
}

}  // namespace

void WriteCrashReport(const CrashInfo& info, Console& console, Clock& clock) {
  for (std::string_view line : kExplanation) console.WriteLine(line);
  DateTime now = clock.Now();
  files::TextWriter report;
  // When the file cannot be created the report ends here without a word; the explanation is on the
  // console by then.
  if (report.Create("REPORT.ERR") != files::kOk) return;
  report.WriteLine("The following error occoured in Wrenfold (" + DateTextWithMonth(now) + ", " + LongTimeText(now) +
                   "):");
  report.WriteLine("Error #: " + std::to_string(info.number));
  report.WriteLine(AddressLine(info.address));
  report.WriteLine();
  report.WriteLine("Please report on the error, and elabroate where and when it happened.");
  report.Close();
}

void InstallCrashReport(Console& console, Clock& clock) {
  // Both devices are captured by reference, so they must live as long as the installed report can
  // still be called.
  SetCrashReport([&console, &clock](const CrashInfo& info) { WriteCrashReport(info, console, clock); });
}

}  // namespace wrf
