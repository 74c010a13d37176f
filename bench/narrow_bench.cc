// One typed key in wrenfld's selector beside the same key in fzf, on the same lines, both in a
// pseudo-terminal: the time until the screen shows the new count, and the bytes the key cost.
//
//   wrf_narrow_bench [lines, default 100000] [rounds, default 5]
//
// The lines are made up here from a word list of our own, the same for both programs. fzf runs
// as `fzf --exact --no-sort` (blank-separated words, each a substring, in file order: what the
// selector matches); a query of small letters is case-blind in both. A key is timed from its
// write to the pseudo-terminal until the count shows: "K of N" on wrenfld's bottom frame line,
// "K/N" on fzf's info line, K counted here beforehand. Keys that leave K as it was are not timed.
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "made_up_lines.h"
#include "testing/pty_harness.h"
#include "testing/temp_dir.h"

namespace {

using wrf::testing::PtyHarness;
using wrf::testing::PtyRun;

// The typed keys of one round: a word, a second word, then Backspace back to nothing.
const std::string kQuery = "lantern moss";

// Lines holding every word of `query` (small letters; the lines have one capital, at the start).
std::size_t Matches(const std::vector<std::string>& lines, const std::string& query) {
  std::vector<std::string> words;
  for (std::size_t at = 0; at < query.size();) {
    std::size_t start = query.find_first_not_of(' ', at);
    if (start == std::string::npos) break;
    std::size_t end = std::min(query.find(' ', start), query.size());
    words.push_back(query.substr(start, end - start));
    at = end;
  }
  std::size_t count = 0;
  for (std::string line : lines) {
    line[0] = static_cast<char>(line[0] - 'A' + 'a');
    bool all = true;
    for (const std::string& word : words) all = all && line.find(word) != std::string::npos;
    count += all ? 1 : 0;
  }
  return count;
}

struct Program {
  const char* name;
  std::function<std::unique_ptr<PtyHarness>()> start;
  std::function<std::string(std::size_t shown, std::size_t all, const std::string& query)> countText;
  std::function<bool(const PtyHarness&, const std::string&)> shows;
};

struct Figures {
  std::vector<double> ms;
  std::vector<std::size_t> bytes;
};

double Percentile(std::vector<double> values, double p) {
  std::sort(values.begin(), values.end());
  const auto at = static_cast<std::size_t>(std::lround(p * static_cast<double>(values.size() - 1)));
  return values[at];
}

bool Measure(const Program& program, const std::vector<std::string>& lines, int rounds, Figures& figures) {
  auto terminal = program.start();
  const std::string all = program.countText(lines.size(), lines.size(), "");
  if (!terminal->WaitFor([&] { return program.shows(*terminal, all); }, 120000)) {
    std::fprintf(stderr, "%s did not start\n%s", program.name, terminal->Screen().c_str());
    return false;
  }
  terminal->Settle(300);
  // The keys of a round and the filter after each.
  std::vector<std::pair<std::string, std::string>> keys;
  std::string query;
  for (char c : kQuery) keys.push_back({std::string(1, c), query += c});
  while (!query.empty()) {
    query.pop_back();
    keys.push_back({"\x7f", query});
  }
  for (int round = 0; round < rounds; ++round) {
    std::size_t before = lines.size();
    for (const auto& [key, filter] : keys) {
      const std::size_t shown = Matches(lines, filter);
      const std::string text = program.countText(shown, lines.size(), filter);
      terminal->ResetByteCount();
      const auto start = std::chrono::steady_clock::now();
      terminal->Send(key);
      if (!terminal->WaitFor([&] { return program.shows(*terminal, text); }, 20000)) {
        std::fprintf(stderr, "%s: no \"%s\"\n%s", program.name, text.c_str(), terminal->Screen().c_str());
        return false;
      }
      const auto end = std::chrono::steady_clock::now();
      terminal->Settle(30);
      if (shown != before) {
        figures.ms.push_back(std::chrono::duration<double, std::milli>(end - start).count());
        figures.bytes.push_back(terminal->bytesReceived());
      }
      before = shown;
    }
  }
  terminal->Send("\x1b");
  terminal->WaitForExit(5000);
  return true;
}

void Print(const char* name, std::size_t count, const Figures& f) {
  std::size_t total = 0;
  for (std::size_t b : f.bytes) total += b;
  std::printf("%-28s %8zu lines, %3zu keys: p50 %6.2f ms, p95 %6.2f ms, max %6.2f ms; bytes mean %zu, max %zu\n", name,
              count, f.ms.size(), Percentile(f.ms, 0.5), Percentile(f.ms, 0.95),
              *std::max_element(f.ms.begin(), f.ms.end()), total / f.bytes.size(),
              *std::max_element(f.bytes.begin(), f.bytes.end()));
}

}  // namespace

int main(int argc, char** argv) {
  const std::size_t count = argc > 1 ? std::strtoul(argv[1], nullptr, 10) : 100000;
  const int rounds = argc > 2 ? std::atoi(argv[2]) : 5;
  const std::vector<std::string> lines = wrf::bench::MadeUpLines(count);
  wrf::testing::TempDir dir;
  wrf::bench::WriteLines(lines, dir / "TAGS.TAG", dir / "lines.txt");
  std::ofstream(dir / "WRENFLD.CFG", std::ios::binary) << "DEFAULTTAGFILE TAGS.TAG\r\n";
  std::ofstream(dir / "REPLY.MSG", std::ios::binary) << "Hello\r\n";
  const std::string directory = dir / "";
  const Program wrenfld{
      "wrenfld",
      [&] {
        PtyRun run;
        run.arguments = {directory + "REPLY.MSG"};
        run.environment = {"WRFCFG=" + directory + "WRENFLD.CFG"};
        return std::make_unique<PtyHarness>(std::string(WRF_BIN_DIR) + "/wrenfld", run);
      },
      [](std::size_t shown, std::size_t all, const std::string& query) {
        if (query.empty()) return " Number of lines: " + std::to_string(all) + " ";
        return " " + query + "_  " + std::to_string(shown) + " of " + std::to_string(all) + " ";
      },
      [](const PtyHarness& t, const std::string& text) { return t.Row(22).find(text) != std::string::npos; }};
  const Program fzf{"fzf --exact --no-sort",
                    [&] {
                      PtyRun run;
                      run.arguments = {"-c", "exec fzf --exact --no-sort < '" + directory + "lines.txt'"};
                      return std::make_unique<PtyHarness>("/bin/sh", run);
                    },
                    [](std::size_t shown, std::size_t all, const std::string&) {
                      return " " + std::to_string(shown) + "/" + std::to_string(all);
                    },
                    [](const PtyHarness& t, const std::string& text) { return t.Shows(text + " "); }};
  for (const Program* program : {&wrenfld, &fzf}) {
    Figures figures;
    if (!Measure(*program, lines, rounds, figures)) return 1;
    Print(program->name, count, figures);
  }
  return 0;
}
