// Every state a crash could leave behind, and every call faulted, for each kind of run that writes a user's files.
#include <stdlib.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <filesystem>

#include <string>
#include <vector>

#include "encoding/decoder.h"
#include "encoding/encoder.h"
#include "platform/clock.h"
#include "platform/console.h"
#include "platform/console_input.h"
#include "platform/crash.h"
#include "platform/memory.h"
#include "platform/random.h"
#include "steps/taglines.h"
#include "testing/crash_states.h"
#include "testing/fake_ui.h"
#include "testing/temp_dir.h"
#include "tools/cookconv/cookie_converter.h"
#include "tools/grab/tagline_grabber.h"
#include "wrenfld/run_flow.h"

namespace wrf {
namespace {

using testing::CrashScene;
using testing::ExplorerFigures;

// A quiet run of wrenfld on REPLY.MSG with the configuration in the directory.
void QuietRun() {
  // The path is taken from the directory current when the run starts, so each run reads the
  // configuration of its own fresh directory; the 1 makes setenv replace a value already set.
  const std::string configuration = std::filesystem::current_path() / "WRENFLD.CFG";
  ::setenv("WRFCFG", configuration.c_str(), 1);
  CapturedConsole console;
  SystemClock clock;
  SystemMemory memory;
  // Every run is given the same seed, so the undisturbed run, the stopped one and the one made
  // again start alike.
  Random random = Random::FromSeedOrClock("7");
  RunProgramMain([&] {
    RunServices services{console, clock, random, memory, SystemConfigurationPlaces(), nullptr};
    RunWrenfold({"REPLY.MSG", "/Q"}, services);
  });
}

// Serves both as the end of the reply and as the block looked for in work files, where the
// comparison is byte for byte, line ends included.
const std::string kTearline = "--- Reader 1.0\r\n * Origin: Somewhere (1:2/3)\r\n";

CrashScene WrenfldScene(const std::string& name, const std::string& configuration, const std::string& reply) {
  CrashScene scene;
  scene.name = name;
  // The extra configuration follows the first line directly, so each line passed in must bring its
  // own line end.
  scene.files = {{"WRENFLD.CFG", "DEFAULTTAGFILE T.TAG\r\n" + configuration},
                 {"T.TAG", "The first quip\r\nThe second quip\r\nThe third quip\r\n"},
                 {"REPLY.MSG", reply}};
  scene.watched = {"REPLY.MSG"};
  scene.run = QuietRun;
  // After each crash state the run is made again: REPLY.MSG must then equal the undisturbed
  // result, and no hidden work file may remain.
  scene.rerunMendsIt = true;
  return scene;
}

// The reply and the last picks with any of the quips taken: a crash or a
// fault in the fair pick may change which one the run takes.
std::string AnyQuip(std::string bytes) {
  // The loop ends because QUIP contains none of the quips. "TThe first quip" becomes "TQUIP", so
  // picks that differ only in the quip compare equal.
  for (const char* quip : {"The first quip", "The second quip", "The third quip"})
    for (std::size_t at; (at = bytes.find(quip)) != std::string::npos;) bytes.replace(at, std::strlen(quip), "QUIP");
  return bytes;
}

std::vector<CrashScene> Scenes() {
  std::vector<CrashScene> scenes;
  scenes.push_back(WrenfldScene("quiet tagline", "", "Hello\r\n"));
  CrashScene macros = WrenfldScene("text macros", "TEXTMACRO @N Nobody\r\n", "Hello from @N\r\n");
  // A macro step that cannot read the reply leaves it as it was, as documented: whole either way.
  macros.normal = [](std::string bytes) {
    // "Hello from @N" becomes "Hello from Nobody", the same as the expanded reply, so both forms
    // compare equal.
    for (std::size_t at; (at = bytes.find("@N")) != std::string::npos;) bytes.replace(at, 2, "Nobody");
    return bytes;
  };
  scenes.push_back(macros);
  CrashScene tearline = WrenfldScene("tearline cut and put back", "CHECKTEARLINE\r\n", "Hello\r\n" + kTearline);
  // Setting this adds a check: when the reply lacks the block, exactly one hidden work file must
  // hold it.
  tearline.tearlineReply = "REPLY.MSG";
  tearline.tearlineBlock = kTearline;
  scenes.push_back(tearline);
  CrashScene encoding = WrenfldScene("encoding step", "", "Hello\r\nWRF-BIN DATA.BIN\r\n");
  // The length is given because the bytes include zeros, which would end a plain C string: 3 + 12
  // + 3 = 18.
  encoding.files["DATA.BIN"] = std::string("\x00\x01\x02 some bytes \xFF\xFE\x00", 18);
  scenes.push_back(encoding);
  CrashScene picks = WrenfldScene("counters and picks", "RANDOMMODE FAIR\r\nRANDOMRECENT 2\r\n", "Hello\r\n");
  picks.files["WRFPICKS.DAT"] = "TThe first quip\r\n";
  // REPLY.MSG stays first because the check after a rerun compares only the first name.
  // WRFCOUNT.DAT is absent at the start, so its absence is an allowed state too.
  picks.watched = {"REPLY.MSG", "WRFCOUNT.DAT", "WRFPICKS.DAT"};
  picks.normal = AnyQuip;
  scenes.push_back(picks);

  // This scene and those after it leave rerunMendsIt false: a crash state is judged by the watched
  // file alone, and no second run is made.
  CrashScene writeBack;
  writeBack.name = "taglines write-back";
  writeBack.files = {{"T.TAG", "Old one\r\nOld two\r\n"}};
  writeBack.watched = {"T.TAG"};
  writeBack.run = [] {
    TaglineList list;
    list.entries = {{"New one", TaglineKind::kNormal}, {"New two", TaglineKind::kNormal}};
    RunState state;
    testing::FakeUi ui(true);
    WriteTaglines("T.TAG", list, state, ui);
  };
  scenes.push_back(writeBack);

  CrashScene grab;
  grab.name = "wrfgrab";
  grab.files = {{"A.MSG", "Hi\r\n\r\n... A quip to take\r\n"}, {"T.TAG", "Old one\r\n"}};
  grab.watched = {"T.TAG"};
  grab.run = [] {
    CapturedConsole console;
    RunTaglineGrabber({"A.MSG", "T.TAG"}, console);
  };
  scenes.push_back(grab);

  CrashScene cookies;
  cookies.name = "cookconv";
  cookies.files = {{"C.CKE", "First cookie\r\n%\r\nSecond cookie\r\n%\r\n"}, {"C.TAG", "Old one\r\n"}};
  cookies.watched = {"C.TAG"};
  cookies.run = [] {
    CapturedConsole console;
    ScriptedInput input("A");  // append to the taglines file that is there
    RunCookieConverter({"C.CKE", "C.TAG"}, console, input);
  };
  scenes.push_back(cookies);

  CrashScene encode;
  encode.name = "wrfenc";
  encode.files = {{"DATA.BIN", std::string("\x00\x01\x02 some bytes \xFF\xFE\x00", 18)}};
  // The output does not exist beforehand, so here the old state is no file at all.
  encode.watched = {"DATA.WFD"};
  encode.run = [] {
    CapturedConsole console;
    RunEncoder({"DATA.BIN"}, console);
  };
  scenes.push_back(encode);

  CrashScene decode;
  decode.name = "wrfdec";
  {
    testing::TempDir scratch;
    testing::WriteFile(scratch / "DATA.BIN", encode.files["DATA.BIN"]);
    // Runs in the test process itself, without the fault hook, to make the decoder's input. It
    // uses relative names, so the scratch directory must be current meanwhile.
    encode.run();
    decode.files = {{"DATA.WFD", testing::ReadFile(scratch / "DATA.WFD")}};
  }
  decode.watched = {"DATA.BIN"};
  decode.run = [] {
    CapturedConsole console;
    CapturedConsole errors;
    RunDecoder({"DATA.WFD"}, console, errors);
  };
  scenes.push_back(decode);
  return scenes;
}

void Expect(const ExplorerFigures& figures, const std::string& what) {
  // Without this a scene whose calls were never counted would pass the fault test with nothing
  // tried.
  EXPECT_GT(figures.calls, 0) << what;
  EXPECT_EQ(figures.broken, 0) << what;
  // The list stops at five entries while broken counts them all, so 12 broken states give five
  // messages.
  for (const std::string& failure : figures.failures) ADD_FAILURE() << failure;
  std::printf("%s: %d calls, %d states, %d broken\n", what.c_str(), figures.calls, figures.states, figures.broken);
}

// A scene of 10 calls gives 22 states: 11 stopping points, the last after the final call, each
// with and without the unsynced data.
TEST(CrashStates, EveryPrefixOfTheCallsLeavesOldOrNewFiles) {
  int states = 0;
  for (const CrashScene& scene : Scenes()) {
    const ExplorerFigures figures = testing::ExploreCrashStates(scene);
    Expect(figures, scene.name + " (crash states)");
    states += figures.states;
  }
  std::printf("crash states explored: %d\n", states);
}

// A scene of 10 calls gives 40 runs, four faults for each call.
TEST(CrashStates, EveryCallFaultedLeavesOldOrNewFiles) {
  int states = 0;
  for (const CrashScene& scene : Scenes()) {
    const ExplorerFigures figures = testing::ExploreFaults(scene);
    Expect(figures, scene.name + " (faults)");
    states += figures.states;
  }
  std::printf("faulted runs: %d\n", states);
}

}  // namespace
}  // namespace wrf
