// The manual pages of the source tree, cut into their sections for the tests that check them against tables.
#pragma once

#include <string>
#include <string_view>

namespace wrf::testing {

// Section `name` (".SH name" up to the next ".SH") of the page `path`, in its
// roff source; empty when the page or the section is not there.
std::string ManualSection(const std::string& path, std::string_view name);

}  // namespace wrf::testing
