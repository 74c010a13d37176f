// The duplicate table of a load: finds exact texts only, across growth and colliding hashes.
#include "steps/normal_texts.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace wrf {
namespace {

// Entries and the table together, as the loader keeps them.
struct Table {
  std::vector<std::string> texts;
  std::vector<Tagline> entries;
  NormalTexts normal;

  void Reserve(std::size_t n) {
    texts.reserve(n);
    entries.reserve(n);
  }
  void Add(const std::string& text, std::uint32_t hash) {
    texts.push_back(text);
    entries.push_back({std::string_view(texts.back()), TaglineKind::kNormal});
    if (normal.Full()) normal.Grow();
    normal.Insert(hash, entries.size() - 1);
  }
  void Add(const std::string& text) { Add(text, NormalTexts::HashOf(text)); }
  bool Has(const std::string& text, std::uint32_t hash) const { return normal.Contains(text, hash, entries); }
  bool Has(const std::string& text) const { return Has(text, NormalTexts::HashOf(text)); }
};

TEST(NormalTexts, FindsExactTextsThroughManyGrowths) {
  Table table;
  table.Reserve(50000);
  EXPECT_FALSE(table.Has("anything")) << "an empty table";
  for (int i = 0; i < 50000; ++i) table.Add("text " + std::to_string(i));
  for (int i = 0; i < 50000; i += 997) EXPECT_TRUE(table.Has("text " + std::to_string(i))) << i;
  for (const char* absent : {"text 50000", "Text 1", "text 1 ", "", "text"}) EXPECT_FALSE(table.Has(absent)) << absent;
}

TEST(NormalTexts, EqualHashesAreToldApartByText) {
  Table table;
  table.Reserve(3000);
  // Every text with the same hash: all land in one probe run, and growth keeps them findable.
  for (int i = 0; i < 3000; ++i) table.Add("same hash " + std::to_string(i), 42);
  EXPECT_TRUE(table.Has("same hash 0", 42));
  EXPECT_TRUE(table.Has("same hash 2999", 42));
  EXPECT_FALSE(table.Has("same hash 3000", 42));
  EXPECT_FALSE(table.Has("same hash 0", 43)) << "another hash starts elsewhere and meets an empty slot";
}

}  // namespace
}  // namespace wrf
