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
  const bool brief = false;
  wrf::ConsoleUi ui(console, maintenance, brief);
  wrf::FakeMemory memory(1 << 24);
  wrf::RunState state;
  try {
    wrf::TaglinesLoad load = wrf::ReadTaglines("T.TAG", ui, memory, state.standIns);
    if (load.loadError != 0) return 0;
    state.taglinesStamp = load.stamp;
    wrf::WriteTaglines("T.TAG", load.list, state, ui);
    if (state.loadError != 0) return 0;
    // A write-back drops what the format drops (unknown tags, "<COOKIE>" prefixes,
    // lines of "[" without "]", repeated taglines), so an entry may come back as a
    // comment line, as another entry or not at all. But it never adds a line, and
    // every comment line comes back as one.
    wrf::TaglinesLoad again = wrf::ReadTaglines("T.TAG", ui, memory, state.standIns);
    if (again.loadError != 0) return 0;
    const std::size_t lines = load.list.count() + load.list.commentCount();
    if (again.list.count() + again.list.commentCount() > lines) __builtin_trap();
    if (again.list.commentCount() < load.list.commentCount()) __builtin_trap();
  } catch (const wrf::ProgramExit&) {
  } catch (const wrf::RuntimeError&) {
  }
  return 0;
}
