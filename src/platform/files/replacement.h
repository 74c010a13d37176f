// The one way an existing user file is rewritten: a temporary file beside it, synced and renamed over it.
#pragma once

#include <string>
#include <string_view>

#include "platform/files/errors.h"
#include "platform/files/text_file.h"

namespace wrf::files {

// The new content goes to a temporary file beside the target, which is
// flushed, synced and renamed over the target with the target's mode. Until
// Commit succeeds the target is untouched; a Replacement that is not
// committed removes its temporary file.
class Replacement {
 public:
  enum class Links {
    kFollow,   // a symbolic link's target is replaced; the link stays
    kReplace,  // the link itself is replaced by a regular file
  };

  Replacement() = default;
  Replacement(const Replacement&) = delete;
  Replacement& operator=(const Replacement&) = delete;
  ~Replacement();

  // Lines are written with the target's own line end (CR LF for a new file).
  ErrorCode Begin(std::string_view target, Links links = Links::kFollow);
  // Lines are written with `end`, whatever the target uses.
  ErrorCode Begin(std::string_view target, LineEnd end, Links links = Links::kFollow);
  TextWriter& out() { return writer_; }
  ErrorCode Commit();
  void Abandon();

 private:
  TextWriter writer_;
  std::string target_;
  std::string temporary_;
};

}  // namespace wrf::files
