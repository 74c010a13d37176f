// Fuzz target: the configuration reader over an arbitrary WRENFLD.CFG.
#include <cstddef>
#include <cstdint>

#include "config/configuration.h"
#include "platform/crash.h"
#include "platform/exit.h"
#include "platform/memory.h"
#include "platform/random.h"
#include "testing/fuzz/fuzz_scratch.h"
#include "wrenfld/console_ui.h"

// Feeds the input to the configuration reader as a file, with a captured console, a fixed random
// seed and fake memory so that a run can be repeated. ProgramExit and RuntimeError count as normal
// ends; another exception would escape and stop the fuzzer.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  wrf::fuzz::EnterScratchDirectory();
  // The directory is shared by all inputs of the process, so files left by the previous one must
  // go first.
  wrf::fuzz::ClearScratchDirectory();
  wrf::fuzz::PutInput("WRENFLD.CFG", data, size);
  wrf::CapturedConsole console;
  const bool maintenance = false;
  const bool brief = false;
  wrf::ConsoleUi ui(console, maintenance, brief);
  wrf::Random random(1);
  wrf::FakeMemory memory(1 << 24);
  wrf::ConfigurationPlaces places{[](std::string_view) { return std::string(); }, ""};
  wrf::RunOptions options;
  options.messageFile = "REPLY.MSG";
  wrf::Settings settings;
  wrf::StandIns standIns;
  try {
    wrf::ReadConfiguration("WRENFLD.CFG", options, settings, {ui, random, memory, places, standIns});
  } catch (const wrf::ProgramExit&) {
    // A refused configuration ends the run in an orderly way.
  } catch (const wrf::RuntimeError&) {
  }
  return 0;
}
