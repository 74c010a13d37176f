// The built programs racing each other, killed at random moments, and under failing system calls.
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/file.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <filesystem>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "testing/program_runner.h"
#include "testing/temp_dir.h"
#include "testing/wrenfld_scene.h"

extern char** environ;

namespace wrf {
namespace {

using testing::HiddenNames;
using testing::Occurrences;
using testing::ProgramResult;
using testing::ReadFile;
using testing::RunWithConfigurationIn;
using testing::TempDir;
using testing::WriteFile;
using Lines = std::vector<std::string>;

const std::string kConfiguration = "DEFAULTTAGFILE T.TAG\r\n";
const std::string kTaglineBlock = testing::AppendedBlock({"The quip"});

// Two runs started together on one reply: one writes, the other waits and
// then finds the tagline there.
TEST(RacingRuns, TwoRunsOnOneReplyWriteOneTagline) {
  for (int pair = 0; pair < 10; ++pair) {
    TempDir dir;
    WriteFile(dir / "WRENFLD.CFG", kConfiguration);
    WriteFile(dir / "T.TAG", "The quip\r\n");
    WriteFile(dir / "REPLY.MSG", "Hello\r\n");
    ProgramResult results[2];
    std::thread other([&] { results[1] = RunWithConfigurationIn(dir.path(), "wrenfld", {"REPLY.MSG", "/Q"}); });
    results[0] = RunWithConfigurationIn(dir.path(), "wrenfld", {"REPLY.MSG", "/Q"});
    other.join();
    EXPECT_EQ(ReadFile(dir / "REPLY.MSG"), "Hello\r\n" + kTaglineBlock) << "pair " << pair;
    const int skipped = results[0].HasLineStartingWith("wrenfld: Tagline was already detected. Skipping.") +
                        results[1].HasLineStartingWith("wrenfld: Tagline was already detected. Skipping.");
    EXPECT_EQ(skipped, 1) << "pair " << pair << "\n" << results[0].output << "\n" << results[1].output;
    EXPECT_EQ(HiddenNames(dir.path()), Lines{});
  }
}

// A run that finds the reply locked says so after a second, then goes on once it is free.
TEST(RacingRuns, AWaitingRunSaysWhatItWaitsFor) {
  TempDir dir;
  WriteFile(dir / "WRENFLD.CFG", kConfiguration);
  WriteFile(dir / "T.TAG", "The quip\r\n");
  WriteFile(dir / "REPLY.MSG", "Hello\r\n");
  int held = ::open((dir / "REPLY.MSG").c_str(), O_RDONLY | O_CLOEXEC);
  ASSERT_EQ(::flock(held, LOCK_EX), 0);
  ProgramResult result;
  std::thread run([&] { result = RunWithConfigurationIn(dir.path(), "wrenfld", {"REPLY.MSG", "/Q"}); });
  std::this_thread::sleep_for(std::chrono::milliseconds(1300));
  EXPECT_EQ(ReadFile(dir / "REPLY.MSG"), "Hello\r\n") << "nothing is written while another holds the reply";
  ::close(held);
  run.join();
  EXPECT_TRUE(result.HasLineStartingWith("Waiting for another run on REPLY.MSG to finish...")) << result.output;
  EXPECT_EQ(ReadFile(dir / "REPLY.MSG"), "Hello\r\n" + kTaglineBlock);
}

// Two wrfgrab runs add to one taglines file at once: neither addition is lost.
TEST(RacingRuns, TwoGrabsIntoOneTaglinesFileKeepBoth) {
  for (int pair = 0; pair < 10; ++pair) {
    TempDir dir;
    WriteFile(dir / "T.TAG", "Old one\r\n");
    WriteFile(dir / "A.MSG", "... First stolen quip\r\n");
    WriteFile(dir / "B.MSG", "... Second stolen quip\r\n");
    std::thread other([&] { RunWithConfigurationIn(dir.path(), "wrfgrab", {"B.MSG", "T.TAG"}); });
    RunWithConfigurationIn(dir.path(), "wrfgrab", {"A.MSG", "T.TAG"});
    other.join();
    const std::string taglines = ReadFile(dir / "T.TAG");
    EXPECT_EQ(Occurrences(taglines, "First stolen quip"), 1u) << "pair " << pair << ": " << taglines;
    EXPECT_EQ(Occurrences(taglines, "Second stolen quip"), 1u) << "pair " << pair << ": " << taglines;
    EXPECT_EQ(Occurrences(taglines, "Old one"), 1u) << "pair " << pair;
  }
}

pid_t StartQuietly(const std::string& directory, const Lines& arguments) {
  const std::string program = testing::BuiltProgram("wrenfld");
  std::vector<std::string> env = {"WRFCFG=" + directory + "/WRENFLD.CFG"};
  for (char** e = environ; *e; ++e) env.emplace_back(*e);
  std::vector<char*> argv{const_cast<char*>(program.c_str())}, envp;
  for (const std::string& a : arguments) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  for (std::string& e : env) envp.push_back(e.data());
  envp.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addchdir_np(&actions, directory.c_str());
  pid_t pid = -1;
  posix_spawn(&pid, program.c_str(), &actions, nullptr, argv.data(), envp.data());
  posix_spawn_file_actions_destroy(&actions);
  return pid;
}

// A large reply with text macros and a tearline, as the kill test uses it.
struct KillScene {
  static constexpr const char* kConfigurationLines = "DEFAULTTAGFILE T.TAG\r\nCHECKTEARLINE\r\nTEXTMACRO @N Nobody\r\n";
  static std::string Reply() {
    std::string body;
    for (int i = 0; i < 40000; ++i) body += "Line " + std::to_string(i) + " of the user's own reply, by @N.\r\n";
    return body + "--- Reader 1.0\r\n * Origin: Somewhere (1:2/3)\r\n";
  }
  static void Put(const TempDir& dir, const std::string& reply) {
    WriteFile(dir / "WRENFLD.CFG", kConfigurationLines);
    WriteFile(dir / "T.TAG", "The quip\r\n");
    WriteFile(dir / "REPLY.MSG", reply);
  }
};

// 100 quiet runs killed at random moments, then one more run: the reply
// holds the user's whole text, the tagline once and the tearline block below
// it, just as after one run that was never disturbed; no work file is left.
TEST(KilledRuns, OneMoreRunAfterAHundredKillsGivesTheUndisturbedResult) {
  const std::string reply = KillScene::Reply();
  TempDir clean;
  KillScene::Put(clean, reply);
  const auto started = std::chrono::steady_clock::now();
  ASSERT_EQ(RunWithConfigurationIn(clean.path(), "wrenfld", {"REPLY.MSG", "/Q"}).exitCode, 0);
  const auto runTime =
      std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() - started);
  const std::string undisturbed = ReadFile(clean / "REPLY.MSG");

  TempDir dir;
  KillScene::Put(dir, reply);
  std::mt19937 random(12345);
  std::uniform_int_distribution<long> moment(0, runTime.count());
  for (int kill = 0; kill < 100; ++kill) {
    pid_t pid = StartQuietly(dir.path(), {"REPLY.MSG", "/Q"});
    ASSERT_GT(pid, 0);
    std::this_thread::sleep_for(std::chrono::microseconds(moment(random)));
    ::kill(pid, SIGKILL);
    ::waitpid(pid, nullptr, 0);
  }
  ProgramResult last = RunWithConfigurationIn(dir.path(), "wrenfld", {"REPLY.MSG", "/Q"});
  // It writes the tagline, or finds that a killed run wrote it already (and ends there).
  EXPECT_TRUE(last.exitCode == 0 || last.HasLineStartingWith("wrenfld: Tagline was already detected. Skipping."))
      << last.output;
  const std::string after = ReadFile(dir / "REPLY.MSG");
  EXPECT_EQ(after.size(), undisturbed.size());
  EXPECT_TRUE(after == undisturbed) << "the reply differs from an undisturbed run's";
  EXPECT_EQ(HiddenNames(dir.path()), Lines{});
}

// System calls failed from outside the program (strace), the Nth call once
// or from the Nth on, N up to 30: a run may fail, but it never tears the
// reply nor loses the user's text, a single failure leaves the reply whole
// with its tearline, and one more run ends as an undisturbed one would.
TEST(FailingSystemCalls, NeverTearTheReplyNorLoseItsTearline) {
  const std::string strace = "/usr/bin/strace";
  if (!std::filesystem::exists(strace)) GTEST_SKIP() << "strace is not installed (scripts/setup installs it)";
  const std::string config = "DEFAULTTAGFILE T.TAG\r\nCHECKTEARLINE\r\nTEXTMACRO @N Nobody\r\n";
  const std::string original = "Hello @N\r\n--- Reader\r\n";
  const std::string expanded = "Hello Nobody\r\n";
  const std::string tearline = "--- Reader\r\n";
  const std::string tagged = expanded + kTaglineBlock + "\r\n" + tearline;
  // When the cut of the tearline fails, the run goes on and writes below it.
  const std::string taggedBelowTearline = expanded + tearline + kTaglineBlock + "\r\n";
  // Whole states: the text macros expanded or not (a failed read skips that
  // step), with or without the tagline, the tearline block in the reply.
  std::vector<std::string> wholeStates;
  for (const std::string& body : {std::string("Hello @N\r\n"), expanded})
    for (const std::string& state :
         {body + tearline, body + kTaglineBlock + "\r\n" + tearline, body + tearline + kTaglineBlock + "\r\n"})
      wholeStates.push_back(state);
  auto put = [&](const std::string& dir) {
    std::filesystem::create_directory(dir);
    WriteFile(dir + "/WRENFLD.CFG", config);
    WriteFile(dir + "/T.TAG", "The quip\r\n");
    WriteFile(dir + "/REPLY.MSG", original);
  };
  struct Job {
    std::string call;
    int n;
    bool fromThenOn;
  };
  std::vector<Job> jobs;
  for (const char* call : {"write", "rename", "fsync", "close", "openat", "ftruncate"})
    for (int n = 1; n <= 30; ++n)
      for (bool fromThenOn : {false, true}) jobs.push_back({call, n, fromThenOn});
  TempDir root;
  std::atomic<std::size_t> next{0};
  auto work = [&] {
    for (std::size_t i = next++; i < jobs.size(); i = next++) {
      const Job& job = jobs[i];
      const std::string name = job.call + " " + std::to_string(job.n) + (job.fromThenOn ? " and on" : " once");
      const std::string dir = root / std::to_string(i);
      put(dir);
      const std::string inject =
          "inject=" + job.call + ":error=EIO:when=" + std::to_string(job.n) + (job.fromThenOn ? "+" : "");
      ProgramResult faultedRun = testing::Run({strace,
                                               {"-o", "/dev/null", "-e", "trace=" + job.call, "-e", inject,
                                                testing::BuiltProgram("wrenfld"), "REPLY.MSG", "/Q"},
                                               {"WRFCFG=" + dir + "/WRENFLD.CFG"},
                                               "",
                                               dir});
      const std::string faulted = ReadFile(dir + "/REPLY.MSG");
      // Under the sanitizers a failed write may hit their own runtime, which then ends the
      // process on the spot: that run is as good as killed, and only the kill rules hold for it.
      const bool runtimeDied = faultedRun.output.find("SanitizerTool: CHECK failed") != std::string::npos;
      if (!job.fromThenOn && !runtimeDied) {
        EXPECT_NE(std::find(wholeStates.begin(), wholeStates.end(), faulted), wholeStates.end())
            << name << ": the reply is not whole with its tearline:\n"
            << faulted;
      }
      EXPECT_TRUE(faulted.starts_with("Hello @N\r\n") || faulted.starts_with(expanded)) << name << ": " << faulted;
      ProgramResult again = RunWithConfigurationIn(dir, "wrenfld", {"REPLY.MSG", "/Q"});
      const std::string after = ReadFile(dir + "/REPLY.MSG");
      EXPECT_TRUE(after == tagged || after == taggedBelowTearline) << name << ": after one more run\n" << after;
      EXPECT_EQ(HiddenNames(dir), Lines{}) << name << ": no work file is left";
    }
  };
  std::vector<std::thread> workers;
  for (int w = 0; w < 6; ++w) workers.emplace_back(work);
  for (std::thread& worker : workers) worker.join();
}

}  // namespace
}  // namespace wrf
