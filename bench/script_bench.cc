// Running /U scripts of up to 100,000 lines: flat statements, nested IF parts, skipped blocks.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <filesystem>
#include <string>

#include "platform/files.h"
#include "steps/script.h"
#include "testing/fake_ui.h"

namespace wrf {
namespace {

// A script file of its own, removed afterwards.
class ScratchScript {
 public:
  explicit ScratchScript(const std::string& text) {
    std::string pattern = std::filesystem::temp_directory_path().string() + "/wrf-script-XXXXXX";
    // mkdtemp writes the chosen name over the X's, so it needs this writable string and not a
    // literal; the result is copied into directory_.
    directory_ = ::mkdtemp(pattern.data());
    path_ = directory_ + "/BENCH.SCR";
    files::TextWriter out;
    out.Create(path_);
    out.Write(text);
    out.Close();
  }
  ~ScratchScript() { std::filesystem::remove_all(directory_); }
  const std::string& path() const { return path_; }

 private:
  std::string directory_, path_;
};

// The values travel as plain integers through the benchmark's first argument and are cast back in
// BM_RunScript.
enum Shape { kStatements, kNestedTrue, kSkipped };

// `lines` lines of the shape, ending so that the script runs to its end.
std::string MakeScript(Shape shape, int lines) {
  std::string text;
  // The user is set to "Robin", so this one IF fails and the filler lines after it are passed
  // over.
  if (shape == kSkipped) text += "IF USERNAME=\"nobody\"\r\n";
  for (int i = 0; i < lines; ++i) {
    switch (shape) {
      case kStatements:
        text += "TAGFILE T" + std::to_string(i % 1000) + ".TAG\r\n";
        break;
      case kNestedTrue:
        // Each line opens another IF and none closes it: 1000 lines give 1000 IFs before the
        // single ENDIF.
        text += "IF ((CURTIME>18:00)|(CURTIME<06:00))&(USERNAME=\"robin\")\r\n";
        break;
      case kSkipped:
        text += std::string(200, 'x') + "\r\n";
        break;
    }
  }
  // Added to every shape, so kStatements with 1000 lines makes 1001.
  return text + "ENDIF\r\n";
}

void BM_RunScript(benchmark::State& state) {
  const Shape shape = static_cast<Shape>(state.range(0));
  const int lines = static_cast<int>(state.range(1));
  ScratchScript script(MakeScript(shape, lines));
  Settings settings;
  settings.userName = "Robin";
  RunOptions options;
  MessageInfo info;
  testing::FakeUi ui;
  FakeClock clock;
  CapturedConsole console;
  StandIns standIns;
  for (auto _ : state) {
    ScriptContext context{settings, options, info, ui, clock, console, standIns};
    RunScript(script.path(), context);
    benchmark::DoNotOptimize(settings.taglinesFile);
    // Emptied on each pass so that what the fake holds does not pile up over the iterations.
    ui.events.clear();
    ui.notices.clear();
  }
  state.SetItemsProcessed(state.iterations() * lines);
}

// Shape is range(0) and line count range(1), giving nine runs.
BENCHMARK(BM_RunScript)
    ->ArgsProduct({{kStatements, kNestedTrue, kSkipped}, {1000, 10000, 100000}})
    ->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace wrf

BENCHMARK_MAIN();
