// Reading whole files: contents byte for byte, names as DOS gives them, and the errors.
#include "platform/whole_file.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "testing/file_faults.h"
#include "testing/temp_dir.h"

namespace wrf::files {
namespace {

using wrf::testing::TempDir;
using wrf::testing::WriteFile;

// The contents are chosen for the paths inside ReadWholeFile: a size of zero skips the page
// mapping, smaller files are read in one sequence, and one of at least 8 MB is read in parts when
// there is more than one processor.
TEST(ReadWholeFile, GivesEveryByte) {
  struct Case {
    const char* name;
    std::string bytes;
  };
  std::string binary;
  // Added one char at a time because byte 0 is among them, and a string made from a plain literal
  // would end there.
  for (int i = 0; i < 256; ++i) binary += static_cast<char>(i);
  const std::vector<Case> cases = {
      {"empty", ""},
      {"one byte", "x"},
      {"every byte value, Ctrl-Z and NUL included", binary + binary},
      {"larger than any one read buffer", std::string(3 << 20, 'q') + "end"},
      {"exactly a page", std::string(4096, 'p')},
      {"a page and one byte", std::string(4097, 'p')},
      {"big enough to be read in parts, its size no whole page",
       [] {
         std::string big((9 << 20) + 123, '\0');
         // The value climbs by 3 or 4 a byte, modulo 256, so data put at the wrong page shows. A
         // shift of 4096 bytes adds 4096 * 7919 / 2048 = 15838, which changes each byte by 222.
         for (std::size_t i = 0; i < big.size(); ++i) big[i] = static_cast<char>((i * 7919) >> 11);
         return big;
       }()},
  };
  TempDir dir;
  for (const Case& c : cases) {
    WriteFile(dir / "data.bin", c.bytes);
    // Starts with other content, so a read that added to the old bytes or left them in place would
    // fail the comparison, the empty file included.
    FileBytes got(std::string("old"));
    EXPECT_EQ(ReadWholeFile("data.bin", got), kOk) << c.name;
    EXPECT_EQ(got.view(), c.bytes) << c.name;
  }
}

TEST(ReadWholeFile, NamesAndErrors) {
  TempDir dir;
  WriteFile(dir / "Mixed.Tag", "content");
  std::filesystem::create_directory(dir / "sub");
  struct Case {
    const char* name;
    std::string fileName;
    ErrorCode error;
    std::string bytes;
  };
  // The failing rows expect empty bytes, not "old": the result is cleared before the open is
  // tried.
  const std::vector<Case> cases = {
      {"case-blind name with a backslash", ".\\MIXED.TAG", kOk, "content"},
      {"missing", "missing.tag", kFileNotFound, ""},
      {"missing directory", "nodir/x.tag", kFileNotFound, ""},
      {"a directory", "sub", kAccessDenied, ""},
      {"the null device", "NUL", kOk, ""},
  };
  for (const Case& c : cases) {
    FileBytes got(std::string("old"));
    EXPECT_EQ(ReadWholeFile(c.fileName, got), c.error) << c.name;
    EXPECT_EQ(got.view(), c.bytes) << c.name;
  }
}

TEST(ReadWholeFile, AFailedOpenIsReported) {
  TempDir dir;
  WriteFile(dir / "x.tag", "x");
  FileBytes got(std::string("old"));
  // Comes after WriteFile, so the file is already in place when the fault object is made.
  wrf::testing::FileFault fault(1, false);
  EXPECT_EQ(ReadWholeFile("x.tag", got), kDiskReadError);
  EXPECT_EQ(got.view(), "");
}

}  // namespace
}  // namespace wrf::files
