// Running other programs for real: result codes, argument vectors, redirections, batch files, the swap decision.
#include "exec/run_program.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>

#include "testing/temp_dir.h"

namespace wrf {
namespace {

using testing::ReadFile;
using testing::TempDir;
using testing::WriteFile;

// Runs small shell scripts as real child processes through ProgramRunner and checks the returned
// code together with the files the scripts leave behind. The scripts write to relative names while
// the tests read them under the temporary directory, so the children have to run with that
// directory as their current one. Because the files stay between runs of one test, the order of
// the checks matters.
constexpr std::uint16_t kSwapDefault = 0x207;
// The default without the kSwapFile bit, 0x04: expanded and extended memory are still asked for,
// but neither can be had, so no medium is left.
constexpr std::uint16_t kNoFileSwap = 0x203;

class RunProgramTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::filesystem::create_directory(dir_ / "bin");
    // Writes each argument on a line of its own, says "out" on standard output, ends with 3.
    Script("bin/rec", "#!/bin/sh\nfor a in \"$@\"; do printf '%s\\n' \"$a\"; done > args\necho out\nexit 3\n", true);
    // It has neither the execute bit nor a "#!" line, so its extension alone makes it a batch
    // file.
    Script("bin/job.bat", "printf '%s|' \"$@\" > batch.out\n", false);
    Script("bin/dies", "#!/bin/sh\nkill -TERM $$\n", true);
    environment_.path = dir_.path() + "/bin";
    environment_.currentDirectory = dir_.path();
    environment_.tmp = dir_.path();
    // 1 GiB is far more than 0xFFFF paragraphs, so the free block counts as 0xFFFF: the default
    // threshold asks for swapping and 0 does not.
    environment_.freeMemory = 1ull << 30;
  }
  void Script(const std::string& name, const std::string& text, bool executable) {
    WriteFile(dir_ / name, text);
    ::chmod((dir_ / name).c_str(), executable ? 0755 : 0644);
  }
  std::uint16_t Run(std::string_view program, std::string_view parameters, std::uint16_t methods = kSwapDefault,
                    std::uint16_t threshold = 0xFFFF) {
    // A new runner for each call, so no interpreter is remembered and a test can change the shell
    // between runs.
    ProgramRunner runner;
    return runner.RunProgram(program, parameters, methods, threshold, true, environment_);
  }

  TempDir dir_;
  ExecEnvironment environment_;
};

TEST_F(RunProgramTest, ResultCodes) {
  EXPECT_EQ(Run("rec", "a b"), 3);
  EXPECT_EQ(ReadFile(dir_ / "args"), "a\nb\n");
  EXPECT_EQ(Run("dies", ""), 0x100 | 15) << "ended by SIGTERM";
  EXPECT_EQ(Run("missing", ""), kProgramNotFound);
  EXPECT_EQ(Run("re*", ""), kInvalidProgramName);
  EXPECT_EQ(Run("rec", "x > a > b"), kBadRedirection);
  // The low byte depends on how the system's error is mapped, so it is only required not to be
  // zero.
  const std::uint16_t unopenable = Run("rec", "x > " + dir_.path() + "/no/such/dir/out");
  EXPECT_EQ(unopenable & 0xFF00, kBadRedirection);
  EXPECT_NE(unopenable & 0xFF, 0) << "the system's error is added";
  environment_.shell = "";
  environment_.systemShell = dir_.path() + "/no-shell";
  // COMSPEC is empty in this fixture, so with the other two gone, both the bare shell and a batch
  // file fail.
  EXPECT_EQ(Run("", ""), kNoInterpreter);
  EXPECT_EQ(Run("job", ""), kNoInterpreter);
}

TEST_F(RunProgramTest, ParametersAreWordsNeverACommand) {
  EXPECT_EQ(Run("rec", "x;y $(touch pwned) `touch pwned2` 'q w'"), 3);
  // Quotes are ordinary characters too, so 'q w' arrives as two arguments.
  EXPECT_EQ(ReadFile(dir_ / "args"), "x;y\n$(touch\npwned)\n`touch\npwned2`\n'q\nw'\n");
  EXPECT_FALSE(std::filesystem::exists(dir_ / "pwned"));
  EXPECT_FALSE(std::filesystem::exists(dir_ / "pwned2"));
}

TEST_F(RunProgramTest, RedirectionTakesOnlyTheFirstNameAndMakesTheSecondAnew) {
  WriteFile(dir_ / "out.txt", "old text\n");
  EXPECT_EQ(Run("rec", "first.txt > out.txt"), 3);
  EXPECT_EQ(ReadFile(dir_ / "args"), "first.txt\n");
  EXPECT_EQ(ReadFile(dir_ / "out.txt"), "out\n");
  // No blank is needed after the operator, and the parameters left are empty; the earlier "out"
  // line has to survive the append.
  EXPECT_EQ(Run("rec", ">>out.txt"), 3);
  EXPECT_EQ(ReadFile(dir_ / "out.txt"), "out\nout\n");
}

TEST_F(RunProgramTest, ABatchFileRunsThroughTheInterpreter) {
  environment_.comspec = "";
  environment_.shell = "/bin/sh";
  EXPECT_EQ(Run("job", "p q"), 0);
  EXPECT_EQ(ReadFile(dir_ / "batch.out"), "p|q|");
}

TEST_F(RunProgramTest, TheSwapDecision) {
  // This has to come first: once a run succeeds, "args" exists and its absence proves nothing.
  EXPECT_EQ(Run("rec", "swapped", kNoFileSwap, 0xFFFF), kNoSwapMedium) << "NOFILESWAP with swapping required";
  EXPECT_FALSE(std::filesystem::exists(dir_ / "args")) << "the program did not run";
  // With threshold 0 no medium is prepared, so the missing file bit does not matter.
  EXPECT_EQ(Run("rec", "direct", kNoFileSwap, 0), 3) << "NOSWAP runs it directly";
  EXPECT_EQ(ReadFile(dir_ / "args"), "direct\n");
  EXPECT_EQ(Run("rec", "with a swap file"), 3);
  for (const auto& entry : std::filesystem::directory_iterator(dir_.path()))
    EXPECT_EQ(entry.path().filename().string().find(".wrfswap"), std::string::npos) << "the swap file went";
}

}  // namespace
}  // namespace wrf
