// The translation table as a block of XLATCHAR lines for WRENFLD.CFG: what is written, saving it, loading one back.
#include "tools/wrfxlat/xlat_file.h"

#include "config/xlat_char_line.h"

namespace wrf {

// A table becomes text by listing just the entries that differ from the identity table, and text
// becomes a table again by laying its entries over one the caller supplies. A saved block
// therefore gives back the same table only when the load starts from the identity table. Both
// directions pass file errors up as codes.
XlatTable IdentityXlatTable() {
  XlatTable table;
  for (std::size_t code = 0; code < table.size(); ++code) table[code] = static_cast<std::uint8_t>(code);
  return table;
}

bool XlatTableChanged(const XlatTable& table) { return table != IdentityXlatTable(); }

std::vector<std::string> XlatDefinitionLines(const XlatTable& table) {
  std::vector<std::string> lines{std::string(kXlatBeginLine)};
  for (std::size_t code = 0; code < table.size(); ++code)
    if (table[code] != code) lines.push_back(XlatCharLine({static_cast<std::uint8_t>(code), table[code]}));
  lines.emplace_back(kXlatEndLine);
  return lines;
}

files::ErrorCode SaveXlatDefinition(std::string_view name, const XlatTable& table) {
  files::Replacement replacement;
  if (files::ErrorCode error = replacement.Begin(name, files::LineEnd::kCrLf); error != files::kOk) return error;
  // Nothing is checked line by line; the outcome of the whole save is what Commit returns.
  for (const std::string& line : XlatDefinitionLines(table)) replacement.out().WriteLine(line);
  return replacement.Commit();
}

files::ErrorCode LoadXlatDefinition(std::string_view name, XlatTable& table) {
  files::TextReader reader;
  if (files::ErrorCode error = reader.Open(name); error != files::kOk) return error;
  // Lines go into a copy, because a read can fail after some entries have already been set.
  XlatTable loaded = table;
  std::string line;
  while (reader.ReadLine(line))
    if (auto entry = ReadXlatCharLine(line)) loaded[entry->code] = entry->value;
  // The loop also ends when a read fails, so the reader's error tells that from the end of the
  // file.
  if (reader.error() != files::kOk) return reader.error();
  table = loaded;
  return files::kOk;
}

}  // namespace wrf
