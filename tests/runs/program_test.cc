// The built wrenfld run in a fresh directory on small fixture files, as a mail reader starts it.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "testing/program_runner.h"
#include "testing/temp_dir.h"

namespace wrf {
namespace {

using testing::ReadFile;
using testing::TempDir;
using testing::WriteFile;

// A fresh directory with the files of one run.
class Scene {
 public:
  // Runs wrenfld with WRENFLD.CFG of this directory.
  testing::ProgramResult Wrenfld(std::vector<std::string> arguments, std::vector<std::string> environment = {}) {
    // The / of TempDir binds tighter than +, so the path is joined first and then appended to
    // WRFCFG=. The vector was taken by value, so the caller's own copy does not get this entry.
    environment.push_back("WRFCFG=" + dir_ / "WRENFLD.CFG");
    return testing::Run({"wrenfld", std::move(arguments), std::move(environment), "", dir_.path()});
  }
  void Put(const std::string& name, const std::string& bytes) { WriteFile(dir_ / name, bytes); }
  std::string Get(const std::string& name) { return ReadFile(dir_ / name); }
  // The console lines without the "Free mem:" lines, whose figure varies.
  static std::vector<std::string> Lines(const testing::ProgramResult& result) {
    std::vector<std::string> lines;
    for (const std::string& line : result.Lines())
      if (!line.starts_with("Free mem: ")) lines.push_back(line);
    return lines;
  }

  const TempDir& dir() const { return dir_; }

 private:
  // Each Scene has its own, so a Scene made inside a loop body gives each case a directory without
  // leftovers from the case before.
  TempDir dir_;
};

const std::vector<std::string> kBannerLines = {"", "Wrenfold version 1.58. Taglines for the replies you write.", ""};

// The console line of the encoding step, which every run with a message shows.
const char kEncoding[] = "Searching for encoding.";

// Puts the three banner lines in front of the lines a test expects, so {kEncoding, "Done."}
// becomes five: empty, version, empty, kEncoding, Done.
std::vector<std::string> WithBanner(std::vector<std::string> lines) {
  lines.insert(lines.begin(), kBannerLines.begin(), kBannerLines.end());
  return lines;
}

TEST(WrenfldProgram, UsageEndsWithZeroAndRefusalsWithTwoAndNoReport) {
  Scene scene;
  struct Case {
    std::vector<std::string> arguments;
    int exitCode;
    std::string lastLine;
  };
  const std::string hint = " (wrenfld --help lists the switches).";
  // Status 0 goes with the informational runs, status 2 with a refused command line. /Eabc is
  // refused because it ends with c where + or - is required. No msg.txt exists in the scene, so
  // the refusals have to come from the switches alone.
  const Case cases[] = {
      {{}, 0, ""},
      {{"--help"}, 0, "Full documentation: man 1 wrenfld"},
      {{"--version"}, 0, "wrenfld (Wrenfold) 1.58"},
      {{"msg.txt", "/x"}, 2, "wrenfld: Unknown switch /x" + hint},
      {{"msg.txt", "-x"}, 2, "wrenfld: Unknown switch -x" + hint},
      {{"msg.txt", "--quite"}, 2, "wrenfld: Unknown switch --quite" + hint},
      {{"msg.txt", "/Eabc"}, 2, "wrenfld: /EEchoID must end with + or - !"},
      {{"msg.txt", "/I", "/S"}, 2, "wrenfld: /I and /S cannot used both by the same time!"},
  };
  for (const Case& c : cases) {
    auto result = scene.Wrenfld(c.arguments);
    EXPECT_EQ(result.exitCode, c.exitCode) << c.lastLine;
    // back() on an empty vector is undefined, so a run without output has to stop the test here.
    ASSERT_FALSE(result.Lines().empty());
    EXPECT_EQ(result.Lines().back(), c.lastLine);
    EXPECT_FALSE(testing::FileExists(scene.dir() / "REPORT.ERR"));
  }
}

TEST(WrenfldProgram, QuietRunAppendsTaglineAndCustomLineKeepingLineEnds) {
  Scene scene;
  // The configuration and the taglines file use CR LF while the message uses LF, so a CR in the
  // result would show that the line end was taken from the wrong file. With a single tagline the
  // random pick is settled.
  scene.Put("WRENFLD.CFG", "DEFAULTTAGFILE ONE.TAG\r\n");
  scene.Put("ONE.TAG", "; one tagline only\r\nThe only quip in the box.\r\n");
  scene.Put("REPLY.MSG", "Hi,\nthanks.\n");
  auto result = scene.Wrenfld({"REPLY.MSG", "/Q"});
  EXPECT_EQ(result.exitCode, 0);
  EXPECT_EQ(scene.Get("REPLY.MSG"), "Hi,\nthanks.\n\n... The only quip in the box.\n___ Wrenfold v1.58\n");
  EXPECT_EQ(Scene::Lines(result), WithBanner({kEncoding, "Reading..", "Writing..", "Done."}));
  // ListNames gives the names in one sorted, space-separated string. WRFCOUNT.DAT is the run's own
  // addition; a leftover work file would show up as an extra name.
  EXPECT_EQ(testing::ListNames(scene.dir().path()), "ONE.TAG REPLY.MSG WRENFLD.CFG WRFCOUNT.DAT");
}

// A trace that cannot be written leaves the run as it is without one; one that
// can holds the run's steps, and the run's output is the same either way.
TEST(WrenfldProgram, TraceChangesNothingTheRunDoes) {
  struct Case {
    const char* name;
    std::string trace;  // relative to the scene's directory; empty: no WRFTRACE
    bool written;
  };
  // The case without WRFTRACE has to come first, because its console lines become the standard for
  // the others. The trace "." is the scene's directory itself, which cannot be opened as a log
  // file.
  const Case cases[] = {
      {"no trace", "", false},
      {"a directory that does not exist", "no/such/trace.log", false},
      {"a directory", ".", false},
      {"a file", "trace.log", true},
  };
  std::vector<std::string> firstLines;
  for (const Case& c : cases) {
    Scene scene;
    scene.Put("WRENFLD.CFG", "DEFAULTTAGFILE ONE.TAG\r\n");
    scene.Put("ONE.TAG", "The only quip in the box.\r\n");
    scene.Put("REPLY.MSG", "Hi,\r\n");
    std::vector<std::string> environment;
    if (!c.trace.empty()) environment.push_back("WRFTRACE=" + scene.dir() / c.trace);
    auto result = scene.Wrenfld({"REPLY.MSG", "/Q"}, environment);
    EXPECT_EQ(result.exitCode, 0) << c.name;
    EXPECT_EQ(scene.Get("REPLY.MSG"), "Hi,\r\n\r\n... The only quip in the box.\r\n___ Wrenfold v1.58\r\n") << c.name;
    if (firstLines.empty()) firstLines = Scene::Lines(result);
    EXPECT_EQ(Scene::Lines(result), firstLines) << c.name;
    EXPECT_EQ(testing::ListNames(scene.dir().path()), c.written ? "ONE.TAG REPLY.MSG WRENFLD.CFG WRFCOUNT.DAT trace.log"
                                                                : "ONE.TAG REPLY.MSG WRENFLD.CFG WRFCOUNT.DAT")
        << c.name;
    if (c.written) {
      const std::string trace = scene.Get("trace.log");
      // The single tagline is entry 1. The search text starts with a blank and ends with the line
      // end, so it matches the end of a trace line whatever stands before it.
      EXPECT_NE(trace.find(" step selector chose 1\n"), std::string::npos) << trace;
      EXPECT_NE(trace.find(" replace commit REPLY.MSG\n"), std::string::npos) << trace;
    }
  }
}

// --check-config reads the file as a run does and names each line a run
// passes over in silence; a run on the same file says once how many there are
// (a missing file it names itself when it opens it).
TEST(WrenfldProgram, CheckConfigNamesEachBadLineAndARunStaysSilent) {
  Scene scene;
  scene.Put("WRENFLD.CFG",
            "; taglines\r\nDEFAULTTAGFILE ONE.TAG\r\nSHADWIN\r\nALTLIST 11 ONE.TAG\r\nRANDOMSIGNFILE SIG.TXT\r\n");
  scene.Put("ONE.TAG", "The only quip in the box.\r\n");
  scene.Put("REPLY.MSG", "Hi,\r\n");
  const std::string config = scene.dir() / "WRENFLD.CFG";
  auto checked = scene.Wrenfld({"--check-config"});
  EXPECT_EQ(checked.exitCode, 1);
  EXPECT_EQ(checked.Lines(),
            (std::vector<std::string>{config + ":3: unknown keyword SHADWIN", config + ":4: value out of range",
                                      config + ":5: file not found"}));

  auto run = scene.Wrenfld({"REPLY.MSG", "/Q"});
  EXPECT_EQ(run.exitCode, 0) << run.output;
  // One copy is kept because the two iterators given to count_if must belong to the same vector.
  const std::vector<std::string> runLines = run.Lines();
  for (const std::string& line : runLines) EXPECT_EQ(line.find("WRENFLD.CFG:3"), std::string::npos) << line;
  // The count is 2 although --check-config listed 3, since the missing SIG.TXT is left out of it.
  // The line stands at the very front, before the banner.
  EXPECT_EQ(runLines.front(), "wrenfld: 2 problems in " + config + ": wrenfld --check-config lists them");
  EXPECT_EQ(std::count_if(runLines.begin(), runLines.end(),
                          [](const std::string& line) { return line.find(" problems in ") != std::string::npos; }),
            1);

  // The same scene goes on with a faultless configuration, which must give silence and status 0.
  // The WRFCOUNT.DAT in the listing below is what a /Q run leaves.
  scene.Put("WRENFLD.CFG", "DEFAULTTAGFILE ONE.TAG\r\n");
  auto clean = scene.Wrenfld({"--check-config"});
  EXPECT_EQ(clean.exitCode, 0);
  EXPECT_EQ(clean.output, "");
  EXPECT_EQ(testing::ListNames(scene.dir().path()), "ONE.TAG REPLY.MSG WRENFLD.CFG WRFCOUNT.DAT");
}

TEST(WrenfldProgram, QuietEndsAndTheirTexts) {
  struct Case {
    const char* name;
    // Empty means that T.TAG is not created; an empty message likewise means that there is no
    // REPLY.MSG.
    std::string taglines;
    std::string message;
    std::vector<std::string> arguments;
    std::vector<std::string> lines;
    std::string messageAfter;
    // Cases that fail leave this at 1; the quit file and the complete maintenance run set it to 0.
    int exitCode = 1;
  };
  const std::string message = "Hello\r\n";
  // The expected lines show how far a run gets. A missing message and the abort marker end it
  // before the encoding step, @QUIT@ before the taglines are read. An existing tagline and an
  // empty or unreadable list are reported after "Reading..". Maintenance runs name no message and
  // show no encoding line. In the last case /TNONE.TAG overrides DEFAULTTAGFILE, hence the name in
  // the error text.
  const Case cases[] = {
      {"missing message",
       "x\r\n",
       "",
       {"NOSUCH.MSG", "/Q"},
       {"wrenfld: Cannot open message file, NOSUCH.MSG", "Aborted."},
       ""},
      {"abort marker", "x\r\n", "keep\r\nwrf-abort please\r\ngone\r\n", {"REPLY.MSG", "/Q"}, {"Aborted."}, "keep\r\n"},
      {"tagline already there",
       "x\r\n",
       "text\r\n... an old one\r\n___ Wrenfold v1.58\r\n",
       {"REPLY.MSG", "/Q"},
       {kEncoding, "Reading..", "wrenfld: Tagline was already detected. Skipping.", "Aborted."},
       "text\r\n... an old one\r\n___ Wrenfold v1.58\r\n"},
      {"no taglines",
       "; only a comment\r\n",
       message,
       {"REPLY.MSG", "/Q"},
       {kEncoding, "Reading..", "wrenfld: No taglines were found!", "Aborted."},
       message},
      {"quit file", "x\r\n", message, {"REPLY.MSG", "/Q", "/T@QUIT@"}, {kEncoding, "Done."}, message, 0},
      {"maintenance", "x\r\n", message, {"/M", "/Q"}, {"Reading..", "Maintenance ended."}, message, 0},
      {"maintenance cut short",
       "; nothing\r\n",
       message,
       {"-m", "-q"},
       {"Reading..", "wrenfld: No taglines were found!", "Maintenance ended."},
       message},
      {"missing taglines file",
       "",
       message,
       {"REPLY.MSG", "/Q", "/TNONE.TAG"},
       {kEncoding, "Reading..", "wrenfld: Error loading NONE.TAG", "Aborted."},
       message},
  };
  for (const Case& c : cases) {
    Scene scene;
    scene.Put("WRENFLD.CFG", "DEFAULTTAGFILE T.TAG\r\n");
    if (!c.taglines.empty()) scene.Put("T.TAG", c.taglines);
    if (!c.message.empty()) scene.Put("REPLY.MSG", c.message);
    auto result = scene.Wrenfld(c.arguments);
    EXPECT_EQ(result.exitCode, c.exitCode) << c.name;
    EXPECT_EQ(Scene::Lines(result), WithBanner(c.lines)) << c.name;
    if (!c.message.empty()) {
      EXPECT_EQ(scene.Get("REPLY.MSG"), c.messageAfter) << c.name;
    }
    EXPECT_FALSE(testing::FileExists(scene.dir() / "REPORT.ERR")) << c.name;
  }
}

}  // namespace
}  // namespace wrf

namespace wrf {
namespace {

// A quiet run with a signature file, a quote header file and a reply that
// opens with the quote marker line, with and without a tearline at its end.
TEST(WrenfldProgram, SignatureQuoteHeaderAndTearline) {
  // The fields after WRF-QUOTE are separated by ~ and give sender, recipient, subject, time and
  // date. The line itself is used up: the reply starts with the filled-in header in its place.
  const std::string marker = "WRF-QUOTE Alex Example~Robin Tester~Old readers~10:42~21 Dec 2026\n";
  const std::string body = "> Do you still use it?\n\nEvery day.\n";
  // @FROMFIRST@ and @TOFIRST@ give the first word of a name, so Alex Example becomes Alex and
  // Robin Tester becomes Robin.
  const std::string header = "On @QUOTEDATE@ at @QUOTETIME@, @FROMFIRST@ wrote to @TOFIRST@ about \"@SUBJECT@\":\n";
  const std::string headerOut = "On 21 Dec 2026 at 10:42, Alex wrote to Robin about \"Old readers\":\n";
  const std::string signature = "-- \nRobin, who still reads @SUBJECT@\n";
  const std::string signatureOut = "-- \nRobin, who still reads Old readers\n";
  const std::string tagline = "\n... The only quip in the box.\n___ Wrenfold v1.58\n";
  struct Case {
    const char* name;
    std::string configurationExtra;
    std::string messageTail;
    std::string expected;
    std::vector<std::string> lines;
  };
  // The order is header, body, signature, tagline. With CHECKTEARLINE the signature and tagline go
  // above the tearline, and the tearline block comes back under one more empty line; the console
  // names both extra steps.
  const Case cases[] = {
      {"no tearline",
       "",
       "",
       headerOut + body + signatureOut + tagline,
       {kEncoding, "Reading..", "Writing..", "Done."}},
      {"a tearline at the end",
       "CHECKTEARLINE\r\n",
       "--- Reader 2.1\n * Origin: here\n",
       headerOut + body + signatureOut + tagline + "\n--- Reader 2.1\n * Origin: here\n",
       {kEncoding, "Reading..", "Searching tearline.", "Writing..", "Adding text after tearline.", "Done."}},
  };
  for (const Case& c : cases) {
    Scene scene;
    // DISABLECOUNTERS keeps WRFCOUNT.DAT out of the directory listing compared at the end.
    scene.Put("WRENFLD.CFG",
              "DEFAULTTAGFILE ONE.TAG\r\nSIGNFILE ROBIN.SIG\r\nQUOTEFILE QUOTE.HDR\r\nDISABLECOUNTERS\r\n" +
                  c.configurationExtra);
    scene.Put("ONE.TAG", "The only quip in the box.\r\n");
    // The configuration names ROBIN.SIG and QUOTE.HDR in capitals while the files are in lower
    // case. The reply comes out right only if the names are matched without regard to case.
    scene.Put("robin.sig", signature);
    scene.Put("quote.hdr", header);
    scene.Put("REPLY.MSG", marker + body + c.messageTail);
    auto result = scene.Wrenfld({"REPLY.MSG", "/Q"});
    EXPECT_EQ(result.exitCode, 0) << c.name;
    EXPECT_EQ(scene.Get("REPLY.MSG"), c.expected) << c.name;
    EXPECT_EQ(Scene::Lines(result), WithBanner(c.lines)) << c.name;
    EXPECT_EQ(testing::ListNames(scene.dir().path()), "ONE.TAG REPLY.MSG WRENFLD.CFG quote.hdr robin.sig")
        << c.name << ": no work file is left";
  }
}

}  // namespace
}  // namespace wrf

namespace wrf {
namespace {

// Started by a mail client without a terminal, a plain run has nowhere to show
// the selector: it picks at random and says so in console lines, as /Q does.
TEST(WrenfldProgram, PlainRunWithoutATerminalPicksAtRandom) {
  Scene scene;
  scene.Put("WRENFLD.CFG", "DEFAULTTAGFILE ONE.TAG\r\nDISABLECOUNTERS\r\n");
  scene.Put("ONE.TAG", "The only quip in the box.\r\n");
  scene.Put("REPLY.MSG", "Hi\r\n");
  // No /Q is given, yet the console must match that of a quiet run. One tagline makes the random
  // pick predictable.
  auto result = scene.Wrenfld({"REPLY.MSG"});
  EXPECT_EQ(result.exitCode, 0);
  EXPECT_EQ(scene.Get("REPLY.MSG"), "Hi\r\n\r\n... The only quip in the box.\r\n___ Wrenfold v1.58\r\n");
  EXPECT_EQ(Scene::Lines(result), WithBanner({kEncoding, "Reading..", "Writing..", "Done."}));
}

}  // namespace
}  // namespace wrf

namespace wrf {
namespace {

// The steps that rebuild the message line by line (quote header, encoded
// files) keep a long line of the user's text whole.
TEST(WrenfldProgram, RebuiltMessagesKeepLongLinesWhole) {
  // At 300 bytes the line is longer than the 255 that a line of a taglines file may keep, so a
  // step that applied such a limit to the message would cut it.
  const std::string paragraph = std::string(300, 'p') + "\r\n";
  struct Case {
    const char* name;
    std::string message;
    std::string expectedStart;
  };
  // In the first case the header replaces the marker line, and A, the first field, fills @FROM@.
  // In the second, WRF-BIN turns into WRENFLDBIN with the same file name; that message has no
  // quote marker, so no header is added although QUOTEFILE is set.
  const Case cases[] = {
      {"quote header", "WRF-QUOTE A~B~C~D~E\r\n" + paragraph, "Quoting A:\r\n" + paragraph},
      {"encoded file", paragraph + "WRF-BIN carried.txt\r\n", paragraph + "WRENFLDBIN carried.txt\r\n"},
  };
  for (const Case& c : cases) {
    Scene scene;
    scene.Put("WRENFLD.CFG", "DEFAULTTAGFILE ONE.TAG\r\nQUOTEFILE QUOTE.HDR\r\nDISABLECOUNTERS\r\n");
    scene.Put("ONE.TAG", "The only quip in the box.\r\n");
    scene.Put("QUOTE.HDR", "Quoting @FROM@:\r\n");
    scene.Put("carried.txt", "x");
    scene.Put("REPLY.MSG", c.message);
    auto result = scene.Wrenfld({"REPLY.MSG", "/Q"});
    EXPECT_EQ(result.exitCode, 0) << c.name;
    EXPECT_TRUE(scene.Get("REPLY.MSG").starts_with(c.expectedStart)) << c.name << ": " << scene.Get("REPLY.MSG");
  }
}

}  // namespace
}  // namespace wrf
