// Quiet runs of the built wrenfld on replies that carry encoded blocks: every step leaves their bytes alone.
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "testing/program_runner.h"
#include "testing/wrenfld_scene.h"

namespace wrf {
namespace {

using testing::ProgramResult;
using testing::ReadFile;
using testing::RunIn;
using testing::TempDir;
using testing::WrenfldScene;
using testing::WriteFile;

const std::string kTaglineBlock = testing::AppendedBlock({"Measure twice, paste once."});

std::string RandomBytes(std::size_t size) {
  std::mt19937 generator(28);
  std::string bytes(size, '\0');
  for (char& byte : bytes) byte = static_cast<char>(generator() & 0xFF);
  return bytes;
}

// The block wrfenc writes for `bytes` under the name `name`.
std::string EncodedBlock(const std::string& name, const std::string& bytes) {
  TempDir dir;
  WriteFile(dir / name, bytes);
  ProgramResult encoded = RunIn(dir.path(), "wrfenc", {name});
  EXPECT_EQ(encoded.exitCode, 0) << encoded.output;
  return ReadFile(dir / (name.substr(0, name.find('.')) + ".WFD"));
}

// What wrfdec makes of a reply, in a directory of its own: the file's bytes, or none.
std::optional<std::string> Decoded(const std::string& reply, const std::string& name) {
  TempDir dir;
  WriteFile(dir / "REPLY.MSG", reply);
  ProgramResult decoded = RunIn(dir.path(), "wrfdec", {"REPLY.MSG"});
  if (decoded.exitCode != 0) return std::nullopt;
  return ReadFile(dir / name);
}

// A block pasted into a reply, from wrfenc or from a run stopped after its
// encoding step, meets the text macros on every later run. "@N" is a literal
// pair in data lines, so random bytes are full of it.
TEST(EncodedBlocksInReplies, TextMacrosLeaveAPastedBlockWhole) {
  const std::string data = RandomBytes(50000);
  const std::string block = EncodedBlock("data.bin", data);
  ASSERT_NE(block.find("@N"), std::string::npos) << "the fixture must hold the macro's name";
  WrenfldScene scene;
  scene.Put("WRENFLD.CFG", "DEFAULTTAGFILE T.TAG\r\nTEXTMACRO @N Nobody\r\n");
  scene.Put("T.TAG", "Measure twice, paste once.\r\n");
  scene.Put("REPLY.MSG", "Hello @n\r\n" + block);
  ProgramResult first = scene.Run({"REPLY.MSG", "/Q"});
  ASSERT_EQ(first.exitCode, 0) << first.output;
  // A second run finds the tagline, yet replaces the macros once more.
  ProgramResult second = scene.Run({"REPLY.MSG", "/Q"});
  EXPECT_TRUE(second.HasLineStartingWith("wrenfld: Tagline was already detected")) << second.output;
  EXPECT_EQ(scene.Get("REPLY.MSG"), "Hello Nobody\r\n" + block + kTaglineBlock);
  EXPECT_EQ(Decoded(scene.Get("REPLY.MSG"), "data.bin"), data);
}

// Data lines can spell every marker a step looks for; inside a block they
// are data, so the run goes on as for any reply and the block stays.
TEST(EncodedBlocksInReplies, MarkersInsideABlockAreData) {
  struct Case {
    const char* name;
    std::string configuration;  // besides DEFAULTTAGFILE
    std::string carried;        // the carried file
    std::string dataLine;       // a line of its block
    std::string before;         // reply text before the block
    std::string end{};          // what the run writes after the tagline's lines
  };
  const std::string filler(26, 'x');
  const Case cases[] = {
      {"abort marker", "", "wrf-abort" + filler + "tail", "wrf-abort" + filler, "Hello\r\n"},
      {"encoding marker", "", "wrf-bin" + filler + "yytail", "wrf-bin" + filler + "yy", "Hello\r\n"},
      {"tearline", "CHECKTEARLINE\r\n", filler + "zzzzzzzzz---", "---", "Hello\r\n", "\r\n"},
      {"quote marker", "QUOTEFILE Q.TXT\r\n", "wrf-quote" + filler + "tail", "wrf-quote" + filler, ""},
  };
  for (const Case& c : cases) {
    const std::string& carried = c.carried;
    const std::string block = EncodedBlock("c.bin", carried);
    ASSERT_NE(block.find("\n" + c.dataLine + "\r\n"), std::string::npos) << c.name << ": the data line";
    WrenfldScene scene;
    scene.Put("WRENFLD.CFG", "DEFAULTTAGFILE T.TAG\r\n" + c.configuration);
    scene.Put("T.TAG", "Measure twice, paste once.\r\n");
    scene.Put("Q.TXT", "Quoting @FROM@\r\n");
    scene.Put("REPLY.MSG", c.before + block);
    ProgramResult result = scene.Run({"REPLY.MSG", "/Q"});
    EXPECT_EQ(result.exitCode, 0) << c.name << "\n" << result.output;
    EXPECT_EQ(scene.Get("REPLY.MSG"), c.before + block + kTaglineBlock + c.end) << c.name;
    EXPECT_EQ(Decoded(scene.Get("REPLY.MSG"), "c.bin"), carried) << c.name;
  }
}

}  // namespace
}  // namespace wrf
