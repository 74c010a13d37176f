// Fault injection for file steps: record the file calls a step makes, with their paths, and make the Nth one fail.
#include "testing/file_faults.h"

#include <gtest/gtest.h>

#include "platform/files.h"
#include "testing/temp_dir.h"

namespace wrf::testing {
namespace {

// The three ways a step can treat a file, as the recorded calls tell them apart.
TEST(FileCalls, TellAReplacementFromAWriteInPlaceAndFromAReadOnly) {
  TempDir dir;
  WriteFile(dir / "reply.msg", "Hi\r\n");
  struct Case {
    const char* name;
    std::function<void()> step;
    bool inPlace, renamed, changes;
  };
  const Case cases[] = {
      {"replaced",
       [] {
         files::Replacement replacement;
         ASSERT_EQ(replacement.Begin("reply.msg"), files::kOk);
         replacement.out().WriteLine("Bye");
         ASSERT_EQ(replacement.Commit(), files::kOk);
       },
       false, true, true},
      {"written in place",
       [] {
         files::TextWriter writer;
         ASSERT_EQ(writer.Create("reply.msg"), files::kOk);
         writer.WriteLine("Bye");
         writer.Close();
       },
       true, false, true},
      {"read",
       [] {
         files::TextReader reader;
         ASSERT_EQ(reader.Open("reply.msg"), files::kOk);
         std::string line;
         reader.ReadLine(line);
       },
       false, false, false},
  };
  for (const Case& c : cases) {
    const FileCalls calls = RecordFileCalls(c.step);
    EXPECT_EQ(OpenedForWriting(calls, dir / "reply.msg"), c.inPlace) << c.name;
    EXPECT_EQ(RenamedOnto(calls, "reply.msg"), c.renamed) << c.name << ": a relative name is the same file";
    EXPECT_EQ(ChangesAnyFile(calls), c.changes) << c.name;
  }
}

TEST(FileCalls, AFaultRecordsTheCallsItFailedToo) {
  TempDir dir;
  WriteFile(dir / "reply.msg", "Hi\r\n");
  FileFault fault(1, true);
  files::Replacement replacement;
  EXPECT_NE(replacement.Begin("reply.msg"), files::kOk);
  // Reading the target's line end is the first call; it fails, and nothing follows.
  ASSERT_EQ(fault.calls().size(), 1u);
  EXPECT_EQ(fault.calls()[0].op, files::Operation::kOpen);
  EXPECT_EQ(fault.calls()[0].path, dir / "reply.msg");
  EXPECT_EQ(ListNames(dir.path()), "reply.msg");
}

}  // namespace
}  // namespace wrf::testing
