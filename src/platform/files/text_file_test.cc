// Text lines, line ends and buffered writing on the real file system.
#include "platform/files.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "testing/temp_dir.h"

namespace wrf::files {
namespace {

using wrf::testing::ReadFile;
using wrf::testing::TempDir;
using wrf::testing::WriteFile;

// Checks TextReader and TextWriter against exact bytes on disk. Each test writes or reads raw
// bytes through the helpers and uses the class under test on the other side, so a mistake about
// line ends can't cancel itself out. Files are placed at dir / name but opened by bare name, so
// the temporary directory has to be the current one while a test runs.
std::vector<std::string> ReadAllLines(const std::string& name) {
  TextReader reader;
  EXPECT_EQ(reader.Open(name), kOk);
  std::vector<std::string> lines;
  std::string line;
  while (reader.ReadLine(line)) lines.push_back(line);
  return lines;
}

TEST(TextReader, LineEndsAndLimits) {
  struct Case {
    const char* name;
    std::string bytes;
    std::vector<std::string> lines;
  };
  // The byte strings need care in C++: "\x1a" is split from "b" because b is a hex digit and would
  // join the escape, and the strings holding a NUL give their length because a plain literal would
  // stop there.
  const std::vector<Case> cases = {
      {"crlf", "a\r\nb\r\n", {"a", "b"}},
      {"lf", "a\nb\n", {"a", "b"}},
      {"cr only", "a\rb\r", {"a", "b"}},
      {"mixed", "a\r\nb\nc\rd", {"a", "b", "c", "d"}},
      {"no final end", "a\r\nlast", {"a", "last"}},
      {"empty lines", "\r\n\r\nx", {"", "", "x"}},
      {"ctrl-z ends file", "a\r\n\x1a" "b\r\n", {"a"}},
      {"nul bytes kept", std::string("a\0b\n", 4), {std::string("a\0b", 3)}},
      {"long line cut", std::string(300, 'x') + "\nnext\n", {std::string(255, 'x'), "next"}},
      {"huge line cut", std::string(100000, 'y') + "\r\nz", {std::string(255, 'y'), "z"}},
      {"empty file", "", {}},
  };
  TempDir dir;
  for (const Case& c : cases) {
    WriteFile(dir / "in.txt", c.bytes);
    EXPECT_EQ(ReadAllLines("in.txt"), c.lines) << c.name;
  }
}

// Bytes past the limit still count: "ab" and CR LF take 4 bytes, the 300 q's and LF bring the next
// start to 305, and "cd" with its lone CR to 308.
TEST(TextReader, LineStartIsTheByteOffset) {
  TempDir dir;
  WriteFile(dir / "m", "ab\r\n" + std::string(300, 'q') + "\ncd\rz");
  TextReader reader;
  ASSERT_EQ(reader.Open("m"), kOk);
  std::string line;
  std::vector<std::uint64_t> starts;
  while (reader.ReadLine(line)) starts.push_back(reader.lineStart());
  EXPECT_EQ(starts, (std::vector<std::uint64_t>{0, 4, 305, 308}));
}

TEST(TextReader, OpenErrors) {
  TempDir dir;
  TextReader reader;
  EXPECT_EQ(reader.Open("missing.txt"), kFileNotFound);
  std::filesystem::create_directory(dir / "sub");
  EXPECT_EQ(reader.Open("sub"), kAccessDenied);
}

TEST(TextWriter, NewFilesGetCrLf) {
  TempDir dir;
  TextWriter writer;
  ASSERT_EQ(writer.Create("new.txt"), kOk);
  writer.WriteLine("one");
  writer.WriteLine();
  EXPECT_EQ(writer.Close(), kOk);
  EXPECT_EQ(ReadFile(dir / "new.txt"), "one\r\n\r\n");
}

TEST(TextWriter, SyncReportsAFailedFsync) {
  TempDir dir;
  TextWriter writer;
  ASSERT_EQ(writer.Create("f"), kOk);
  writer.WriteLine("x");
  // Set after Create and WriteLine and failing only fsync, so the flush inside Sync still goes
  // through.
  SetFaultHook([](Operation op) { return op == Operation::kFsync; });
  EXPECT_EQ(writer.Sync(), kDiskWriteError);
  // With the hook gone, the error Close returns can only be the one kept from Sync.
  SetFaultHook(nullptr);
  EXPECT_EQ(writer.Close(), kDiskWriteError);
  EXPECT_EQ(ReadFile(dir / "f"), "x\r\n") << "the bytes were written before the sync";
}

}  // namespace
}  // namespace wrf::files
