// The manual pages of the source tree, cut into their sections for the tests that check them against tables.
#include "testing/manual_pages.h"

#include <fstream>
#include <sstream>

namespace wrf::testing {

std::string ManualSection(const std::string& path, std::string_view name) {
  std::ifstream in(path);
  std::stringstream page;
  page << in.rdbuf();
  const std::string text = page.str();
  const std::size_t from = text.find(".SH " + std::string(name) + "\n");
  if (from == std::string::npos) return {};
  const std::size_t to = text.find("\n.SH ", from + 1);
  return text.substr(from, to == std::string::npos ? std::string::npos : to - from);
}

}  // namespace wrf::testing
