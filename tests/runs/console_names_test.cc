// Quiet runs of the built wrenfld on names that hold terminal controls: the console shows them as stand-ins.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "testing/wrenfld_scene.h"

namespace wrf {
namespace {

using testing::ProgramResult;
using testing::WrenfldScene;

// ESC ] 0 ; ... BEL would retitle the terminal; CSI (9Bh) would steer it too.
const std::string kHostile = "X\x1b]0;PWN\x07\x9b";
const std::string kShown = "X^[]0;PWN^GM-^[";

TEST(ConsoleNames, NamesFromOutsideNeverReachTheTerminalAsControls) {
  struct Case {
    const char* name;
    std::string configuration;  // WRENFLD.CFG
    std::vector<std::string> arguments;
    bool configurationMissing;  // WRFCFG names a file that is not there
    std::string line;           // the line that names the file; DIR/ stands for the directory
  };
  const std::string cfg = "DEFAULTTAGFILE T.TAG\r\n";
  const Case cases[] = {
      {"message file", cfg, {kHostile + ".MSG", "/Q"}, false, "Cannot open message file, " + kShown + ".MSG"},
      {"/T", cfg, {"REPLY.MSG", "/Q", "/T" + kHostile + ".TAG"}, false, "Error loading " + kShown + ".TAG"},
      {"DEFAULTTAGFILE",
       "DEFAULTTAGFILE " + kHostile + ".TAG\r\n",
       {"REPLY.MSG", "/Q"},
       false,
       "Error loading DIR/" + kShown + ".TAG"},
      {"a script's TAGFILE", cfg, {"REPLY.MSG", "/Q", "/US.SCR"}, false, "Error loading DIR/" + kShown + ".TAG"},
      {"WRFCFG", cfg, {"REPLY.MSG", "/Q"}, true, "Cannot open DIR/" + kShown + ".CFG!"},
  };
  for (const Case& c : cases) {
    WrenfldScene scene;
    scene.Put("WRENFLD.CFG", c.configuration);
    scene.Put("T.TAG", "A tagline\r\n");
    scene.Put("REPLY.MSG", "Hello\r\n");
    scene.Put("S.SCR", "TAGFILE " + kHostile + ".TAG\r\n");
    if (c.configurationMissing) scene.SetConfiguration(scene.Path(kHostile + ".CFG"));
    ProgramResult result = scene.Run(c.arguments);
    int control = -1;
    for (unsigned char byte : result.output)
      if (byte >= 0x20 ? byte == 0x7F || (byte >= 0x80 && byte < 0xA0) : byte != '\n' && byte != '\r') control = byte;
    EXPECT_EQ(control, -1) << c.name << ": a control byte reached the terminal";
    std::string expected = "wrenfld: " + c.line;  // each is a diagnostic
    const std::string directory = scene.Path("x").substr(0, scene.Path("x").size() - 1);
    if (std::size_t at = expected.find("DIR/"); at != std::string::npos) expected.replace(at, 4, directory);
    bool found = false;
    for (const std::string& line : result.Lines()) found = found || line == expected;
    EXPECT_TRUE(found) << c.name << ": no line \"" << expected << "\" in\n" << result.output;
  }
}

}  // namespace
}  // namespace wrf
