// wrfupd: appends the descriptions of the options added in version 1.58 to WRENFLD.CFG of the current directory.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/console.h"
#include "platform/console_input.h"
#include "platform/files.h"

namespace wrf {

// The commented block that the update appends, each line with its CR LF.
std::string SetupUpdateBlock();

// Appends text to a file: after its last byte, or in place of an end-of-file
// mark (Ctrl-Z) in its last 128 bytes and whatever follows it. The file is
// rewritten whole through a replacement, so a failure leaves it as it was.
class EndMarkAppender {
 public:
  // Opens the file and prepares its replacement.
  files::ErrorCode Open(std::string_view name);
  // Writes the old content up to the append point, then `text`, and puts the
  // result in place of the file.
  files::ErrorCode Finish(std::string_view text);

 private:
  files::ByteFile old_;
  std::uint64_t keep_ = 0;
  files::Replacement updated_;
};

// The whole program: the dialogue, the search and the update.
void RunSetupUpdater(Console& console, ConsoleInput& input);

}  // namespace wrf
