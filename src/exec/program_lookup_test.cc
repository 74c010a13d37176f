// Finding the program: extensions in their order, scripts, PATH, the interpreter from COMSPEC or SHELL.
#include "exec/program_lookup.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>

#include "testing/temp_dir.h"

namespace wrf {
namespace {

using testing::TempDir;
using testing::WriteFile;
using Kind = ProgramLookup::Kind;

// Builds a small tree of real files in a temporary directory and checks what LookupProgram and
// FindCommandInterpreter choose from it. Each table row holds its own inputs and the expected
// result, and the loops overwrite the fixture's environment from the row before each call. The
// execute bit given here decides several results, so it is part of a file's meaning in the tables
// and not a detail of the setup.
void Put(const std::string& path, const std::string& bytes, bool executable) {
  WriteFile(path, bytes);
  ::chmod(path.c_str(), executable ? 0755 : 0644);
}

// A fake PATH of two directories and a current directory holding files of every kind.
class LookupTest : public ::testing::Test {
 protected:
  void SetUp() override {
    for (const char* d : {"bin1", "bin2", "here", "here/sub"}) std::filesystem::create_directories(dir_ / d);
    // Two files share the stem "both", so the bare name shows that ".COM" is tried before ".EXE".
    Put(dir_ / "bin1/both.com", "x", true);
    Put(dir_ / "bin1/both.exe", "x", true);
    Put(dir_ / "bin1/tool.exe", "x", true);
    Put(dir_ / "bin1/job.bat", "echo", false);
    Put(dir_ / "bin1/plain", "x", true);
    // "notes" is in both PATH directories, but only the copy in bin2 has the execute bit, so the
    // lookup has to go past this one.
    Put(dir_ / "bin1/notes", "x", false);
    Put(dir_ / "bin2/notes", "x", true);
    Put(dir_ / "bin2/script", "#!/bin/sh\necho\n", false);
    Put(dir_ / "here/local", "x", true);
    Put(dir_ / "here/sub/deep", "x", true);
    // The current directory is not part of PATH, so "local" can be reached only by a name that has
    // a directory in it.
    environment_.path = dir_.path() + "/bin1:" + dir_.path() + "/bin2";
    environment_.currentDirectory = dir_.path() + "/here";
  }
  std::string At(const std::string& name) const { return dir_.path() + "/" + name; }

  TempDir dir_;
  ExecEnvironment environment_;
};

TEST_F(LookupTest, Table) {
  struct Case {
    const char* name;
    std::string path;  // PATH
    std::uint16_t error;
    Kind kind;
    std::string found;
  };
  const std::string path = environment_.path;
  const Case cases[] = {
      {"both", path, 0, Kind::kProgram, At("bin1/both.com")},
      {"TOOL", path, 0, Kind::kProgram, At("bin1/tool.exe")},
      {"job", path, 0, Kind::kBatch, At("bin1/job.bat")},
      {"plain", path, 0, Kind::kProgram, At("bin1/plain")},
      {"notes", path, 0, Kind::kProgram, At("bin2/notes")},    // the first that may be run
      {"script", path, 0, Kind::kBatch, At("bin2/script")},    // "#!" but not executable: through the shell
      {"local", path, kProgramNotFound, Kind::kProgram, ""},   // the current directory is not searched
      {"./local", path, 0, Kind::kProgram, At("here/local")},  // a directory: taken as it is
      {"sub\\deep", path, 0, Kind::kProgram, At("here/sub/deep")},
      {"sub/plain", path, kProgramNotFound, Kind::kProgram, ""},  // ... and not searched along PATH
      {"plain", (At("bin2") + ";" + At("bin1")), 0, Kind::kProgram, At("bin1/plain")},  // ";" without ":"
      {"plain", "::" + At("bin1") + ":", 0, Kind::kProgram, At("bin1/plain")},          // empty entries
      {"ed*", path, kInvalidProgramName, Kind::kProgram, ""},
      {"sub/", path, kInvalidProgramName, Kind::kProgram, ""},
      {"missing", path, kProgramNotFound, Kind::kProgram, ""},
      {"", path, 0, Kind::kShell, ""},
  };
  for (const Case& c : cases) {
    environment_.path = c.path;
    ProgramLookup found = LookupProgram(c.name, environment_, true);
    EXPECT_EQ(found.error, c.error) << c.name;
    if (c.error != 0) continue;
    EXPECT_EQ(found.kind, c.kind) << c.name;
    EXPECT_EQ(found.path, c.found) << c.name;
  }
  EXPECT_EQ(LookupProgram("", environment_, false).error, kNoInterpreter);
}

TEST_F(LookupTest, CommandInterpreter) {
  struct Case {
    std::string comspec;
    std::string shell;
    std::string systemShell;
    std::string path;
    std::vector<std::string> options;
  };
  const Case cases[] = {
      {At("bin1/plain") + "  -x  -y", "", "/bin/sh", At("bin1/plain"), {"-x", "-y"}},
      {"  plain", "", "/bin/sh", At("bin1/plain"), {}},
      // A COMSPEC that names no program means no interpreter, never another shell.
      {"missing -x", At("bin1/tool.exe"), "/bin/sh", "", {}},
      {At("bin1/notes"), "", "/bin/sh", "", {}},
      {"", At("bin1/tool.exe"), "/bin/sh", At("bin1/tool.exe"), {}},
      {"", "", "/bin/sh", "/bin/sh", {}},
      {"  ", "", "/bin/sh", "/bin/sh", {}},
      {"", "relative/sh", At("none"), "", {}},
  };
  for (const Case& c : cases) {
    environment_.comspec = c.comspec;
    environment_.shell = c.shell;
    environment_.systemShell = c.systemShell;
    CommandInterpreter interpreter = FindCommandInterpreter(environment_);
    EXPECT_EQ(interpreter.path, c.path) << c.comspec;
    EXPECT_EQ(interpreter.options, c.options) << c.comspec;
  }
  // After a COMSPEC that is not found, COMMAND.COM is looked up as DOS did.
  Put(dir_ / "bin2/command.com", "x", true);
  environment_.comspec = "missing";
  EXPECT_EQ(FindCommandInterpreter(environment_).path, At("bin2/command.com"));
}

}  // namespace
}  // namespace wrf
