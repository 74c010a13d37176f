// The translation table as a block of XLATCHAR lines for WRENFLD.CFG: what is written, saving it, loading one back.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/files.h"

namespace wrf {

// Entry i is the code that character i becomes.
using XlatTable = std::array<std::uint8_t, 256>;

XlatTable IdentityXlatTable();
// True when some entry differs from its own code.
bool XlatTableChanged(const XlatTable& table);

inline constexpr std::string_view kXlatBeginLine = ";========= BEGIN OF WRENFLD XLAT DEFINITION =========";
inline constexpr std::string_view kXlatEndLine = ";========== END OF WRENFLD XLAT DEFINITION ==========";

// The begin line, an XLATCHAR line for every changed entry in ascending
// order, the end line.
std::vector<std::string> XlatDefinitionLines(const XlatTable& table);

// Writes the block as a new file (CR LF lines) in place of any old one,
// through a replacement, so a failed save leaves an old file whole.
files::ErrorCode SaveXlatDefinition(std::string_view name, const XlatTable& table);

// Applies every XLATCHAR line of the file to `table`, by the configuration's
// own reader; entries no line names keep their values. Other lines are
// skipped. On an error the table is left as it was.
files::ErrorCode LoadXlatDefinition(std::string_view name, XlatTable& table);

}  // namespace wrf
