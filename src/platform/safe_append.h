// Appending to an existing user file as DOS text files are appended to, but through a Replacement.
#pragma once

#include <cstdint>
#include <string_view>

#include "platform/files.h"

namespace wrf::files {

// New text starts at the first end-of-file mark (Ctrl-Z) among the file's
// last 128 bytes, which it overwrites together with what follows the mark,
// or else after the last byte. The old content is copied into a replacement,
// so the file itself changes only at Commit, and then whole.
class SafeAppend {
 public:
  // Opens the file, copies its content up to the append point and leaves the
  // replacement open for the new text. Fails when the file is missing, cannot
  // be read, or no replacement can be made beside it.
  ErrorCode Begin(std::string_view name);
  // Lines written here end as the file's lines do.
  TextWriter& out() { return replacement_.out(); }
  // True when the kept content ends inside a line, without its line end.
  bool endsInsideLine() const { return endsInsideLine_; }
  ErrorCode Commit() { return replacement_.Commit(); }

 private:
  Replacement replacement_;
  bool endsInsideLine_ = false;
};

}  // namespace wrf::files
