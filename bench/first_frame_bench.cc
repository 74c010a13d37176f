// The start of wrenfld's selector beside fzf's on the same lines, both in a pseudo-terminal: the
// time from starting the program until its first frame shows the list, and its peak resident memory.
//
//   wrf_first_frame_bench [lines, default 1000000] [rounds, default 7] [taglines file]
//
// The lines are made up here from a word list of our own (bench/made_up_lines.h), or, when a
// third argument names a taglines file, are that file's lines (each line once, no tags: the same
// text for both programs). wrenfld runs as `wrenfld REPLY.MSG /TTAGS.TAG`; fzf reads the plain
// lines on its standard input. Both get an 80 x 25 terminal, TERM=xterm-256color, LC_ALL=C.UTF-8.
// A start is timed from just before the fork until the screen shows the whole list's count and
// its first line: " Number of lines: N " on wrenfld's bottom frame line, " N/N" on fzf's info
// line. The peak memory is VmHWM of /proc/PID/status, read once the program has been quiet for a
// second. The programs take turns, the one to go first changing every round; the figures are
// medians over the rounds. WRENFLD, when set, names the wrenfld to time (a build of another tree).
#include <malloc.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <unordered_set>
#include <vector>

#include "made_up_lines.h"
#include "testing/pty_harness.h"
#include "testing/temp_dir.h"

namespace {

using wrf::testing::PtyHarness;
using wrf::testing::PtyRun;

struct Program {
  const char* name;
  std::function<std::unique_ptr<PtyHarness>()> start;
  std::string countText;  // what shows once the whole list is counted
  int countRow;           // where it shows; 0 for anywhere
};

struct Start {
  double ms = 0;
  long peakKb = 0;
};

// The lines of a taglines file (CR LF, LF or CR ends), the first of each text, without empty ones.
std::vector<std::string> LinesOfFile(const char* path) {
  std::ifstream in(path, std::ios::binary);
  std::string all((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  std::vector<std::string> lines;
  std::unordered_set<std::string> seen;
  std::size_t at = 0;
  while (at < all.size()) {
    std::size_t end = std::min(all.find_first_of("\r\n", at), all.size());
    std::string line = all.substr(at, end - at);
    if (!line.empty() && seen.insert(line).second) lines.push_back(std::move(line));
    at = end + (all.compare(end, 2, "\r\n") == 0 ? 2 : 1);
  }
  return lines;
}

long PeakKb(pid_t pid) {
  std::ifstream status("/proc/" + std::to_string(pid) + "/status");
  for (std::string line; std::getline(status, line);)
    if (line.starts_with("VmHWM:")) return std::strtol(line.c_str() + 6, nullptr, 10);
  return -1;
}

bool Measure(const Program& program, const std::string& firstLine, Start& start) {
  const auto begin = std::chrono::steady_clock::now();
  auto terminal = program.start();
  auto shown = [&] {
    const bool counted = program.countRow > 0
                             ? terminal->Row(program.countRow).find(program.countText) != std::string::npos
                             : terminal->Shows(program.countText);
    return counted && terminal->Shows(firstLine);
  };
  if (!terminal->WaitFor(shown, 120000)) {
    std::fprintf(stderr, "%s did not show its list\n%s", program.name, terminal->Screen().c_str());
    return false;
  }
  start.ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - begin).count();
  terminal->Settle(1000);
  start.peakKb = PeakKb(terminal->pid());
  terminal->Send("\x1b");
  terminal->WaitForExit(10000);
  return true;
}

double Median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  const std::size_t n = values.size();
  return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

// Writes the lines as a taglines file for wrenfld and a plain file for fzf; their count and the first line's start.
std::pair<std::size_t, std::string> WriteFiles(const wrf::testing::TempDir& dir, std::size_t count, const char* from) {
  std::vector<std::string> lines = from ? LinesOfFile(from) : wrf::bench::MadeUpLines(count);
  if (lines.size() > count) lines.resize(count);
  wrf::bench::WriteLines(lines, dir / "TAGS.TAG", dir / "lines.txt");
  std::ofstream(dir / "WRENFLD.CFG", std::ios::binary) << "DISABLECOUNTERS\r\n";
  std::ofstream(dir / "REPLY.MSG", std::ios::binary) << "Hello\r\n";
  // The first line shows on both screens: wrenfld's first entry, fzf's bottom line.
  return {lines.size(), lines.empty() ? std::string() : lines.front().substr(0, 40)};
}

}  // namespace

int main(int argc, char** argv) {
  const std::size_t count = argc > 1 ? std::strtoul(argv[1], nullptr, 10) : 1000000;
  const int rounds = argc > 2 ? std::atoi(argv[2]) : 7;
  wrf::testing::TempDir dir;
  const auto [lineCount, firstLine] = WriteFiles(dir, count, argc > 3 ? argv[3] : nullptr);
  if (lineCount == 0) return 1;
  // The lines are gone from memory before the programs start: forking a process
  // that holds a million strings costs tens of milliseconds, which both starts would pay.
  ::malloc_trim(0);
  const std::string directory = dir / "";
  const std::string all = std::to_string(lineCount);
  const char* other = std::getenv("WRENFLD");
  const std::string wrenfldPath = other ? other : std::string(WRF_BIN_DIR) + "/wrenfld";
  const Program wrenfld{
      "wrenfld",
      [&] {
        PtyRun run;
        run.arguments = {directory + "REPLY.MSG", "/T" + directory + "TAGS.TAG"};
        run.environment = {"WRFCFG=" + directory + "WRENFLD.CFG", "XDG_CACHE_HOME=" + directory + "cache"};
        return std::make_unique<PtyHarness>(wrenfldPath, run);
      },
      " Number of lines: " + all + " ", 22};
  const Program fzf{"fzf",
                    [&] {
                      PtyRun run;
                      run.arguments = {"-c", "exec fzf < '" + directory + "lines.txt'"};
                      return std::make_unique<PtyHarness>("/bin/sh", run);
                    },
                    " " + all + "/" + all + " ", 0};
  std::vector<Start> starts[2];
  for (int round = 0; round < rounds; ++round) {
    for (int turn = 0; turn < 2; ++turn) {
      const int which = (round + turn) % 2;
      Start start;
      if (!Measure(which == 0 ? wrenfld : fzf, firstLine, start)) return 1;
      starts[which].push_back(start);
      std::printf("round %d %-8s %8.1f ms  peak %7ld KB\n", round + 1, which == 0 ? "wrenfld" : "fzf", start.ms,
                  start.peakKb);
      std::fflush(stdout);
    }
  }
  std::vector<double> ratios;
  for (int round = 0; round < rounds; ++round) ratios.push_back(starts[0][round].ms / starts[1][round].ms);
  for (int which = 0; which < 2; ++which) {
    std::vector<double> ms, kb;
    for (const Start& s : starts[which]) {
      ms.push_back(s.ms);
      kb.push_back(static_cast<double>(s.peakKb));
    }
    std::printf("%-8s %zu lines: first frame median %.1f ms (min %.1f, max %.1f), peak RSS median %.0f KB\n",
                which == 0 ? "wrenfld" : "fzf", lineCount, Median(ms), *std::min_element(ms.begin(), ms.end()),
                *std::max_element(ms.begin(), ms.end()), Median(kb));
  }
  std::printf("wrenfld / fzf, median of the rounds' ratios: %.2f\n", Median(ratios));
  return 0;
}
