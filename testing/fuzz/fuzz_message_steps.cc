// Fuzz target: the message steps of a quiet run over arbitrary reply bytes.
#include <cstddef>
#include <cstdint>
#include <fstream>
#include <iterator>
#include <string>

#include "platform/crash.h"
#include "platform/exit.h"
#include "steps/message_encoding.h"
#include "steps/message_steps.h"
#include "testing/fuzz/fuzz_scratch.h"
#include "wrenfld/console_ui.h"

namespace {

// Takes a reply of arbitrary bytes through the message steps in the order used below, from
// recovering a tearline to restoring it after the tagline is written. The steps hand their results
// on through the file REPLY.MSG and the shared RunState. This class gives the tagline writer its
// text unchanged and ignores usage counts, so the target needs no macro expansion or counters
// file. The check at the end compares only file sizes.
class PlainWriting : public wrf::TaglineWriting {
 public:
  std::string ExpandTagline(std::string_view stored) override { return std::string(stored); }
  std::string ExpandMacros(std::string_view text) override { return std::string(text); }
  void CountUsage(std::string_view) override {}
};

std::string Contents(const char* name) {
  std::ifstream in(name, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  wrf::fuzz::EnterScratchDirectory();
  wrf::fuzz::ClearScratchDirectory();
  wrf::fuzz::PutInput("REPLY.MSG", data, size);
  wrf::CapturedConsole console;
  const bool maintenance = false;
  const bool brief = false;
  wrf::ConsoleUi ui(console, maintenance, brief);
  wrf::TaglineList list;
  list.entries.push_back({"A quip<>in two lines", wrf::TaglineKind::kNormal});
  wrf::Settings settings;
  settings.checkTearline = true;
  wrf::RunOptions options;
  options.messageFile = "REPLY.MSG";
  wrf::RunState state;
  state.chosenIndex = 1;
  PlainWriting writing;
  try {
    wrf::RecoverTearline("REPLY.MSG", state, ui);
    // A marked reply ends here, before the size check, as no tagline is written to it.
    if (wrf::CheckAbortMarker("REPLY.MSG")) return 0;
    wrf::EncodeMarkedFiles("REPLY.MSG", ui);
    if (wrf::MessageHasTagline("REPLY.MSG", settings, state.standIns))
      wrf::DeleteOldTagline("REPLY.MSG", settings, state.standIns, ui);
    // Measured after encoding and deletion, which may change the size themselves, but before the
    // cut, so a tearline that is not put back counts as a loss. A reply of 40 bytes here must end
    // with at least 41.
    const std::string before = Contents("REPLY.MSG");
    wrf::CutTearline("REPLY.MSG", settings, state, ui);
    wrf::WriteTagline("REPLY.MSG", list, settings, options, state, writing, ui);
    wrf::RestoreTearline("REPLY.MSG", state, ui);
    // Nothing of the reply is lost on the way: the tagline comes in addition.
    if (Contents("REPLY.MSG").size() <= before.size()) __builtin_trap();
  } catch (const wrf::ProgramExit&) {
  } catch (const wrf::RuntimeError&) {
  }
  return 0;
}
