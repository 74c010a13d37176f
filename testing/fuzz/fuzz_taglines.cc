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
  wrf::TaglineList list;
  wrf::RunState state;
  try {
    wrf::ReadTaglines("T.TAG", list, state, ui, memory);
    if (state.loadError != 0) return 0;
    const std::size_t entries = list.count();
    wrf::WriteTaglines("T.TAG", list, state, ui);
    if (state.loadError != 0) return 0;
    wrf::TaglineList again;
    wrf::ReadTaglines("T.TAG", again, state, ui, memory);
    // What was written back reads as the same entries.
    if (state.loadError == 0 && again.count() != entries) __builtin_trap();
  } catch (const wrf::ProgramExit&) {
  } catch (const wrf::RuntimeError&) {
  }
  return 0;
}
