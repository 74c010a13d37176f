// The lines of a message as the decoder reads them: views into a large buffer, with the text reader's rules.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

#include "platform/files/byte_file.h"
#include "platform/files/errors.h"

namespace wrf {

// The lines a text reader gives with only line feeds ending lines (a CR
// before the line feed belongs to the end; a lone CR is a byte of the line; a
// Ctrl-Z ends the file; the bytes past 255 are skipped), each then without
// one CR at its end, so that CR CR LF, CR LF, LF and a CR before the end of
// the file all end a data line. The same lines, read with a quarter of a
// megabyte a read and one search a line instead of copies of each.
class BlockLineReader {
 public:
  files::ErrorCode Open(std::string_view name);
  // The next line; it stays valid until the next call, and the line
  // decoder may read kDecodeReadAhead bytes past its end. False at the end
  // of the text or after a read error (see error()).
  bool Next(std::string_view& line);
  // Of the line Next gave last, counted from 1.
  std::uint64_t lineNumber() const { return lineNumber_; }
  files::ErrorCode error() const { return error_; }
  void Close() { file_.Close(); }

 private:
  // Moves the unread bytes to the front and reads after them.
  void Fill();

  files::ByteFile file_;
  std::vector<char> buffer_;
  std::size_t begin_ = 0;  // the unread bytes, [begin_, end_)
  std::size_t end_ = 0;
  bool ended_ = false;  // the end of the file, a Ctrl-Z or a read error was reached
  std::uint64_t lineNumber_ = 0;
  files::ErrorCode error_ = files::kOk;
};

}  // namespace wrf
