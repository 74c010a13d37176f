// Measures the terminal side through a pseudo-terminal: bytes sent for a first paint and for
// moving a highlight bar (in the probe and in wrenfld's selector), the CPU the probe uses while
// it polls for a key, and the CPU wrenfld's selector uses while it waits.
//
//   wrf_terminal_bench [idle seconds in the selector, default 60]
#include <poll.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <numeric>
#include <string>
#include <vector>

#include "testing/pty_harness.h"
#include "testing/wrenfld_scene.h"

namespace {

using wrf::testing::PtyHarness;
using wrf::testing::PtyRun;

const std::string kProbe = std::string(WRF_BIN_DIR) + "/wrf_terminal_probe";

// CPU time of a process in seconds: from schedstat (nanoseconds) where the kernel has it, else from stat.
double CpuSeconds(pid_t pid) {
  std::ifstream schedstat("/proc/" + std::to_string(pid) + "/schedstat");
  unsigned long long runNs = 0;
  if (schedstat >> runNs) return runNs / 1e9;
  std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
  std::string line;
  std::getline(stat, line);
  std::size_t end = line.rfind(')');
  std::vector<std::string> fields;
  std::size_t at = end + 2;
  while (at < line.size()) {
    std::size_t space = line.find(' ', at);
    fields.push_back(line.substr(at, space - at));
    if (space == std::string::npos) break;
    at = space + 1;
  }
  // utime and stime are the 14th and 15th fields; fields[0] is the 3rd.
  return (std::stod(fields[11]) + std::stod(fields[12])) / static_cast<double>(sysconf(_SC_CLK_TCK));
}

bool Fail(const char* what, const PtyHarness& terminal) {
  std::fprintf(stderr, "%s\n%s", what, terminal.Screen().c_str());
  return false;
}

void PrintMoves(const char* what, const std::vector<std::size_t>& moves) {
  std::size_t total = std::accumulate(moves.begin(), moves.end(), std::size_t{0});
  std::printf("%s, %zu moves: min %zu, mean %zu, max %zu bytes\n", what, moves.size(),
              *std::min_element(moves.begin(), moves.end()), total / moves.size(),
              *std::max_element(moves.begin(), moves.end()));
}

bool MeasurePaintAndBar() {
  PtyRun run;
  run.arguments = {"--bar"};
  PtyHarness terminal(kProbe, run);
  if (!terminal.WaitForText("Up and Down move the bar")) return Fail("no bar screen", terminal);
  terminal.Settle(100);
  std::printf("first paint, list screen (80 x 25, 20 full rows of text): %zu bytes\n", terminal.bytesReceived());

  std::vector<std::size_t> moves;
  for (int line = 1; line < 18; ++line) {
    terminal.ResetByteCount();
    terminal.Send("\x1b[B");
    int row = 4 + line;
    if (!terminal.WaitFor(
            [&] { return terminal.Cell(40, row).background == 2 && terminal.Cell(40, row - 1).background == 6; }))
      return Fail("the bar did not move", terminal);
    terminal.Settle(30);
    moves.push_back(terminal.bytesReceived());
  }
  PrintMoves("highlight bar one line down (two 80-column rows redrawn)", moves);
  return true;
}

// wrenfld REPLY.MSG in the scene's directory, up to its selector showing `shows`; null when it did not.
std::unique_ptr<PtyHarness> StartSelector(wrf::testing::WrenfldScene& scene, const std::string& configuration,
                                          const std::string& taglines, const char* shows) {
  scene.Put("WRENFLD.CFG", configuration);
  scene.Put("TAGS.TAG", taglines);
  scene.Put("REPLY.MSG", "Hello\r\n");
  PtyRun run;
  run.arguments = {"REPLY.MSG"};
  run.environment = scene.Environment();
  auto terminal = std::make_unique<PtyHarness>(std::string(WRF_BIN_DIR) + "/wrenfld", run);
  if (!terminal->WaitForText(shows)) {
    Fail("no selector", *terminal);
    return nullptr;
  }
  return terminal;
}

// wrenfld REPLY.MSG on `count` taglines: Down from list line 1 to 18, then Downs that scroll the
// list; the bytes each key sends and the CPU time the program spends on it.
bool MeasureWrenfldSelector(int count) {
  wrf::testing::WrenfldScene scene;
  std::string taglines;
  for (int n = 1; n <= count; ++n) taglines += "Tagline number " + std::to_string(n) + " of a full list\r\n";
  auto started = StartSelector(scene, "DEFAULTTAGFILE TAGS.TAG\r\n", taglines,
                               ("Number of lines: " + std::to_string(count)).c_str());
  if (!started) return false;
  PtyHarness& terminal = *started;
  terminal.Settle(100);
  std::printf("wrenfld on %d taglines: first paint up to the selector (start-up screen, notices, list): %zu bytes\n",
              count, terminal.bytesReceived());

  // The selector's highlight is green (ANSI 2) on the list lines, rows 4 to 21.
  std::vector<double> cpu;
  auto moveDown = [&](int row, const std::string& text) {
    terminal.ResetByteCount();
    double before = CpuSeconds(terminal.pid());
    terminal.Send("\x1b[B");
    if (!terminal.WaitFor(
            [&] { return terminal.Cell(3, row).background == 2 && terminal.Row(row).find(text) != std::string::npos; }))
      return false;
    terminal.Settle(30);
    cpu.push_back(CpuSeconds(terminal.pid()) - before);
    return true;
  };
  std::vector<std::size_t> inWindow, scrolling;
  for (int n = 2; n <= 18; ++n) {
    if (!moveDown(3 + n, "number " + std::to_string(n) + " ")) return Fail("the highlight did not move", terminal);
    inWindow.push_back(terminal.bytesReceived());
  }
  for (int n = 19; n <= 25; ++n) {
    if (!moveDown(21, "number " + std::to_string(n) + " ")) return Fail("the list did not scroll", terminal);
    scrolling.push_back(terminal.bytesReceived());
  }
  PrintMoves("wrenfld selector, Down within the window", inWindow);
  PrintMoves("wrenfld selector, Down that scrolls the list one line", scrolling);
  std::printf(
      "wrenfld selector, CPU time per Down (with 30 ms of waiting after it): min %.3f, mean %.3f, max %.3f ms\n",
      1e3 * *std::min_element(cpu.begin(), cpu.end()),
      1e3 * std::accumulate(cpu.begin(), cpu.end(), 0.0) / static_cast<double>(cpu.size()),
      1e3 * *std::max_element(cpu.begin(), cpu.end()));
  return true;
}

bool MeasureGlyphPaint() {
  PtyHarness terminal(kProbe);
  if (!terminal.WaitForText("Keys show their DOS codes")) return Fail("no probe screen", terminal);
  terminal.Settle(100);
  std::printf("first paint, glyph screen (all 256 glyphs, 128 colour pairs): %zu bytes\n", terminal.bytesReceived());
  return true;
}

// The probe polls KeyPressed() with no hint of what is due: the worst case of waiting.
bool MeasureProbePolling(int seconds) {
  PtyHarness terminal(kProbe);
  if (!terminal.WaitForText("Keys show their DOS codes")) return Fail("no probe screen", terminal);
  terminal.Settle(200);
  double before = CpuSeconds(terminal.pid());
  ::poll(nullptr, 0, seconds * 1000);
  double used = CpuSeconds(terminal.pid()) - before;
  std::printf("probe polling for a key and the mouse for %d s: %.4f s of CPU, %.4f %% of a core\n", seconds, used,
              100.0 * used / seconds);
  return true;
}

// wrenfld waiting in its selector: with the blanker off nothing is due; with it on, the corner
// clock is due every 10 s and the blanker after `blanker` seconds without input.
bool MeasureSelectorIdle(int seconds, int blanker) {
  wrf::testing::WrenfldScene scene;
  std::string configuration = "DEFAULTTAGFILE TAGS.TAG\r\n";
  if (blanker) configuration += "SCREENBLANKER " + std::to_string(blanker) + "\r\n";
  auto started = StartSelector(scene, configuration, "One tagline\r\nAnother tagline\r\n", "Number of lines: 2");
  if (!started) return false;
  PtyHarness& terminal = *started;
  terminal.Settle(200);
  double before = CpuSeconds(terminal.pid());
  // Read what the program sends (the corner clock) while it waits, as a terminal would.
  terminal.WaitFor([] { return false; }, seconds * 1000);
  double used = CpuSeconds(terminal.pid()) - before;
  std::printf("wrenfld selector idle for %d s, blanker %s: %.4f s of CPU, %.4f %% of a core\n", seconds,
              blanker ? (std::to_string(blanker) + " s").c_str() : "off", used, 100.0 * used / seconds);
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  int seconds = argc > 1 ? std::atoi(argv[1]) : 60;
  bool ok = MeasurePaintAndBar() && MeasureWrenfldSelector(40) && MeasureWrenfldSelector(100000) &&
            MeasureGlyphPaint() && MeasureProbePolling(10) && MeasureSelectorIdle(seconds, 0) &&
            MeasureSelectorIdle(seconds, 3600);
  return ok ? 0 : 1;
}
