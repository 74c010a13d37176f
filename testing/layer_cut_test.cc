// The layer cut: every include under src/ points to its own folder or to a layer below it, in the
// sources as written and in what the compiler read for each unit; testing/, tests/ and bench/ too.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <optional>
#include <regex>
#include <set>
#include <string>
#include <vector>

#include "layer_rules.inc"

namespace {

namespace fs = std::filesystem;

// Folder under src/ -> the folders its files may include, itself included:
// the table of cmake/WrfLayers.cmake, which the build enforces too.
const std::map<std::string, std::set<std::string>> kMayInclude = {WRF_LAYER_ROWS};
// Each companion program: the low layers and its own folder.
const std::set<std::string> kToolMayInclude = WRF_TOOL_LAYER_FOLDERS;
// The folders an include may name besides those of src/.
const std::set<std::string> kTestFolders = {"testing", "tests"};

// "steps" for steps/x.h, "tools/grab" for tools/grab/x.h; none for a name of no folder.
std::optional<std::string> FolderOf(const fs::path& target) {
  const fs::path parent = target.parent_path();
  if (parent.empty()) return std::nullopt;
  auto part = parent.begin();
  std::string folder = part->string();
  if (folder == "tools" && std::next(part) != parent.end()) folder += "/" + std::next(part)->string();
  return folder;
}

bool IsLayerFolder(const std::string& folder) {
  return kMayInclude.count(folder) > 0 || folder.rfind("tools/", 0) == 0;
}

// The folder of every include of the file that names one: any spelling of the
// directive (blanks around "#", include_next), quoted or in angle brackets.
std::vector<std::string> IncludedFolders(const fs::path& file) {
  static const std::regex directive(R"(^\s*#\s*include(?:_next)?\s*["<]([^">]+)[">])");
  std::vector<std::string> folders;
  std::ifstream in(file);
  for (std::string line; std::getline(in, line);) {
    std::smatch match;
    if (!std::regex_search(line, match, directive)) continue;
    std::optional<std::string> folder = FolderOf(fs::path(match[1].str()));
    if (folder && (IsLayerFolder(*folder) || kTestFolders.count(*folder))) folders.push_back(*folder);
  }
  return folders;
}

bool MayInclude(const std::string& folder, const std::string& included, bool isTest) {
  if (included == folder || (isTest && included == "testing")) return true;
  auto rule = kMayInclude.find(folder);
  if (rule != kMayInclude.end()) return rule->second.count(included) > 0;
  return folder.rfind("tools/", 0) == 0 && kToolMayInclude.count(included) > 0;
}

// Where a file outside src/ may reach: the rigs and benchmarks any layer, the
// program tests only the pure layers and the test helpers.
bool MayIncludeFrom(const std::string& tree, const std::string& included) {
  if (tree == "tests") return included == "base" || included == "text" || kTestFolders.count(included);
  if (tree == "testing" || tree == "bench") return included != "tests" || tree == "testing";
  return false;
}

bool IsSourceFile(const fs::path& file) { return file.extension() == ".h" || file.extension() == ".cc"; }

const fs::path kSource = WRF_SOURCE_DIR;

TEST(LayerCut, EveryIncludeUnderSrcPointsDown) {
  const fs::path src = kSource / "src";
  ASSERT_TRUE(fs::is_directory(src)) << src;
  std::size_t checked = 0;
  for (const auto& entry : fs::recursive_directory_iterator(src)) {
    const fs::path& file = entry.path();
    if (!IsSourceFile(file)) continue;
    const fs::path relative = fs::relative(file, src);
    const std::optional<std::string> folder = FolderOf(relative);
    if (!folder) continue;
    const bool isTest = file.stem().string().ends_with("_test");
    EXPECT_TRUE(IsLayerFolder(*folder)) << relative << ": a folder with no layer";
    for (const std::string& included : IncludedFolders(file)) {
      EXPECT_TRUE(MayInclude(*folder, included, isTest)) << relative << " includes " << included << "/";
      ++checked;
    }
  }
  EXPECT_GT(checked, 100u) << "the walk found almost no includes; is WRF_SOURCE_DIR right?";
}

TEST(LayerCut, TestsRigsAndBenchmarksIncludeWhatTheirTreeMay) {
  std::size_t checked = 0;
  for (const char* tree : {"testing", "tests", "bench"}) {
    for (const auto& entry : fs::recursive_directory_iterator(kSource / tree)) {
      if (!IsSourceFile(entry.path())) continue;
      for (const std::string& included : IncludedFolders(entry.path())) {
        EXPECT_TRUE(MayIncludeFrom(tree, included))
            << fs::relative(entry.path(), kSource) << " includes " << included << "/";
        ++checked;
      }
    }
  }
  EXPECT_GT(checked, 50u);
}

// What the compiler read for each unit of the product, as Ninja recorded it:
// every header of src/ (found through a layer's include root or not) lies in a
// folder the unit's layer may use.
TEST(LayerCut, TheCompilerReadOnlyHeadersOfAllowedLayers) {
#ifndef WRF_NINJA
  GTEST_SKIP() << "the build's generator keeps no dependency data to read";
#else
  const std::string command = std::string(WRF_NINJA) + " -C " + WRF_BINARY_DIR + " -t deps 2>/dev/null";
  std::unique_ptr<FILE, int (*)(FILE*)> pipe(::popen(command.c_str(), "r"), ::pclose);
  ASSERT_TRUE(pipe) << command;
  const std::string srcPrefix = (kSource / "src").string() + "/";
  const std::string layersPrefix = std::string(WRF_BINARY_DIR) + "/layers/";
  // "steps" for .../src/steps/x.h or for .../layers/<root>/steps/x.h; none for other files.
  auto folderOfHeader = [&](const std::string& path) -> std::optional<std::string> {
    if (path.rfind(srcPrefix, 0) == 0) return FolderOf(path.substr(srcPrefix.size()));
    if (path.rfind(layersPrefix, 0) != 0) return std::nullopt;
    const std::string inRoot = path.substr(layersPrefix.size());
    const std::size_t slash = inRoot.find('/');
    if (slash == std::string::npos || inRoot.rfind("_testing/", 0) == 0) return std::nullopt;
    return FolderOf(inRoot.substr(slash + 1));
  };
  std::optional<std::string> unitFolder;  // of the product unit whose headers follow; none for others
  std::string unit;
  bool firstDependency = false;
  std::size_t units = 0, headers = 0;
  char buffer[4096];
  while (std::fgets(buffer, sizeof buffer, pipe.get())) {
    std::string line(buffer);
    if (!line.empty() && line.back() == '\n') line.pop_back();
    if (line.empty()) continue;
    if (line[0] != ' ') {  // "object: #deps N, deps mtime M (VALID)"
      firstDependency = true;
      unitFolder.reset();
      continue;
    }
    const std::string path = fs::path(line.substr(line.find_first_not_of(' '))).lexically_normal().string();
    if (firstDependency) {  // the source the object was compiled from
      firstDependency = false;
      if (path.rfind(srcPrefix, 0) != 0 || fs::path(path).stem().string().ends_with("_test")) continue;
      unit = path.substr(srcPrefix.size());
      unitFolder = FolderOf(unit);
      if (unitFolder) ++units;
      continue;
    }
    if (!unitFolder) continue;
    if (std::optional<std::string> folder = folderOfHeader(path)) {
      EXPECT_TRUE(MayInclude(*unitFolder, *folder, false)) << unit << " read " << path;
      ++headers;
    }
  }
  EXPECT_GT(units, 100u) << "hardly any unit in the dependency data: was the build run with Ninja?";
  EXPECT_GT(headers, units);
#endif
}

// The checkers themselves, on the rules that matter most.
TEST(LayerCut, RulesTable) {
  struct Case {
    const char* folder;
    const char* included;
    bool isTest;
    bool allowed;
  };
  const Case cases[] = {
      {"steps", "records", false, true},           {"records", "steps", false, false},
      {"base", "platform", false, false},          {"config", "steps", false, false},
      {"textui", "selector", false, false},        {"selector", "wrenfld", false, false},
      {"steps", "testing", false, false},          {"steps", "testing", true, true},
      {"tools/grab", "encoding", false, true},     {"tools/grab", "steps", false, false},
      {"tools/grab", "tools/grab", false, true},   {"tools/grab", "tools/wrfdec", false, false},
      {"wrenfld", "selector", false, true},        {"nowhere", "base", false, false},
      {"tools/wrfxlat", "textui", false, true},    {"tools/wrfxlat", "config", false, true},
      {"tools/wrfxlat", "selector", false, false}, {"tools/wrfxlat", "steps", false, false},
      {"tools/grab", "textui", false, false},      {"sound", "textui", false, false},
      {"textui", "sound", false, false},           {"sound", "selector", false, false},
      {"selector", "sound", false, true},          {"text", "platform", false, false},
      {"platform", "text", false, true},           {"text", "base", false, true},
  };
  for (const Case& c : cases)
    EXPECT_EQ(MayInclude(c.folder, c.included, c.isTest), c.allowed) << c.folder << " -> " << c.included;
  EXPECT_TRUE(MayIncludeFrom("tests", "text"));
  EXPECT_FALSE(MayIncludeFrom("tests", "steps")) << "a program test drives the programs, not their units";
  EXPECT_TRUE(MayIncludeFrom("testing", "wrenfld"));
  EXPECT_FALSE(MayIncludeFrom("bench", "tests"));
}

// Every spelling of an include is seen, the indented one of a test included.
TEST(LayerCut, EveryDirectiveSpellingIsRead) {
  const fs::path file = fs::temp_directory_path() / ("layer_cut_" + std::to_string(::getpid()) + ".cc");
  std::ofstream(file) << "#include \"steps/a.h\"\n"
                         "  #include \"selector/selector.h\"\n"
                         "#  include <wrenfld/run_flow.h>\n"
                         "\t# include_next \"textui/dialogs.h\"\n"
                         "#include <string>\n"
                         "#include \"layer_rules.inc\"\n"
                         "// #include is only a word here\n";
  const std::vector<std::string> folders = IncludedFolders(file);
  fs::remove(file);
  EXPECT_EQ(folders, (std::vector<std::string>{"steps", "selector", "wrenfld", "textui"}));
}

}  // namespace
