// Sorting 4000 and 100,000 taglines: the group sort of the selector, beside the bubble passes it replaced at 4000.
#include <benchmark/benchmark.h>

#include <random>
#include <string>

#include "selector/tagline_sort.h"
#include "testing/sort_passes.h"

namespace wrf {
namespace {

// Words in mixed case, one entry in eight a Merge entry, one in twenty a Comment.
TaglineList FullList(int taglines) {
  std::mt19937 random(4000);
  std::uniform_int_distribution<int> letter(0, 51), length(8, 60), kind(0, 39);
  TaglineList list;
  for (int i = 0; i < taglines; ++i) {
    std::string text;
    for (int j = length(random); j > 0; --j) {
      int l = letter(random);
      text += static_cast<char>(l < 26 ? 'a' + l : 'A' + l - 26);
    }
    int k = kind(random);
    TaglineKind entryKind = k < 5 ? TaglineKind::kMerge : k < 7 ? TaglineKind::kComment : TaglineKind::kNormal;
    list.Add(text, entryKind);
  }
  return list;
}

void BM_SortGroups(benchmark::State& state) {
  const TaglineList unsorted = FullList(static_cast<int>(state.range(0)));
  for (auto _ : state) {
    state.PauseTiming();
    TaglineList list = unsorted;
    state.ResumeTiming();
    SortGroups(list);
    benchmark::DoNotOptimize(list.entries.data());
  }
}
BENCHMARK(BM_SortGroups)->Arg(4000)->Arg(100000)->Unit(benchmark::kMillisecond);

void BM_BubbleSortPasses(benchmark::State& state) {
  const TaglineList unsorted = FullList(4000);
  for (auto _ : state) {
    state.PauseTiming();
    TaglineList list = unsorted;
    state.ResumeTiming();
    bench::BubbleSortTaglines(list);
    benchmark::DoNotOptimize(list.entries.data());
  }
}
BENCHMARK(BM_BubbleSortPasses)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
}  // namespace wrf

BENCHMARK_MAIN();
