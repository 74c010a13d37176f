// Which lines and bytes of a message belong to encoded blocks, which no step that rewrites lines may touch.
#include "encoding/block_lines.h"

#include <string>

#include "encoding/encoded_block.h"
#include "platform/files/text_file.h"

namespace wrf {

bool BlockLines::Inside(std::string_view line) {
  if (!IsBlockMarkLine(line)) return open_;
  open_ = !open_;
  return true;
}

files::ErrorCode FindBlockRanges(std::string_view name, std::vector<ByteRange>& ranges) {
  ranges.clear();
  files::TextReader reader;
  if (files::ErrorCode error = reader.Open(name); error != files::kOk) return error;
  std::string head;  // the mark's width of each line is all that decides
  bool open = false;
  bool trailerLast = false;  // the line before was a trailer: its range ends where this line starts
  while (reader.ReadLine(head, kBlockMark.size())) {
    if (trailerLast) ranges.back().end = reader.lineStart();
    trailerLast = false;
    if (!IsBlockMarkLine(head)) continue;
    if (open)
      trailerLast = true;
    else
      ranges.push_back({reader.lineStart(), kToTheEnd});
    open = !open;
  }
  return reader.error();
}

}  // namespace wrf
