// The real wrenfld on a terminal playing the tagline guessing game (Alt-G), its sounds going to ALSA's null device.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "testing/program_runner.h"
#include "testing/pty_harness.h"
#include "testing/wrenfld_scene.h"

namespace wrf {
namespace {

using testing::PtyHarness;
using testing::PtyRun;

constexpr const char* kAltG =
    "\x1b"
    "g";
constexpr const char* kEsc = "\x1b";
constexpr const char* kReply = "Dear Sam,\r\nThe boat leaves at nine.\r\n";

class WrenfldGame : public ::testing::Test {
 protected:
  // Starts a run on `taglines` and waits for the selector.
  std::unique_ptr<PtyHarness> StartSelector(const std::string& configuration, const std::string& taglines, int count) {
    scene.Put("WRENFLD.CFG", "DEFAULTTAGFILE TAGS.TAG\r\n" + configuration);
    scene.Put("TAGS.TAG", taglines);
    scene.Put("REPLY.MSG", kReply);
    PtyRun run;
    run.arguments = {"REPLY.MSG"};
    run.environment = scene.Environment();
    // Every sound goes through ALSA to its null device: heard nowhere, on every machine.
    run.environment.push_back("WRFSOUND=null");
    auto terminal = std::make_unique<PtyHarness>(testing::BuiltProgram("wrenfld"), run);
    EXPECT_TRUE(terminal->WaitForText("Number of lines: " + std::to_string(count) + " ")) << terminal->Screen();
    terminal->Settle();
    return terminal;
  }

  // Esc leaves the selector, and the run ends with the reply as it was.
  void ExpectLeftAsItWas(PtyHarness& terminal) {
    terminal.Send(kEsc);
    ASSERT_TRUE(terminal.WaitForExit()) << terminal.Screen();
    EXPECT_EQ(terminal.exitCode(), 0);
    EXPECT_EQ(scene.Get("REPLY.MSG"), kReply);
  }

  testing::WrenfldScene scene;
};

// The window's line n is terminal row 10 + n; its column c is terminal column c + 1.
TEST_F(WrenfldGame, AltGPlaysAGameToItsWin) {
  const std::string taglines = "Row, row.\r\n";
  auto terminal = StartSelector("", taglines, 1);
  terminal->Send(kAltG);
  ASSERT_TRUE(terminal->WaitForText("Guess that tagline")) << terminal->Screen();
  // The hidden tagline and the gallows' beam.
  ASSERT_TRUE(terminal->WaitFor([&] {
    return terminal->Row(11).find(" ___, ___.") != std::string::npos && terminal->Cell(52, 13).text == "\u250C";
  })) << terminal->Screen();
  terminal->Send("w");
  ASSERT_TRUE(terminal->WaitFor([&] { return terminal->Row(11).find(" __w, __w.") != std::string::npos; }))
      << terminal->Screen();
  terminal->Send("x");
  // The wrong letter and the head.
  ASSERT_TRUE(terminal->WaitFor([&] {
    return terminal->Cell(3, 15).text == "X" && terminal->Cell(52, 14).text == "\u263A";
  })) << terminal->Screen();
  terminal->Send("ro");
  ASSERT_TRUE(terminal->WaitFor([&] {
    return terminal->Shows("Yes! You DID IT! So you ARE a tagline master!") &&
           terminal->Row(11).find(" Row, row.") != std::string::npos;
  })) << terminal->Screen();
  // The window closes by itself once the tune has played; the list is as it was.
  ASSERT_TRUE(terminal->WaitFor([&] { return !terminal->Shows("Guess that tagline"); }, 15000)) << terminal->Screen();
  ExpectLeftAsItWas(*terminal);
  EXPECT_EQ(scene.Get("TAGS.TAG"), taglines);
}

TEST_F(WrenfldGame, EscLeavesTheGame) {
  auto terminal = StartSelector("", "Sail on.\r\n", 1);
  terminal->Send(kAltG);
  ASSERT_TRUE(terminal->WaitForText("Guess that tagline")) << terminal->Screen();
  terminal->Send(kEsc);
  ASSERT_TRUE(terminal->WaitFor([&] { return !terminal->Shows("Guess that tagline"); })) << terminal->Screen();
  ExpectLeftAsItWas(*terminal);
}

// The error's box shows while its tune (three seconds of it) plays; keys typed meanwhile are dropped.
TEST_F(WrenfldGame, WithoutATaglineThatFitsTheErrorBoxShowsAndItsTunePlays) {
  auto terminal = StartSelector("TUNE_ERROR L1C\r\n", std::string(90, 'z') + "\r\n", 1);
  terminal->Send(kAltG);
  ASSERT_TRUE(terminal->WaitForText("Cannot find matching tagline for playing HangMan", 2500)) << terminal->Screen();
  EXPECT_FALSE(terminal->Shows("Guess that tagline"));
  for (int tries = 0; tries < 20 && terminal->Shows("Cannot find matching tagline"); ++tries) {
    terminal->Send(" ");
    terminal->WaitFor([&] { return !terminal->Shows("Cannot find matching tagline"); }, 500);
  }
  EXPECT_FALSE(terminal->Shows("Cannot find matching tagline")) << terminal->Screen();
  ExpectLeftAsItWas(*terminal);
}

}  // namespace
}  // namespace wrf
