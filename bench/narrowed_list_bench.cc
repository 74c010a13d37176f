// The filter alone, without a terminal: the first key over every entry, a key that narrows what is shown, and a
// Backspace.
#include <benchmark/benchmark.h>

#include <chrono>
#include <string>
#include <vector>

#include "made_up_lines.h"
#include "selector/narrowed_list.h"

namespace wrf {
namespace {

TaglineList ListOf(const std::vector<std::string>& lines) {
  TaglineList list;
  for (const std::string& line : lines) list.Add(line, TaglineKind::kNormal);
  return list;
}

double Seconds(std::chrono::steady_clock::time_point since) {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - since).count();
}

void Type(NarrowedList& shown, std::string_view typed) {
  for (char c : typed) shown.Add(std::string_view(&c, 1));
}

// The filter `before`, then the key timed: the last character of `typed`.
void NarrowBy(benchmark::State& state, const char* before, const char* typed) {
  const std::vector<std::string> lines = bench::MadeUpLines(static_cast<std::size_t>(state.range(0)));
  const TaglineList list = ListOf(lines);
  NarrowedList shown(list);
  Type(shown, before);
  for (auto _ : state) {
    const auto start = std::chrono::steady_clock::now();
    shown.Add(typed);
    benchmark::DoNotOptimize(shown.count());
    state.SetIterationTime(Seconds(start));
    shown.RemoveLast();
  }
  state.counters["shown"] = [&] {
    shown.Add(typed);
    int count = shown.count();
    shown.RemoveLast();
    return count;
  }();
}

void BM_FirstKey(benchmark::State& state) { NarrowBy(state, "", "l"); }
void BM_FirstKeyRare(benchmark::State& state) { NarrowBy(state, "", "z"); }
void BM_SecondKey(benchmark::State& state) { NarrowBy(state, "l", "a"); }
void BM_SecondWord(benchmark::State& state) { NarrowBy(state, "lantern ", "m"); }

// Backspace from "la" to "l": the level before is kept, nothing is looked at again.
void BM_Backspace(benchmark::State& state) {
  const TaglineList list = ListOf(bench::MadeUpLines(static_cast<std::size_t>(state.range(0))));
  NarrowedList shown(list);
  Type(shown, "l");
  for (auto _ : state) {
    shown.Add("a");
    const auto start = std::chrono::steady_clock::now();
    shown.RemoveLast();
    benchmark::DoNotOptimize(shown.count());
    state.SetIterationTime(Seconds(start));
  }
}

BENCHMARK(BM_FirstKey)->Arg(100000)->Arg(1000000)->Iterations(100)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FirstKeyRare)->Arg(100000)->Arg(1000000)->Iterations(100)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SecondKey)->Arg(100000)->Arg(1000000)->Iterations(100)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SecondWord)->Arg(100000)->Arg(1000000)->Iterations(100)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Backspace)->Arg(100000)->Arg(1000000)->Iterations(100)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace wrf

BENCHMARK_MAIN();
