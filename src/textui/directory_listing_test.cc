// Tests of the picker's directory listing on real directory trees.
#include "textui/directory_listing.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <string>

#include "testing/file_faults.h"
#include "testing/temp_dir.h"

namespace wrf {
namespace {

using testing::TempDir;
using testing::WriteFile;

// Entries as one text: directories between "<" and ">".
std::string Shown(const std::vector<FileEntry>& entries) {
  std::string text;
  for (const FileEntry& e : entries) text += (text.empty() ? "" : " ") + (e.isDirectory ? "<" + e.name + ">" : e.name);
  return text;
}

// Two subdirectories, three files that match "*.TAG", others that do not, hidden entries.
void MakeTree(const TempDir& dir) {
  for (const char* name : {"beta", "alpha", ".cache"}) std::filesystem::create_directory(dir / name);
  // "tag" has no extension, so "*.TAG" passes it by while "*.*" takes it. The mixed cases show
  // that matching ignores case.
  for (const char* name : {"c.Tag", "B.TAG", "a.tag", "notes.txt", "tag", ".hidden.tag"}) WriteFile(dir / name, "x");
}

TEST(DirectoryListing, DirectoriesFirstThenMatchingFiles) {
  TempDir dir;
  MakeTree(dir);
  // One megabyte is far above kListingHeapReserve, so the heap limit plays no part here.
  FakeMemory memory(1 << 20);
  struct Case {
    const char* mask;
    const char* expected;
  };
  // The mask is not applied to directories, so "*.DOC" still lists both of them. B.TAG stands
  // before a.tag because the listing order puts capitals first.
  const Case cases[] = {
      {"*.TAG", "<..> <alpha> <beta> B.TAG a.tag c.Tag"},
      {"?.TAG", "<..> <alpha> <beta> B.TAG a.tag c.Tag"},
      {"A*.*", "<..> <alpha> <beta> a.tag"},
      {"*.*", "<..> <alpha> <beta> B.TAG a.tag c.Tag notes.txt tag"},
      {"*.DOC", "<..> <alpha> <beta>"},
  };
  for (const Case& c : cases) EXPECT_EQ(Shown(ReadDirectory(dir.path() + "/", c.mask, memory)), c.expected) << c.mask;
}

TEST(DirectoryListing, TheRootHasNoWayUp) {
  FakeMemory memory(1 << 20);
  std::vector<FileEntry> entries = ReadDirectory("/", "*.*", memory);
  // Without this check an empty listing would let the loop below pass with nothing tested.
  ASSERT_FALSE(entries.empty());
  for (const FileEntry& e : entries) EXPECT_NE(e.name, "..");
}

TEST(DirectoryListing, AMissingOrUnreadableDirectoryListsNothing) {
  TempDir dir;
  FakeMemory memory(1 << 20);
  EXPECT_TRUE(ReadDirectory(dir / "nowhere/", "*.*", memory).empty());
  std::filesystem::create_directory(dir / "locked");
  WriteFile(dir / "locked/a.tag", "x");
  testing::DeniedAccess denied(dir / "locked", testing::Denial::kUnreadable);
  // After a failed read even ".." is left out, so the result is wholly empty.
  EXPECT_TRUE(ReadDirectory(dir / "locked/", "*.*", memory).empty());
}

TEST(DirectoryListing, StopsAtFiveHundredEntries) {
  TempDir dir;
  // Counting from 1000 gives each name four digits, so name order is also number order.
  for (int i = 0; i < 510; ++i) WriteFile(dir / ("f" + std::to_string(1000 + i) + ".tag"), "");
  FakeMemory memory(1 << 20);
  std::vector<FileEntry> entries = ReadDirectory(dir.path() + "/", "*.TAG", memory);
  ASSERT_EQ(entries.size(), kFileEntriesMax);
  EXPECT_EQ(entries[0].name, "..");
  // ".." takes one of the 500 places, which leaves 499 files: f1000 to f1498.
  EXPECT_EQ(entries.back().name, "f1498.tag");
}

TEST(DirectoryListing, StopsWhenTheHeapRunsLow) {
  TempDir dir;
  MakeTree(dir);
  // The first three in search order fit before the free heap reaches the reserve.
  FakeMemory memory(kListingHeapReserve + 3);
  // The free heap falls by one per query, so "..", B.TAG and a.tag still see more than the
  // reserve, and alpha, next in order, does not.
  memory.ShrinkEachCall(1);
  EXPECT_EQ(Shown(ReadDirectory(dir.path() + "/", "*.TAG", memory)), "<..> B.TAG a.tag");
}

}  // namespace
}  // namespace wrf
