// The pick index of a taglines file: staleness, damage, and the distribution of its picks against the whole load's.
#include "steps/pick_index.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <filesystem>
#include <functional>
#include <map>
#include <thread>

#include "steps/random_choice.h"
#include "steps/taglines.h"
#include "testing/fake_ui.h"
#include "testing/temp_dir.h"

namespace wrf {
namespace {

using testing::FakeUi;
using testing::ReadFile;
using testing::TempDir;
using testing::WriteFile;

constexpr std::uint64_t kPlentyOfHeap = 1 << 30;

// A picked entry with its Merge lines, one string: "text|merge|merge".
using Group = std::string;

Group GroupAt(const TaglineList& list, std::size_t index) {
  Group group(list.entries[index - 1].text);
  for (std::size_t i = index; i < list.count() && list.entries[i].kind == TaglineKind::kMerge; ++i)
    group += "|" + std::string(list.entries[i].text);
  return group;
}

// Every group a whole load of the file offers to a uniform pick.
std::vector<Group> GroupsOfWholeLoad(const std::string& path) {
  FakeUi ui;
  FakeMemory memory(kPlentyOfHeap);
  StandIns standIns;
  TaglinesLoad load = ReadTaglines(path, ui, memory, standIns);
  std::vector<Group> groups;
  for (std::size_t i = 1; i <= load.list.count(); ++i)
    if (load.list.entries[i - 1].kind == TaglineKind::kNormal) groups.push_back(GroupAt(load.list, i));
  return groups;
}

// The file's stamps must be older than the index by more than the file system's granularity.
void LetTheStampsAge() { std::this_thread::sleep_for(std::chrono::milliseconds(40)); }

struct Fixture {
  TempDir dir;
  std::string cache = dir / "cache";
  std::string taglines = dir / "LIST.TAG";
  FakeUi ui{true};
  FakeMemory memory{kPlentyOfHeap};
  StandIns standIns;

  Fixture() { std::filesystem::create_directory(cache); }
  void LoadWhole(const std::string& cacheDirectory) {
    ReadTaglines(taglines, ui, memory, standIns, CharsetSetting::kAuto, cacheDirectory);
  }
  std::optional<TaglinesLoad> Pick(Random& random) {
    return ReadIndexedPick(taglines, ui, memory, standIns, CharsetSetting::kAuto, cache, random);
  }
  std::string IndexPath() const {
    files::FileIdentity identity;
    EXPECT_TRUE(files::IdentityOf(taglines, identity));
    return PickIndexPath(cache, identity);
  }
};

constexpr char kFirst[] = "Apples fall far.\r\nPears stay put.\r\nPlums roll away.\r\n";
constexpr char kSameSize[] = "Apples fall far.\r\nBears stay put.\r\nPlums roll away.\r\n";
// As many entries as kFirst, so an index of the same size, and the first two on the same lines.
constexpr char kMergeLineAdded[] = "Apples fall far.\r\nPears stay put.\r\n[MERGE]with a tail\r\nPlums roll away.\r\n";

// What was done to the file or the index after the index was written.
struct StaleCase {
  const char* name;
  std::function<void(Fixture&)> change;
  bool indexStillGood;  // the index describes the file as it now is
};

void SetModified(const std::string& path, const struct stat& before) {
  const timespec times[2] = {before.st_atim, before.st_mtim};
  ASSERT_EQ(::utimensat(AT_FDCWD, path.c_str(), times, 0), 0);
}

// The index is written over the old one: what a writer killed part way leaves
// when a Merge line was added to the file, the first `newBytes` of the new
// index over the old one.
void KilledRewrite(Fixture& f, std::size_t newBytes) {
  const std::string oldIndex = ReadFile(f.IndexPath());
  WriteFile(f.taglines, kMergeLineAdded);
  LetTheStampsAge();
  f.LoadWhole(f.cache);
  const std::string newIndex = ReadFile(f.IndexPath());
  ASSERT_EQ(newIndex.size(), oldIndex.size());
  WriteFile(f.IndexPath(), newIndex.substr(0, newBytes) + oldIndex.substr(newBytes));
}

const StaleCase kStaleCases[] = {
    {"nothing changed", [](Fixture&) {}, true},
    {"a line appended", [](Fixture& f) { WriteFile(f.taglines, std::string(kFirst) + "Figs wait.\r\n"); }, false},
    {"a same-size edit with the time put back",
     [](Fixture& f) {
       struct stat before {};
       ::stat(f.taglines.c_str(), &before);
       WriteFile(f.taglines, kSameSize);
       SetModified(f.taglines, before);
     },
     false},
    {"replaced by a rename",
     [](Fixture& f) {
       WriteFile(f.dir / "NEW.TAG", kSameSize);
       std::filesystem::rename(f.dir / "NEW.TAG", f.taglines);
     },
     false},
    {"truncated", [](Fixture& f) { std::filesystem::resize_file(f.taglines, 20); }, false},
    {"a new file on the old one's inode number",
     [](Fixture& f) {
       const std::string oldIndex = f.IndexPath();
       std::filesystem::remove(f.taglines);
       WriteFile(f.taglines, kSameSize);
       // Whether the system reuses the number or not, the index found is the old file's.
       if (f.IndexPath() != oldIndex) std::filesystem::rename(oldIndex, f.IndexPath());
     },
     false},
    {"the index's header damaged",
     [](Fixture& f) {
       std::string index = ReadFile(f.IndexPath());
       index[30] ^= 0x10;
       WriteFile(f.IndexPath(), index);
     },
     false},
    {"every record of the index damaged",
     [](Fixture& f) {
       std::string index = ReadFile(f.IndexPath());
       for (std::size_t at = kPickIndexHeaderSize; at < index.size(); at += kPickIndexEntrySize) index[at] ^= 0x01;
       WriteFile(f.IndexPath(), index);
     },
     false},
    {"the index cut short", [](Fixture& f) { std::filesystem::resize_file(f.IndexPath(), kPickIndexHeaderSize + 20); },
     false},
    {"the index emptied", [](Fixture& f) { WriteFile(f.IndexPath(), ""); }, false},
    // What a system crash may leave of an index that was never synced.
    {"the index zero-filled at its full size",
     [](Fixture& f) { WriteFile(f.IndexPath(), std::string(ReadFile(f.IndexPath()).size(), '\0')); }, false},
    {"the index's records zero-filled",
     [](Fixture& f) {
       std::string index = ReadFile(f.IndexPath());
       std::fill(index.begin() + kPickIndexHeaderSize, index.end(), '\0');
       WriteFile(f.IndexPath(), index);
     },
     false},
    {"a rewrite killed after the new header", [](Fixture& f) { KilledRewrite(f, kPickIndexHeaderSize); }, false},
    {"a rewrite killed before the last check",
     [](Fixture& f) { KilledRewrite(f, kPickIndexHeaderSize + 3 * kPickIndexEntrySize); }, false},
    {"the index cut after its first record",
     [](Fixture& f) { std::filesystem::resize_file(f.IndexPath(), kPickIndexHeaderSize + kPickIndexEntrySize); },
     false},
};

TEST(PickIndex, APickAlwaysComesFromTheFileAsItIs) {
  for (const StaleCase& c : kStaleCases) {
    Fixture f;
    WriteFile(f.taglines, kFirst);
    LetTheStampsAge();
    f.LoadWhole(f.cache);
    ASSERT_TRUE(std::filesystem::exists(f.IndexPath())) << c.name;
    c.change(f);
    const std::vector<Group> now = GroupsOfWholeLoad(f.taglines);
    Random random(7);
    for (int draw = 0; draw < 20; ++draw) {
      std::optional<TaglinesLoad> picked = f.Pick(random);
      ASSERT_EQ(picked.has_value(), c.indexStillGood) << c.name;
      if (!picked) break;
      EXPECT_NE(std::find(now.begin(), now.end(), GroupAt(picked->list, 1)), now.end()) << c.name;
    }
    // The whole load that follows a refusal writes the index anew, and it is good.
    if (!c.indexStillGood) {
      LetTheStampsAge();
      f.LoadWhole(f.cache);
      std::optional<TaglinesLoad> picked = f.Pick(random);
      ASSERT_TRUE(picked.has_value()) << c.name;
      EXPECT_NE(std::find(now.begin(), now.end(), GroupAt(picked->list, 1)), now.end()) << c.name;
    }
  }
}

TEST(PickIndex, ACacheThatCannotBeWrittenMeansAWholeLoadAndNothingSaid) {
  Fixture f;
  WriteFile(f.taglines, kFirst);
  WriteFile(f.dir / "blocker", "a file where the cache's directory would be");
  LetTheStampsAge();
  const std::string unwritable = f.dir / "blocker/wrenfold";
  TaglinesLoad load = ReadTaglines(f.taglines, f.ui, f.memory, f.standIns, CharsetSetting::kAuto, unwritable);
  EXPECT_EQ(load.loadError, 0);
  EXPECT_EQ(load.list.count(), 3u);
  EXPECT_TRUE(f.ui.errors.empty());
  Random random(1);
  EXPECT_FALSE(ReadIndexedPick(f.taglines, f.ui, f.memory, f.standIns, CharsetSetting::kAuto, unwritable, random));
}

TEST(PickIndex, TwoLoadsWritingOneIndexAtOnceLeaveAGoodOne) {
  Fixture f;
  std::string text;
  for (int i = 0; i < 20000; ++i) text += "Tagline number " + std::to_string(i) + ", told twice at once.\r\n";
  WriteFile(f.taglines, text);
  LetTheStampsAge();
  auto load = [&] {
    FakeUi ui(true);
    FakeMemory memory(kPlentyOfHeap);
    StandIns standIns;
    ReadTaglines(f.taglines, ui, memory, standIns, CharsetSetting::kAuto, f.cache);
  };
  std::thread first(load), second(load);
  first.join();
  second.join();
  // One index and no work file of either writer is left.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(f.cache), std::filesystem::directory_iterator()), 1);
  Random random(3);
  for (int draw = 0; draw < 50; ++draw) {
    std::optional<TaglinesLoad> picked = f.Pick(random);
    ASSERT_TRUE(picked.has_value());
    EXPECT_TRUE(GroupAt(picked->list, 1).starts_with("Tagline number ")) << GroupAt(picked->list, 1);
  }
}

// An index of a file read within a clock tick of its last change could never
// be trusted: none is written (a file stamped ahead of the clock stands for it).
TEST(PickIndex, NoIndexOfAFileReadRightAfterItsChange) {
  Fixture f;
  WriteFile(f.taglines, kFirst);
  struct stat now {};
  ::stat(f.taglines.c_str(), &now);
  now.st_mtim.tv_sec += 10;
  SetModified(f.taglines, now);
  f.LoadWhole(f.cache);
  EXPECT_FALSE(std::filesystem::exists(f.IndexPath()));
}

// The trust rule itself, on the header's fields against the file's.
TEST(PickIndex, TrustNeedsTheSameVersionReadLateEnough) {
  const files::FileIdentity file{5, 77, 1000, 3'000'000'000, 3'000'000'000};
  PickIndexHeader header;
  header.file = file;
  header.readAt = 3'050'000'001;
  header.count = 4;
  const std::uint64_t size = PickIndexSize(4);
  constexpr std::int64_t kGranularity = 50'000'000;
  struct Case {
    const char* name;
    std::function<void(PickIndexHeader&, files::FileIdentity&, std::uint64_t&, CharsetSetting&)> change;
    bool trusted;
  };
  const Case cases[] = {
      {"as written", [](auto&, auto&, auto&, auto&) {}, true},
      {"another device", [](auto&, files::FileIdentity& f, auto&, auto&) { f.device = 6; }, false},
      {"another inode", [](auto&, files::FileIdentity& f, auto&, auto&) { f.inode = 78; }, false},
      {"another size", [](auto&, files::FileIdentity& f, auto&, auto&) { f.size = 999; }, false},
      {"modified 1 ns later", [](auto&, files::FileIdentity& f, auto&, auto&) { f.modified += 1; }, false},
      {"changed 1 ns later", [](auto&, files::FileIdentity& f, auto&, auto&) { f.changed += 1; }, false},
      {"read just within the granularity of the last change",
       [](PickIndexHeader& h, auto&, auto&, auto&) { h.readAt = 3'050'000'000; }, false},
      {"the index one byte short", [](auto&, auto&, std::uint64_t& s, auto&) { s -= 1; }, false},
      {"the index one byte long", [](auto&, auto&, std::uint64_t& s, auto&) { s += 1; }, false},
      {"no entries", [](PickIndexHeader& h, auto&, std::uint64_t& s, auto&) { h.count = 0, s = kPickIndexHeaderSize; },
       false},
      {"CHARSET UTF-8 against a code page 437 index",
       [](auto&, auto&, auto&, CharsetSetting& c) { c = CharsetSetting::kUtf8; }, false},
      {"CHARSET CP437 against a code page 437 index",
       [](auto&, auto&, auto&, CharsetSetting& c) { c = CharsetSetting::kCp437; }, true},
  };
  for (const Case& c : cases) {
    PickIndexHeader h = header;
    files::FileIdentity now = file;
    std::uint64_t indexSize = size;
    CharsetSetting setting = CharsetSetting::kAuto;
    c.change(h, now, indexSize, setting);
    EXPECT_EQ(PickIndexTrusted(h, indexSize, now, kGranularity, setting), c.trusted) << c.name;
  }
}

TEST(PickIndex, TheEncodingReadsBackAndRefusesWhatWasNotWritten) {
  PickIndexHeader header;
  header.file = {1, 2, 20000, 10, 20};
  header.readAt = 30;
  header.charset = Charset::kUtf8;
  header.byteOrderMark = true;
  // Two whole blocks and a part of one.
  std::vector<FileRange> ranges;
  for (std::uint32_t i = 0; i < 2 * kRecordsPerCheck + 76; ++i) ranges.push_back({3 + 16 * i, 3 + 16 * i + 1 + i % 15});
  ranges.back().end = 20000;
  header.count = ranges.size();
  const std::string bytes = EncodePickIndex(header, ranges);
  // The header, the records, three checks, then zeros to a whole number of 4096 bytes.
  const std::size_t filled = kPickIndexHeaderSize + ranges.size() * kPickIndexEntrySize + 3 * kPickIndexCheckSize;
  ASSERT_EQ(bytes.size(), 3 * 4096u);
  ASSERT_EQ(bytes.size(), PickIndexSize(header.count));
  EXPECT_EQ(bytes.substr(filled), std::string(bytes.size() - filled, '\0'));
  EXPECT_EQ(DecodePickIndexHeader(bytes), header);
  const std::string_view index(bytes);
  auto recordsOf = [&](std::uint64_t slot) {
    const RecordBlock block = BlockOfSlot(header, slot);
    return index.substr(block.at, block.length);
  };
  auto checkOf = [&](std::uint64_t slot) {
    return index.substr(BlockOfSlot(header, slot).checkAt, kPickIndexCheckSize);
  };
  for (std::uint64_t slot : {0, 1, 511, 512, 1023, 1024, 1099}) {
    std::optional<FileRange> range = DecodePickIndexEntry(recordsOf(slot), checkOf(slot), header, slot);
    ASSERT_TRUE(range) << slot;
    EXPECT_EQ(range->begin, ranges[slot].begin) << slot;
    EXPECT_EQ(range->end, ranges[slot].end) << slot;
    // Under another file's header, a block or a check that is not the slot's, or a record changed: refused.
    PickIndexHeader other = header;
    other.file.inode = 3;
    EXPECT_FALSE(DecodePickIndexEntry(recordsOf(slot), checkOf(slot), other, slot)) << slot;
    const std::uint64_t elsewhere = (slot + kRecordsPerCheck) % (2 * kRecordsPerCheck);
    EXPECT_FALSE(DecodePickIndexEntry(recordsOf(elsewhere), checkOf(slot), header, slot)) << slot;
    EXPECT_FALSE(DecodePickIndexEntry(recordsOf(slot), checkOf(elsewhere), header, slot)) << slot;
    std::string changed(recordsOf(slot));
    changed[(slot % kRecordsPerCheck) * kPickIndexEntrySize + 5] ^= 0x40;
    EXPECT_FALSE(DecodePickIndexEntry(changed, checkOf(slot), header, slot)) << slot;
  }
  // A range past the file's end is refused even with a good check.
  PickIndexHeader smaller = header;
  smaller.file.size = 19999;
  const std::string shrunk = EncodePickIndex(smaller, ranges);
  const RecordBlock last = BlockOfSlot(smaller, 1099);
  EXPECT_FALSE(DecodePickIndexEntry(std::string_view(shrunk).substr(last.at, last.length),
                                    std::string_view(shrunk).substr(last.checkAt, kPickIndexCheckSize), smaller, 1099));
  EXPECT_TRUE(DecodePickIndexEntry(std::string_view(shrunk).substr(last.at, last.length),
                                   std::string_view(shrunk).substr(last.checkAt, kPickIndexCheckSize), smaller, 1098));
  EXPECT_FALSE(DecodePickIndexHeader(bytes.substr(0, kPickIndexHeaderSize - 1)));
  EXPECT_FALSE(DecodePickIndexHeader("WRFPICK0" + bytes.substr(8)));
  // An index of the last format, with 16-byte records, is no header of this one.
  EXPECT_FALSE(DecodePickIndexHeader("WRFPICK2" + bytes.substr(8)));
}

// A file with what a pick must get right: duplicates (dropped, also between
// an entry and its Merge lines), cookies (kept though repeated), Merge chains,
// comments inside chains, tagged entries with Merge lines of their own,
// characters outside the code page and lines longer than 255 bytes.
std::string CraftedFile(bool utf8) {
  const std::string accented = utf8 ? "Gr\xC3\xBC\xC3\x9F"
                                      "e, na\xC3\xAFve ma\xC3\xAEtre"
                                    : "Gr\x81\xE1"
                                      "e, na\x8Bve ma\x8Ctre";
  const std::string beyond = utf8 ? " \xE2\x80\x94 \xE6\x9D\xB1\xE4\xBA\xAC" : " -- Tokyo";
  std::string longLine;
  while (longLine.size() < 300) longLine += accented + beyond + " ";
  const std::vector<std::string> lines = {"; a list for picking",
                                          "First of all.",
                                          "[MERGE]  and its second line",
                                          "[MERGE]and its third",
                                          "Second, alone.",
                                          "First of all.",
                                          "<COOKIE>First of all.",
                                          "<cookie>Second, alone.",
                                          "[MERGE]kept as a cookie",
                                          "",
                                          "Third, " + accented + beyond,
                                          "; a comment inside a chain",
                                          "[merge]" + accented,
                                          "Second, alone.",
                                          "[MERGE]after a dropped duplicate",
                                          "[COMMENT]Not for picking",
                                          "[MERGE]belongs to the comment",
                                          "[ALTLIST]OTHER.TAG",
                                          "[broken line without a close",
                                          longLine,
                                          "[MERGE]" + longLine,
                                          "Fifth" + beyond,
                                          "<COOKIE>",
                                          "Last, without a line end"};
  std::string text = utf8 ? "\xEF\xBB\xBF" : "";
  for (std::size_t i = 0; i < lines.size(); ++i) text += lines[i] + (i + 1 < lines.size() ? "\r\n" : "");
  return text;
}

// Chi-square of `counts` against equal shares among `groups`.
double ChiSquare(const std::map<Group, int>& counts, std::size_t groups, int draws) {
  const double expected = double(draws) / double(groups);
  double sum = 0;
  for (const auto& [group, count] : counts) sum += (count - expected) * (count - expected) / expected;
  return sum + double(groups - counts.size()) * expected;  // groups never drawn
}

TEST(PickIndex, IndexPicksAreDistributedAsWholeLoadPicks) {
  for (bool utf8 : {false, true}) {
    Fixture f;
    WriteFile(f.taglines, CraftedFile(utf8));
    LetTheStampsAge();
    f.LoadWhole(f.cache);
    const std::vector<Group> groups = GroupsOfWholeLoad(f.taglines);
    ASSERT_EQ(groups.size(), 9u) << utf8;

    constexpr int kDraws = 18000;
    std::map<Group, int> throughIndex, wholeLoad;
    Random indexRandom(20261231), wholeRandom(4242);
    for (int draw = 0; draw < kDraws; ++draw) {
      std::optional<TaglinesLoad> picked = f.Pick(indexRandom);
      ASSERT_TRUE(picked.has_value()) << utf8;
      ++throughIndex[GroupAt(picked->list, 1)];
    }
    Settings settings;
    TaglinesLoad whole = ReadTaglines(f.taglines, f.ui, f.memory, f.standIns);
    for (int draw = 0; draw < kDraws; ++draw)
      ++wholeLoad[GroupAt(whole.list, RandomNormalIndex(whole.list, settings, wholeRandom))];

    // The same groups, each with its Merge lines, and nothing else.
    for (const auto& [group, count] : throughIndex)
      EXPECT_NE(std::find(groups.begin(), groups.end(), group), groups.end()) << utf8 << " " << group;
    EXPECT_EQ(throughIndex.size(), groups.size()) << utf8;
    // 8 degrees of freedom: 26.12 is the 0.1 % point.
    EXPECT_LT(ChiSquare(throughIndex, groups.size(), kDraws), 26.12) << utf8;
    EXPECT_LT(ChiSquare(wholeLoad, groups.size(), kDraws), 26.12) << utf8;
    // Two samples against each other: the same 0.1 % point.
    double twoSample = 0;
    for (const Group& group : groups) {
      const double a = throughIndex[group], b = wholeLoad[group];
      twoSample += (a - b) * (a - b) / (a + b);
    }
    EXPECT_LT(twoSample, 26.12) << utf8;
  }
}

// A UTF-8 file whose text moved in the decoding: its ranges come from where
// its raw lines start, whatever ends them.
TEST(PickIndex, IndexPicksOfAMovedTextHoldWithEveryLineEnd) {
  struct LineEndCase {
    const char* name;
    const char* end;  // replaces each CR LF of the crafted file
  };
  const LineEndCase cases[] = {
      {"CR LF", "\r\n"}, {"LF", "\n"}, {"a lone CR", "\r"}, {"LF CR, a line end and an empty line", "\n\r"}};
  for (const LineEndCase& c : cases) {
    Fixture f;
    std::string text = CraftedFile(true);
    for (std::size_t at = text.find("\r\n"); at != std::string::npos; at = text.find("\r\n", at + std::strlen(c.end)))
      text.replace(at, 2, c.end);
    WriteFile(f.taglines, text);
    LetTheStampsAge();
    f.LoadWhole(f.cache);
    const std::vector<Group> groups = GroupsOfWholeLoad(f.taglines);
    std::map<Group, int> picked;
    Random random(99);
    for (int draw = 0; draw < 400; ++draw) {
      std::optional<TaglinesLoad> pick = f.Pick(random);
      ASSERT_TRUE(pick.has_value()) << c.name;
      ++picked[GroupAt(pick->list, 1)];
    }
    for (const auto& [group, count] : picked)
      EXPECT_NE(std::find(groups.begin(), groups.end(), group), groups.end()) << c.name << ": " << group;
    EXPECT_EQ(picked.size(), groups.size()) << c.name;
  }
}

TEST(PickIndex, QuietPicksUseTheIndexOnlyForUniformPicks) {
  Fixture f;
  WriteFile(f.taglines, kFirst);
  LetTheStampsAge();
  Settings settings;
  Random random(11);
  QuietLoad first = LoadForQuietPick(f.taglines, settings, f.ui, f.memory, f.standIns, random, f.cache);
  EXPECT_FALSE(first.picked);
  EXPECT_EQ(first.load.list.count(), 3u);
  QuietPick second = PickQuietly(f.taglines, settings, f.ui, f.memory, f.standIns, random, f.cache);
  EXPECT_EQ(second.index, 1u);
  EXPECT_EQ(second.load.list.count(), 1u);
  settings.randomFair = true;
  QuietLoad fair = LoadForQuietPick(f.taglines, settings, f.ui, f.memory, f.standIns, random, f.cache);
  EXPECT_FALSE(fair.picked);
  EXPECT_EQ(fair.load.list.count(), 3u);
}

}  // namespace
}  // namespace wrf
