// Loading and writing back taglines files of 4000 and 100,000 taglines, as the program does it.
#include <benchmark/benchmark.h>
#include <stdlib.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <optional>
#include <string>
#include <type_traits>

#include "platform/files.h"
#include "steps/taglines.h"
#include "testing/line_by_line_loader.h"
#include "text/charset.h"
#include "text/inside_decoder.h"

namespace wrf {
namespace {

class SilentUi : public Ui {
 public:
  bool quiet() const override { return true; }
  void QuietLine(std::string_view) override {}
  void OpenNotice(const NoticeSpec&) override {}
  void CloseNotice() override {}
  void ErrorBox(std::string_view) override {}
  void NoticeBox(std::string_view) override {}
  [[noreturn]] void FatalExit() override { std::abort(); }
  char Ask(const QuestionSpec&) override { return 'N'; }
  PromptAnswer Prompt(const PromptSpec&) override { return {}; }
  void PlayEventSound(SoundEvent) override {}
  void HideCursor() override {}
  void ResetIdle() override {}
};

// A directory of its own for the files of one benchmark, removed afterwards.
class ScratchDirectory {
 public:
  ScratchDirectory() {
    std::string pattern = std::filesystem::temp_directory_path().string() + "/wrf-bench-XXXXXX";
    path_ = ::mkdtemp(pattern.data());
  }
  ~ScratchDirectory() { std::filesystem::remove_all(path_); }
  std::string operator/(std::string_view name) const { return path_ + "/" + std::string(name); }

 private:
  std::string path_;
};

// `taglines` distinct taglines of about 60 bytes, with a comment line every 100 lines.
// With `allSame`, every tagline repeats the first, so all but one are duplicates.
void WriteSampleFile(const std::string& name, int taglines, bool allSame = false) {
  files::TextWriter out;
  out.Create(name);
  out.WriteLine("; Wrenfold v1.58 taglines file.");
  for (int i = 1; i <= taglines; ++i) {
    if (i % 100 == 0) out.WriteLine(";");
    out.WriteLine("Tagline number " + std::to_string(allSame ? 1 : i) + ": a quip about cats, coffee, and code.");
  }
  out.Close();
}

template <typename MemoryKind>
MemoryKind MakeMemory() {
  if constexpr (std::is_same_v<MemoryKind, FakeMemory>) {
    return FakeMemory(1 << 30);
  } else {
    return MemoryKind();
  }
}

template <typename MemoryKind>
void BM_ReadTaglines(benchmark::State& bench) {
  StandIns standIns;
  ScratchDirectory dir;
  std::string name = dir / "BENCH.TAG";
  WriteSampleFile(name, static_cast<int>(bench.range(0)));
  SilentUi ui;
  MemoryKind memory = MakeMemory<MemoryKind>();
  TaglinesLoad load;
  for (auto _ : bench) {
    load = ReadTaglines(name, ui, memory, standIns);
    benchmark::DoNotOptimize(load.list.entries.data());
  }
  if (load.loadError != 0 || load.list.count() != static_cast<std::size_t>(bench.range(0)))
    bench.SkipWithError("the load did not give every tagline");
  bench.SetComplexityN(bench.range(0));
  bench.SetItemsProcessed(bench.iterations() * bench.range(0));
}

// The free-heap figure the program asks for as the list grows, and a fixed one
// that shows what that question costs.
BENCHMARK_TEMPLATE(BM_ReadTaglines, SystemMemory)->Arg(4000)->Arg(100000)->Unit(benchmark::kMicrosecond);
BENCHMARK_TEMPLATE(BM_ReadTaglines, FakeMemory)->Arg(4000)->Arg(100000)->Unit(benchmark::kMicrosecond);

// The line-by-line loader the whole-file load replaced, on the same files.
void BM_LineByLineReference(benchmark::State& bench) {
  ScratchDirectory dir;
  std::string name = dir / "BENCH.TAG";
  WriteSampleFile(name, static_cast<int>(bench.range(0)));
  testing::LoadedLines loaded;
  for (auto _ : bench) {
    loaded = testing::LoadLineByLine(name);
    benchmark::DoNotOptimize(loaded.entries.data());
  }
  if (loaded.entries.size() != static_cast<std::size_t>(bench.range(0))) bench.SkipWithError("not every tagline");
  bench.SetItemsProcessed(bench.iterations() * bench.range(0));
}
BENCHMARK(BM_LineByLineReference)->Arg(4000)->Arg(100000)->Unit(benchmark::kMicrosecond);

// The same 4000 taglines (with letters of both halves of the code page) as
// code page 437 bytes (range 0) or as UTF-8 (range 1), AUTO deciding each time;
// range 2 adds an em dash and two CJK characters to each UTF-8 line.
// Line `i` of the taglines of either set: range 0 code page 437, 1 the same in
// UTF-8, 2 UTF-8 with three characters outside the code page.
std::string CharsetSampleLine(int i, std::int64_t range) {
  const Charset charset = range == 0 ? Charset::kCp437 : Charset::kUtf8;
  const std::string outside = range == 2 ? " \xE2\x80\x94 \xE6\x97\xA5\xE6\x9C\xAC" : "";
  return FromInside("Tagline " + std::to_string(i) +
                        ": caf\x82 for two, Gr\x81\xE1"
                        "e, na\x8Bve ma\x84tre.",
                    charset, StandIns{}) +
         outside;
}

void BM_ReadTaglinesCharset(benchmark::State& bench) {
  StandIns standIns;
  ScratchDirectory dir;
  std::string name = dir / "SETS.TAG";
  const Charset charset = bench.range(0) == 0 ? Charset::kCp437 : Charset::kUtf8;
  files::TextWriter out;
  out.Create(name);
  for (int i = 1; i <= 4000; ++i) out.WriteLine(CharsetSampleLine(i, bench.range(0)));
  out.Close();
  SilentUi ui;
  SystemMemory memory;
  TaglinesLoad load;
  for (auto _ : bench) {
    load = ReadTaglines(name, ui, memory, standIns);
    benchmark::DoNotOptimize(load.list.entries.data());
  }
  if (load.loadError != 0 || load.list.count() != 4000 || load.list.charset != charset)
    bench.SkipWithError("the load did not give every tagline in its set");
  bench.SetLabel(std::string(CharsetName(charset)));
}
BENCHMARK(BM_ReadTaglinesCharset)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMicrosecond);

// The decoding of those UTF-8 files alone, where they lie; each round first
// copies the file's bytes back over the inside text of the last.
void BM_DecodeUtf8InPlace(benchmark::State& bench) {
  StandIns standIns;
  std::string file;
  for (int i = 1; i <= 4000; ++i) file += CharsetSampleLine(i, bench.range(0)) + "\r\n";
  std::string text = file;
  std::optional<std::size_t> size;
  for (auto _ : bench) {
    std::copy(file.begin(), file.end(), text.begin());
    size = DecodeUtf8InPlace(text, 0, standIns);
    benchmark::DoNotOptimize(text.data());
  }
  if (!size) bench.SkipWithError("the file did not decode");
  bench.SetBytesProcessed(bench.iterations() * static_cast<std::int64_t>(file.size()));
}
BENCHMARK(BM_DecodeUtf8InPlace)->Arg(1)->Arg(2)->Unit(benchmark::kMicrosecond);

void BM_ReadTaglinesAllDuplicates(benchmark::State& bench) {
  StandIns standIns;
  ScratchDirectory dir;
  std::string name = dir / "SAME.TAG";
  WriteSampleFile(name, 4000, true);
  SilentUi ui;
  SystemMemory memory;
  TaglinesLoad load;
  for (auto _ : bench) load = ReadTaglines(name, ui, memory, standIns);
  if (!load.duplicatesFound || load.list.count() != 1) bench.SkipWithError("duplicates were not dropped");
}
BENCHMARK(BM_ReadTaglinesAllDuplicates)->Unit(benchmark::kMicrosecond);

void BM_WriteTaglines(benchmark::State& bench) {
  StandIns standIns;
  ScratchDirectory dir;
  std::string name = dir / "BENCH.TAG";
  WriteSampleFile(name, 4000);
  SilentUi ui;
  SystemMemory memory;
  TaglineList list = ReadTaglines(name, ui, memory, standIns).list;
  RunState state;
  for (auto _ : bench) WriteTaglines(name, list, state, ui);
  if (state.loadError != 0) bench.SkipWithError("the write-back failed");
  bench.SetBytesProcessed(bench.iterations() * static_cast<std::int64_t>(std::filesystem::file_size(name)));
}
BENCHMARK(BM_WriteTaglines)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace wrf

BENCHMARK_MAIN();
