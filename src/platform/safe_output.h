// Writing a user's text file anew or appending to it, through a Replacement so it changes only whole.
#pragma once

#include <cstdint>
#include <string_view>

#include "platform/files.h"

namespace wrf::files {

// Appending works as DOS text files are appended to: new text starts at the
// first end-of-file mark (Ctrl-Z) among the file's last 128 bytes, which it
// overwrites together with what follows the mark, or else after the last
// byte. Either way the text goes to a replacement, so the file itself
// changes only at Commit, and then whole. The file is locked from the start
// until this object goes.
class SafeOutput {
 public:
  // Opens the existing file, copies its content up to the append point and
  // leaves the replacement open for the new text; lines end as the file's
  // do. Fails when the file is missing, cannot be read, or no replacement can
  // be made beside it.
  ErrorCode Append(std::string_view name);
  // A file written from nothing, with CR LF lines, in place of any old one.
  ErrorCode Create(std::string_view name);
  TextWriter& out() { return replacement_.out(); }
  // True when the kept content ends inside a line, without its line end.
  bool endsInsideLine() const { return endsInsideLine_; }
  ErrorCode Commit() { return replacement_.Commit(); }

 private:
  FileLock lock_;
  Replacement replacement_;
  bool endsInsideLine_ = false;
};

}  // namespace wrf::files
