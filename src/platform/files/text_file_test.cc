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

// Ends are set after Open, which works because Open reads no bytes and leaves the setting alone.
// If Open fails, ReadLine finds no descriptor and the list comes back empty.
std::vector<std::string> ReadAllLines(const std::string& name, TextReader::Ends ends = TextReader::Ends::kAny) {
  TextReader reader;
  EXPECT_EQ(reader.Open(name), kOk);
  reader.SetEnds(ends);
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
    TextReader::Ends ends = TextReader::Ends::kAny;
  };
  constexpr TextReader::Ends kLf = TextReader::Ends::kLineFeed;
  // The last three cases keep a lone CR in the line. With 8191 bytes before CR LF, the CR is the
  // last byte of the 8192-byte buffer, so the reader must refill before it can see the LF. With
  // 254 bytes before CR CR LF, the first CR becomes byte 255 and the second belongs to the line
  // end.
  const std::vector<Case> cases = {
      {"crlf", "a\r\nb\r\n", {"a", "b"}},
      {"lf", "a\nb\n", {"a", "b"}},
      {"cr only", "a\rb\r", {"a", "b"}},
      {"mixed", "a\r\nb\nc\rd", {"a", "b", "c", "d"}},
      {"no final end", "a\r\nlast", {"a", "last"}},
      {"empty lines", "\r\n\r\nx", {"", "", "x"}},
      {"ctrl-z ends file",
       "a\r\n\x1a"
       "b\r\n",
       {"a"}},
      {"nul bytes kept", std::string("a\0b\n", 4), {std::string("a\0b", 3)}},
      {"long line cut", std::string(300, 'x') + "\nnext\n", {std::string(255, 'x'), "next"}},
      {"huge line cut", std::string(100000, 'y') + "\r\nz", {std::string(255, 'y'), "z"}},
      {"empty file", "", {}},
      {"line feeds only: lone cr is a byte", "a\rb\r\nc\nd\r", {"a\rb", "c", "d\r"}, kLf},
      {"line feeds only: cr lf across the buffer", std::string(8191, 'x') + "\r\nz", {std::string(255, 'x'), "z"}, kLf},
      {"line feeds only: cr counts toward the limit",
       std::string(254, 'x') + "\r\r\nz",
       {std::string(254, 'x') + "\r", "z"},
       kLf},
  };
  TempDir dir;
  for (const Case& c : cases) {
    WriteFile(dir / "in.txt", c.bytes);
    EXPECT_EQ(ReadAllLines("in.txt", c.ends), c.lines) << c.name;
  }
}

TEST(TextReader, LinesInPiecesKeepEveryByte) {
  struct Case {
    const char* name;
    std::string bytes;
    std::vector<std::vector<std::string>> lines;  // the pieces of each line
  };
  const std::string x600(600, 'x'), y20000(20000, 'y');
  // A line of exactly 255 bytes must come back with `more` false, since its end is read along with
  // the piece; at 256 the last byte is left for a second piece.
  const std::vector<Case> cases = {
      {"short lines", "a\r\nb\nc", {{"a"}, {"b"}, {"c"}}},
      {"exactly the limit", std::string(255, 'e') + "\r\nz", {{std::string(255, 'e')}, {"z"}}},
      {"one more than the limit", std::string(256, 'e') + "\n", {{std::string(255, 'e'), "e"}}},
      {"three pieces", x600 + "\r\nz\r\n", {{x600.substr(0, 255), x600.substr(0, 255), x600.substr(0, 90)}, {"z"}}},
      {"across the read buffer", y20000 + "\nz",
       [&] {
         // 20000 bytes make 78 pieces of 255 (19890 bytes) and one of 110. The first 8192-byte
         // buffer holds 32 pieces and 32 bytes over, so piece 33 is joined from two buffers.
         std::vector<std::string> pieces(78, std::string(255, 'y'));
         pieces.push_back(std::string(20000 - 78 * 255, 'y'));
         return std::vector<std::vector<std::string>>{pieces, {"z"}};
       }()},
      {"ctrl-z inside a long line",
       x600 + "\x1a"
              "after",
       {{x600.substr(0, 255), x600.substr(0, 255), x600.substr(0, 90)}}},
  };
  TempDir dir;
  for (const Case& c : cases) {
    WriteFile(dir / "in.txt", c.bytes);
    TextReader reader;
    ASSERT_EQ(reader.Open("in.txt"), kOk);
    std::vector<std::vector<std::string>> lines;
    std::string piece;
    bool more = false;
    // `more` decides which call comes next: ReadLineMore goes on inside the same line, while
    // ReadLineStart would count the rest as a new line.
    while (reader.ReadLineStart(piece, 255, &more)) {
      lines.push_back({piece});
      while (more && reader.ReadLineMore(piece, 255, &more)) lines.back().push_back(piece);
    }
    EXPECT_EQ(lines, c.lines) << c.name;
  }
}

TEST(TextReader, LineStartIsTheByteOffset) {
  TempDir dir;
  WriteFile(dir / "m", "ab\r\n" + std::string(300, 'q') + "\ncd\rz");
  TextReader reader;
  ASSERT_EQ(reader.Open("m"), kOk);
  std::string line;
  std::vector<std::uint64_t> starts;
  while (reader.ReadLine(line)) starts.push_back(reader.lineStart());
  // Offsets count line ends and the bytes cut at the limit: 4 for "ab" with CR LF, then 300 + 1
  // gives 305, and "cd" with its CR gives 308.
  EXPECT_EQ(starts, (std::vector<std::uint64_t>{0, 4, 305, 308}));
}

TEST(TextReader, OpenErrors) {
  TempDir dir;
  TextReader reader;
  EXPECT_EQ(reader.Open("missing.txt"), kFileNotFound);
  std::filesystem::create_directory(dir / "sub");
  // The directory exists, but it is no regular file, so sys::Open refuses it with EACCES, which
  // maps to kAccessDenied.
  EXPECT_EQ(reader.Open("sub"), kAccessDenied);
}

TEST(TextWriter, NewFilesGetCrLf) {
  TempDir dir;
  TextWriter writer;
  ASSERT_EQ(writer.Create("new.txt"), kOk);
  writer.WriteLine("one");
  writer.WriteLine();
  // The few bytes written stay in the buffer until Close flushes them, so the file is read only
  // afterwards.
  EXPECT_EQ(writer.Close(), kOk);
  EXPECT_EQ(ReadFile(dir / "new.txt"), "one\r\n\r\n");
}

TEST(TextWriter, SyncReportsAFailedFsync) {
  TempDir dir;
  TextWriter writer;
  ASSERT_EQ(writer.Create("f"), kOk);
  writer.WriteLine("x");
  // The hook lets the write of Sync's flush through and fails only the fsync. It is shared by the
  // whole process, so it must be cleared before other tests run.
  SetFaultHook([](Operation op) { return op == Operation::kFsync; });
  EXPECT_EQ(writer.Sync(), kDiskWriteError);
  SetFaultHook(nullptr);
  // Close itself succeeds here, but the writer keeps its first error and returns it again.
  EXPECT_EQ(writer.Close(), kDiskWriteError);
  EXPECT_EQ(ReadFile(dir / "f"), "x\r\n") << "the bytes were written before the sync";
}

}  // namespace
}  // namespace wrf::files
