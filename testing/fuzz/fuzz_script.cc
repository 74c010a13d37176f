// Fuzz target: a /U script of arbitrary bytes run over a small reply, with a clock that stands still.
#include <cstddef>
#include <cstdint>

#include "platform/clock.h"
#include "platform/console.h"
#include "platform/crash.h"
#include "platform/exit.h"
#include "records/message_info.h"
#include "records/run_state.h"
#include "records/settings.h"
#include "steps/script.h"
#include "testing/fuzz/fuzz_scratch.h"
#include "wrenfld/console_ui.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  wrf::fuzz::EnterScratchDirectory();
  wrf::fuzz::ClearScratchDirectory();
  wrf::fuzz::PutInput("S.SCR", data, size);
  static const std::uint8_t kReply[] = "Hello,\r\nthe meeting is on Friday.\r\n";
  wrf::fuzz::PutInput("REPLY.MSG", kReply, sizeof kReply - 1);
  wrf::CapturedConsole console;
  const bool maintenance = false;
  const bool brief = false;
  wrf::ConsoleUi ui(console, maintenance, brief);
  wrf::FakeClock clock;
  wrf::Settings settings;
  settings.userName = "Robin Tester";
  wrf::RunOptions options;
  options.messageFile = "REPLY.MSG";
  options.echoId = "LOCAL.CHAT";
  options.quietMode = true;
  wrf::MessageInfo info;
  wrf::StandIns standIns;
  wrf::ScriptContext context{settings, options, info, ui, clock, console, standIns};
  try {
    wrf::RunScript("S.SCR", context);
  } catch (const wrf::ProgramExit&) {  // a script error ends the run as it should
  } catch (const wrf::RuntimeError&) {
  }
  return 0;
}
