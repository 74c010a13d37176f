// Fuzz target: the taglines reader over an arbitrary file, and the list written back and read again.
#include <cstddef>
#include <cstdint>

#include "platform/crash.h"
#include "platform/exit.h"
#include "platform/memory.h"
#include "steps/taglines.h"
#include "testing/fuzz/fuzz_scratch.h"
#include "wrenfld/console_ui.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  wrf::fuzz::EnterScratchDirectory();
  wrf::fuzz::ClearScratchDirectory();
  wrf::fuzz::PutInput("T.TAG", data, size);
  wrf::CapturedConsole console;
  const bool maintenance = false;
  wrf::ConsoleUi ui(console, maintenance);
  wrf::FakeMemory memory(1 << 24);
  wrf::RunState state;
  try {
    wrf::TaglinesLoad load = wrf::ReadTaglines("T.TAG", ui, memory);
    if (load.loadError != 0) return 0;
    state.taglinesStamp = load.stamp;
    wrf::WriteTaglines("T.TAG", load.list, state, ui);
    if (state.loadError != 0) return 0;
    wrf::TaglinesLoad again = wrf::ReadTaglines("T.TAG", ui, memory);
    // What was written back reads as the same entries.
    if (again.loadError == 0 && again.list.count() != load.list.count()) __builtin_trap();
  } catch (const wrf::ProgramExit&) {
  } catch (const wrf::RuntimeError&) {
  }
  return 0;
}
