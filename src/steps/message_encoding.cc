// The message step that replaces each "WRF-BIN name" line by the encoded block of that file.
#include "steps/message_encoding.h"

#include "base/path_ops.h"
#include "base/short_string.h"
#include "encoding/block_lines.h"
#include "encoding/encoded_block.h"
#include "platform/crash.h"
#include "platform/files.h"
#include "records/notice_scope.h"

namespace wrf {
namespace {

constexpr std::string_view kMarker = "WRF-BIN";
constexpr std::size_t kMarkerNameStart = 8;  // the 8th character separates marker and name
constexpr std::size_t kReadChunk = 1024;
constexpr NoticeSpec kSearchingNotice{DialogId::kEncodingSearch, "     Searching for encoding...    ",
                                      "Searching for encoding."};

void CheckIo(files::ErrorCode error) {
  if (error != files::kOk) RaiseRuntimeError(error);
}

void CheckBlock(BlockResult result) {
  if (result == BlockResult::kReadError) RaiseRuntimeError(files::kDiskReadError);
  if (result == BlockResult::kWriteError) RaiseRuntimeError(files::kDiskWriteError);
}

// True when some line of the message outside encoded blocks begins with the
// marker. Only the block mark's width of each line is kept, so this costs no
// memory for long lines.
bool HasMarker(std::string_view messageFile) {
  files::TextReader message;
  CheckIo(message.Open(messageFile));
  std::string head;
  BlockLines blocks;
  while (message.ReadLine(head, kBlockMark.size()))
    if (!blocks.Inside(head) && StartsWithUpper(head, kMarker)) return true;
  CheckIo(message.error());
  return false;
}

}  // namespace

void EncodeMarkedFiles(std::string_view messageFile, Ui& ui) {
  NoticeScope notice(ui, kSearchingNotice);
  // Without a marker the message is left byte for byte as it was, and no
  // work file is made beside it (its directory may not take one).
  if (!HasMarker(messageFile)) return;
  files::TextReader message;
  CheckIo(message.Open(messageFile));
  files::Replacement work;
  CheckIo(work.Begin(messageFile));

  bool encodedAny = false;
  std::string line;
  BlockLines blocks;  // a block already in the message is carried, not a marker ("wrf-bin" is data there)
  // Message lines come through whole, however long.
  while (message.ReadLine(line, std::string::npos)) {
    if (blocks.Inside(line) || !StartsWithUpper(line, kMarker)) {
      work.out().WriteLine(line);
      continue;
    }
    std::string name = line.size() > kMarkerNameStart ? line.substr(kMarkerNameStart) : std::string();
    files::ByteFile carried;
    if (carried.Open(name, files::ByteFile::Mode::kRead) != files::kOk) {
      work.Abandon();
      message.Close();
      ui.ErrorBox("Cannot open file for encoding! Skipped.");
      return;
    }
    CheckBlock(WriteEncodedBlock(carried, PathNameExt(name), kReadChunk, work.out()));
    encodedAny = true;
  }
  CheckIo(message.error());
  message.Close();
  if (encodedAny) CheckIo(work.Commit());
}

}  // namespace wrf
