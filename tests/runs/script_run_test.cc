// Quiet runs of the built wrenfld with a /U script, each in a fresh directory.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "testing/wrenfld_scene.h"

namespace wrf {
namespace {

using testing::Concat;
using testing::ConsoleLines;
using testing::kQuietLoad;
using testing::kQuietWritten;
using testing::TextLines;
using testing::WithBanner;
using testing::WrenfldScene;

// The keyword rule picks k.tag for a message about boats, the echo rule e.tag for FIDO.CHAT.
const std::string kConfiguration =
    "DEFAULTTAGFILE A.TAG\r\nSUGGESTKEYWORD BOAT K.TAG\r\nECHOIDFILE FIDO.CHAT E.TAG\r\nUSERNAME Robin Tester\r\n"
    "DISABLECOUNTERS\r\n";
const std::string kMessage = "WRF-QUOTE Alex~Robin~Boats~10:42~21 Dec 2026\r\nMy old boat leaks.\r\n";
const std::string kBody = "My old boat leaks.\r\n";
const std::string kMarkerKept = kMessage;  // the quote step needs a quote file to replace the marker line
const std::string kCustom = testing::kDefaultCustomLine;

std::string Tagline(const std::string& text, const std::string& customLine = kCustom) {
  return testing::AppendedBlock({text}, "\r\n", customLine);
}

// A run in a directory holding the configuration, the message, the script
// as evening.scr and one taglines file per source of the choice.
struct ScriptRun {
  const char* name;
  std::string script;
  TextLines arguments;
  std::string messageAfter;
  TextLines console;  // after the banner
};

void ExpectScriptRun(const ScriptRun& run, int exitCode = 0) {
  WrenfldScene scene;
  scene.Put("WRENFLD.CFG", kConfiguration);
  scene.Put("REPLY.MSG", kMessage);
  scene.Put("evening.scr", run.script);
  scene.Put("A.TAG", "From the default file\r\n");
  scene.Put("K.TAG", "From the keyword file\r\n");
  scene.Put("E.TAG", "From the echo file\r\n");
  scene.Put("script.tag", "From the script's file\r\n");
  scene.Put(
      "N\xC3\xA4"
      "chte.tag",
      "From the night file\r\n");  // a name in UTF-8
  scene.Put("robin.sig", "-- Robin\r\n");
  scene.Put("quote.hdr", "@FROMFIRST@ wrote:\r\n");
  auto result = scene.Run(run.arguments);
  EXPECT_EQ(result.exitCode, exitCode) << run.name;
  EXPECT_EQ(ConsoleLines(result), WithBanner(run.console)) << run.name;
  EXPECT_EQ(scene.Get("REPLY.MSG"), run.messageAfter) << run.name;
  EXPECT_FALSE(testing::FileExists(scene.Path("REPORT.ERR"))) << run.name;
}

const TextLines kByRules = {"Checking for EchoIDs.", "Checking for keywords.", "Running script."};
const TextLines kQuietScript = Concat({{"Running script."}, kQuietWritten});

TEST(WrenfldScriptRun, ScriptsChooseFilesAndCustomLine) {
  const TextLines rules = {"REPLY.MSG", "/Q", "/S", "/Efido.chat+", "/Uevening.scr"};
  const TextLines plain = {"REPLY.MSG", "/Q", "/Uevening.scr"};
  const ScriptRun runs[] = {
      {"the script's values win over the echo and keyword rules",
       "tagfile Script.Tag\r\nSIGNFILE robin.sig\r\nQUOTEFILE QUOTE.HDR\r\nCUSTOMLINE  by the lake\r\n", rules,
       "Alex wrote:\r\n" + kBody + "-- Robin\r\n" + Tagline("From the script's file", kCustom + " by the lake"),
       Concat({kByRules, kQuietWritten})},
      {"a false condition leaves the rules' choice", "IF ECHOID=\"OTHER\"\r\n  TAGFILE script.tag\r\nENDIF\r\n", rules,
       kMarkerKept + Tagline("From the keyword file"), Concat({kByRules, kQuietWritten})},
      {"the echo identifier",
       "IF ECHOID=\"fido.chat\"\r\nTAGFILE script.tag\r\nENDIF\r\n",
       {"REPLY.MSG", "/Q", "/Efido.chat-", "/Uevening.scr"},
       kMarkerKept + Tagline("From the script's file"),
       kQuietScript},
      {"keywords with blanks between quotes", "IF KEYWORD = \"sea dog,OLD BOAT\"\r\nTAGFILE script.tag\r\nENDIF\r\n",
       plain, kMarkerKept + Tagline("From the script's file"), kQuietScript},
      {"the else part, by the message file's name",
       "IF MSGFILE=\"*.TXT\"\r\nTAGFILE A.TAG\r\nENDIF ELSE\r\nTAGFILE script.tag\r\nENDELSE\r\n", plain,
       kMarkerKept + Tagline("From the script's file"), kQuietScript},
      {"the user name, any time of any day",
       "IF ((CURTIME>00:00)&(CURDATE>01-01-00))&(USERNAME=\"ROBIN TESTER\")\r\nTAGFILE script.tag\r\nENDIF\r\n", plain,
       kMarkerKept + Tagline("From the script's file"), kQuietScript},
      {"a time that never comes", "IF (CURTIME<00:00)&(CURTIME>23:59)\r\nTAGFILE script.tag\r\nENDIF\r\n", plain,
       kMarkerKept + Tagline("From the default file"), kQuietScript},
      {"the signature file the configuration left", "IF SIGNFILE=\"\"\r\nSIGNFILE robin.sig\r\nENDIF\r\n", plain,
       kMarkerKept + "-- Robin\r\n" + Tagline("From the default file"), kQuietScript},
      {"no tagline at all",
       "TAGFILE @QUIT@\r\n",
       plain,
       kMessage,
       {"Running script.", "Searching for encoding.", "Done."}},
      {"a UTF-8 script names a file as the disk holds it",
       "TAGFILE N\xC3\xA4"
       "chte.tag\r\n",
       plain, kMarkerKept + Tagline("From the night file"), kQuietScript},
      {"the bell", "BEEP\r\n", plain, kMarkerKept + Tagline("From the default file"),
       Concat({{"Running script.", "\aSearching for encoding."}, kQuietLoad, {"Writing..", "Done."}})},
      {"maintenance mode finds no keyword",
       "IF KEYWORD=\"boat\"\r\nTAGFILE script.tag\r\nENDIF ELSE\r\nTAGFILE K.TAG\r\nENDELSE\r\n",
       {"/M", "/Q", "/Uevening.scr"},
       kMessage,
       Concat({{"Running script."}, kQuietLoad, {"Maintenance ended."}})},
  };
  for (const ScriptRun& run : runs) ExpectScriptRun(run);
}

TEST(WrenfldScriptRun, ErrorsEndTheRunAndLeaveTheMessage) {
  struct Case {
    std::string script;
    std::string arguments;  // the /U switch
    std::string message;
  };
  const Case cases[] = {
      {"", "/UNOSUCH.SCR", "wrenfld: Cannot read script file."},
      {"; first\r\nIF USERNAME=Robin\r\nENDIF\r\n", "/Uevening.scr",
       "wrenfld: Script Error in line 2: Invalid IF/ELSE token!"},
      {"IF CURTIME=\"12:00\"\r\nENDIF\r\n", "/Uevening.scr", "wrenfld: Script Error in line 1: Operand mismatches."},
      {"IF KEYWORD>\"boat\"\r\nENDIF\r\n", "/Uevening.scr",
       "wrenfld: Script Error in line 1: KEYWORD cannot be used with > or <"},
      {"IF (CURTIME>12:00)(CURTIME<13:00)\r\nENDIF\r\n", "/Uevening.scr",
       "wrenfld: Script Error in line 1: Error in IF sentence!"},
      {"TAGFILE script.tag\r\nIF ECHOID=\"\"\r\nTAGFILE a.tag\r\n", "/Uevening.scr",
       "wrenfld: Script Error in line 3: IF Senetence must be ended with ENDIF!"},
      {"IF ECHOID!\"\"\r\nENDIF ELSE\r\n\r\n", "/Uevening.scr",
       "wrenfld: Script Error in line 3: ELSE Senetence must be ended with ENDELSE!"},
  };
  // Every script error ends the run as any other abort does, with its exit status.
  WrenfldScene reference;
  reference.Put("WRENFLD.CFG", kConfiguration);
  auto abort = reference.Run({"NOSUCH.MSG", "/Q"});
  ASSERT_EQ(ConsoleLines(abort), WithBanner({"wrenfld: Cannot open message file, NOSUCH.MSG", "Aborted."}));
  for (const Case& c : cases) {
    ExpectScriptRun({c.message.c_str(),
                     c.script,
                     {"REPLY.MSG", "/Q", c.arguments},
                     kMessage,
                     {"Running script.", c.message, "Aborted."}},
                    abort.exitCode);
  }
}

// Names in a script follow the configuration's rules: relative ones live
// beside the configuration file, $NAME is expanded, the case does not matter.
TEST(WrenfldScriptRun, ScriptNamesFollowTheConfigurationsRules) {
  WrenfldScene scene;
  scene.MakeDirectory("cfg");
  scene.MakeDirectory("sigs");
  scene.SetConfiguration(scene.Path("cfg/WRENFLD.CFG"));
  scene.Put("cfg/WRENFLD.CFG", "DEFAULTTAGFILE day.tag\r\nDISABLECOUNTERS\r\n");
  scene.Put("cfg/day.tag", "By day\r\n");
  scene.Put("cfg/Night.Tag", "By night\r\n");
  scene.Put("sigs/robin.sig", "-- Robin\r\n");
  scene.Put("REPLY.MSG", "Hi\r\n");
  scene.Put("evening.scr", "TAGFILE NIGHT.TAG\r\nSIGNFILE $SIGS/robin.sig\r\n");
  auto result = testing::Run({"wrenfld",
                              {"REPLY.MSG", "/Q", "/Uevening.scr"},
                              Concat({scene.Environment(), {"SIGS=" + scene.Path("sigs")}}),
                              "",
                              scene.Path("")});
  EXPECT_EQ(ConsoleLines(result), WithBanner(kQuietScript));
  EXPECT_EQ(scene.Get("REPLY.MSG"), "Hi\r\n-- Robin\r\n" + Tagline("By night"));
}

// In import mode there is no message to search: a keyword comparison is
// false without reading, even when the message file does not exist yet.
TEST(WrenfldScriptRun, KeywordsAreFalseInImportMode) {
  WrenfldScene scene;
  scene.Put("WRENFLD.CFG", kConfiguration);
  scene.Put("A.TAG", "From the default file\r\n");
  scene.Put("evening.scr", "IF KEYWORD!\"boat\"\r\nTAGFILE A.TAG\r\nENDIF ELSE\r\nTAGFILE none.tag\r\nENDELSE\r\n");
  auto result = scene.Run({"NEW.MSG", "/Q", "/I", "/Uevening.scr"});
  EXPECT_EQ(ConsoleLines(result), WithBanner(Concat({{"Running script."}, kQuietLoad, {"Writing..", "Done."}})));
  EXPECT_EQ(scene.Get("NEW.MSG"), testing::AppendedBlock({"From the default file"}, "\n"));
}

// The sample script runs on the sample files: its keyword block holds for the
// sample reply; which taglines file its time block picks depends on the clock.
// The sample configuration asks for a brief console: a run that goes well says nothing.
TEST(WrenfldScriptRun, TheSampleScriptRuns) {
  WrenfldScene scene;
  for (const auto& entry : std::filesystem::directory_iterator(WRF_EXAMPLES_DIR))
    scene.Put(entry.path().filename().string(), testing::ReadFile(entry.path().string()));
  auto result = scene.Run({"REPLY.MSG", "/Q", "/UEVENING.SCR"});
  EXPECT_EQ(ConsoleLines(result), TextLines{});
  EXPECT_EQ(result.exitCode, 0);
  const std::string reply = scene.Get("REPLY.MSG");
  EXPECT_TRUE(reply.ends_with("\n" + kCustom + " + written offline, on purpose\n")) << reply;
}

}  // namespace
}  // namespace wrf
