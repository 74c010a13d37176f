// The layer cut: every #include under src/ points to its own folder or to a layer below it.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "layer_rules.inc"

namespace {

namespace fs = std::filesystem;

// Folder under src/ -> the folders its files may include, itself included:
// the table of cmake/WrfLayers.cmake, which the build enforces too.
// Tests may also include testing/.
const std::map<std::string, std::set<std::string>> kMayInclude = {WRF_LAYER_ROWS};
// Each companion program: the low layers and its own folder.
const std::set<std::string> kToolMayInclude = WRF_TOOL_LAYER_FOLDERS;

// "steps" for src/steps/x.cc, "tools/grab" for src/tools/grab/x.cc.
std::string FolderOf(const fs::path& relative) {
  auto part = relative.begin();
  std::string folder = part->string();
  if (folder == "tools" && std::next(part) != relative.end()) folder += "/" + std::next(part)->string();
  return folder;
}

// The folder part of every quoted include of the file.
std::vector<std::string> IncludedFolders(const fs::path& file) {
  std::vector<std::string> folders;
  std::ifstream in(file);
  const std::string directive = "#include \"";
  for (std::string line; std::getline(in, line);) {
    if (line.rfind(directive, 0) != 0) continue;
    std::string target = line.substr(directive.size(), line.find('"', directive.size()) - directive.size());
    if (target.find('/') == std::string::npos) continue;
    folders.push_back(FolderOf(fs::path(target).parent_path()));
  }
  return folders;
}

bool MayInclude(const std::string& folder, const std::string& included, bool isTest) {
  if (included == folder || (isTest && included == "testing")) return true;
  auto rule = kMayInclude.find(folder);
  if (rule != kMayInclude.end()) return rule->second.count(included) > 0;
  return folder.rfind("tools/", 0) == 0 && kToolMayInclude.count(included) > 0;
}

TEST(LayerCut, EveryIncludePointsDown) {
  const fs::path src = fs::path(WRF_SOURCE_DIR) / "src";
  ASSERT_TRUE(fs::is_directory(src)) << src;
  std::size_t checked = 0;
  for (const auto& entry : fs::recursive_directory_iterator(src)) {
    const fs::path& file = entry.path();
    if (file.extension() != ".h" && file.extension() != ".cc") continue;
    const fs::path relative = fs::relative(file, src);
    if (std::distance(relative.begin(), relative.end()) < 2) continue;
    const std::string folder = FolderOf(relative.parent_path());
    const bool isTest = file.stem().string().ends_with("_test");
    EXPECT_TRUE(folder.rfind("tools/", 0) == 0 || kMayInclude.count(folder)) << relative << ": a folder with no layer";
    for (const std::string& included : IncludedFolders(file)) {
      EXPECT_TRUE(MayInclude(folder, included, isTest)) << relative << " includes " << included << "/";
      ++checked;
    }
  }
  EXPECT_GT(checked, 100u) << "the walk found almost no includes; is WRF_SOURCE_DIR right?";
}

// The checker itself, on the rules that matter most.
TEST(LayerCut, RulesTable) {
  struct Case {
    const char* folder;
    const char* included;
    bool isTest;
    bool allowed;
  };
  const Case cases[] = {
      {"steps", "records", false, true},    {"records", "steps", false, false},
      {"base", "platform", false, false},   {"config", "steps", false, false},
      {"textui", "selector", false, false}, {"selector", "wrenfld", false, false},
      {"steps", "testing", false, false},   {"steps", "testing", true, true},
      {"tools/grab", "encoding", false, true}, {"tools/grab", "steps", false, false},
      {"tools/grab", "tools/grab", false, true}, {"tools/grab", "tools/wrfdec", false, false},
      {"wrenfld", "selector", false, true}, {"nowhere", "base", false, false},
      {"tools/wrfxlat", "textui", false, true}, {"tools/wrfxlat", "config", false, true},
      {"tools/wrfxlat", "selector", false, false}, {"tools/wrfxlat", "steps", false, false},
      {"tools/grab", "textui", false, false},
      {"sound", "textui", false, false},    {"textui", "sound", false, false},
      {"sound", "selector", false, false},  {"selector", "sound", false, true},
      {"text", "platform", false, false},   {"platform", "text", false, true},
      {"text", "base", false, true},
  };
  for (const Case& c : cases)
    EXPECT_EQ(MayInclude(c.folder, c.included, c.isTest), c.allowed) << c.folder << " -> " << c.included;
}

}  // namespace
