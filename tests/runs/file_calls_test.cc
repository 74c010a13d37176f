// The file calls of quiet runs of the built wrenfld, seen through strace: the reply, the configuration and the
// taglines file each opened once, whatever the run does to the reply.
#include <unistd.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "testing/wrenfld_scene.h"

namespace wrf {
namespace {

using testing::TextLines;
using testing::WrenfldScene;

const char* const kStraceCandidates[] = {"/usr/bin/strace", "/bin/strace"};

std::string Strace() {
  for (const char* path : kStraceCandidates)
    if (::access(path, X_OK) == 0) return path;
  return {};
}

// The calls in `trace` that open a file whose name, as the program wrote it, is `name` or ends in "/name".
int OpensOf(const std::string& trace, const std::string& name) {
  const std::regex open(R"(\bopen(at)?\((AT_FDCWD, )?"([^"]*/)?)" +
                        std::regex_replace(name, std::regex(R"(\.)"), R"(\.)") + R"(")");
  std::istringstream lines(trace);
  int count = 0;
  for (std::string line; std::getline(lines, line);) count += std::regex_search(line, open) ? 1 : 0;
  return count;
}

struct TracedRun {
  const char* what;
  std::string configuration;  // after the taglines file's line
  std::string reply;          // none when empty and `replyThere` is false
  bool replyThere;
  TextLines arguments;  // after "REPLY.MSG /Q"
  std::string replyAfter;
  int exitCode = 0;
};

const std::string kBlock = "\r\n... The one quip\r\n___ Wrenfold v1.58\r\n";

TEST(WrenfldFileCalls, EachFileOfAQuietRunIsOpenedOnce) {
  const std::string strace = Strace();
  if (strace.empty()) GTEST_SKIP() << "strace is not installed";
  const TracedRun runs[] = {
      {"a plain reply", "", "Hello\r\n", true, {}, "Hello\r\n" + kBlock},
      {"an old tagline deleted (/D)",
       "",
       "Hello\r\n\r\n... Gone now\r\n___ Wrenfold v1.58\r\n",
       true,
       {"/D"},
       "Hello\r\n\r\n" + kBlock},
      {"a reply that has a tagline already",
       "",
       "Hello\r\n\r\n... Kept\r\n___ Wrenfold v1.58\r\n",
       true,
       {},
       "Hello\r\n\r\n... Kept\r\n___ Wrenfold v1.58\r\n",
       1},
      {"a tearline cut and put back",
       "CHECKTEARLINE\r\n",
       "Hello\r\n--- Reader 2.1\r\n",
       true,
       {},
       "Hello\r\n" + kBlock + "\r\n--- Reader 2.1\r\n"},
      {"an email signature with SIGDASHES",
       "SIGDASHES\r\n",
       "Hello\r\n-- \r\nMe\r\n",
       true,
       {},
       "Hello\r\n" + kBlock + "\r\n-- \r\nMe\r\n"},
      {"an encoded-file marker",
       "",
       "Hello\r\nWRF-BIN DATA.BIN\r\n",
       true,
       {},
       "Hello\r\nWRENFLDBIN DATA.BIN\r\nab00cd\r\nWRENFLDBIN 5\r\n" + kBlock},
      {"a quote header and a signature",
       "QUOTEFILE QUOTE.TXT\r\nSIGNFILE SIG.TXT\r\n",
       "WRF-QUOTE ~Ann~Bob~Hi~10:00~1 Jan\r\nHello\r\n",
       true,
       {},
       "You wrote:\r\nHello\r\n-- Signed\r\n" + kBlock},
      {"a text macro", "TEXTMACRO btw by_the_way\r\n", "Fine btw\r\n", true, {}, "Fine by the way\r\n" + kBlock},
      {"import mode over an old reply", "SIGNFILE SIG.TXT\r\n", "old text\r\n", true, {"/I"}, "-- Signed\r\n" + kBlock},
      // A new reply takes this system's line end.
      {"import mode making the reply",
       "SIGNFILE SIG.TXT\r\n",
       "",
       false,
       {"/I"},
       "-- Signed\n\n... The one quip\n___ Wrenfold v1.58\n"},
  };
  for (const TracedRun& run : runs) {
    WrenfldScene scene;
    scene.Put("WRENFLD.CFG", "DEFAULTTAGFILE T.TAG\r\nDISABLECOUNTERS\r\n" + run.configuration);
    scene.Put("T.TAG", "The one quip\r\n");
    scene.Put("DATA.BIN", std::string("ab\0cd", 5));
    scene.Put("QUOTE.TXT", "You wrote:\r\n");
    scene.Put("SIG.TXT", "-- Signed\r\n");
    if (run.replyThere) scene.Put("REPLY.MSG", run.reply);
    std::vector<std::string> environment = scene.Environment();
    environment.push_back("LC_ALL=C");
    // A sanitized build's leak check cannot run under ptrace; the rest of its checks can.
    const char* sanitizer = std::getenv("ASAN_OPTIONS");
    environment.push_back(std::string("ASAN_OPTIONS=") + (sanitizer ? std::string(sanitizer) + ":" : "") +
                          "detect_leaks=0");
    const std::string trace = scene.CacheDirectory() + "/trace";
    std::vector<std::string> arguments = {
        "-f", "-qq", "-o", trace, "-e", "trace=%file,%desc", testing::BuiltProgram("wrenfld"), "REPLY.MSG", "/Q"};
    arguments.insert(arguments.end(), run.arguments.begin(), run.arguments.end());
    const testing::ProgramResult result = testing::Run({strace, arguments, environment, "", scene.Path("")});
    EXPECT_EQ(result.exitCode, run.exitCode) << run.what << "\n" << result.output;
    EXPECT_EQ(scene.Get("REPLY.MSG"), run.replyAfter) << run.what;
    const std::string calls = testing::ReadFile(trace);
    EXPECT_EQ(OpensOf(calls, "REPLY.MSG"), run.replyThere ? 1 : 0) << run.what << "\n" << calls;
    EXPECT_EQ(OpensOf(calls, "WRENFLD.CFG"), 1) << run.what;
    EXPECT_EQ(OpensOf(calls, "T.TAG"), 1) << run.what;
  }
}

}  // namespace
}  // namespace wrf
