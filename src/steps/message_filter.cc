// The pass over the whole message that applies the chosen message status and the Hebrew filter.
#include "steps/message_filter.h"

#include <algorithm>
#include <vector>

#include "base/short_string.h"
#include "base/text_utils.h"
#include "base/visible_text.h"
#include "encoding/block_lines.h"
#include "platform/crash.h"
#include "platform/exit.h"
#include "platform/files.h"
#include "records/notice_scope.h"
#include "steps/transforms.h"

namespace wrf {
namespace {

// The text is the same for a status change and for the Hebrew filter. It also shows when neither
// is on, since FilterMessage opens the notice before changes() is asked.
constexpr NoticeSpec kFilterNotice{DialogId::kMessageFilter, "  Using O filter/changing msg..",
                                   "Using hebrew filter on message."};
constexpr unsigned char kHebrewByte = 0x8D;

using BlockTransform = std::string (*)(std::string_view block, char previous, const Settings&, Random&,
                                       const StandIns&);

// By status value. Only blanks to dashes looks at the byte before the block.
constexpr std::array<BlockTransform, kMessageStatusCount> kStatusTransforms = {
    [](std::string_view b, char, const Settings&, Random&, const StandIns&) { return std::string(b); },
    [](std::string_view b, char, const Settings&, Random&, const StandIns&) { return UpperCase(b); },
    [](std::string_view b, char, const Settings&, Random&, const StandIns&) { return LowerCase(b); },
    [](std::string_view b, char, const Settings&, Random&, const StandIns&) { return GreekText(b); },
    [](std::string_view b, char, const Settings&, Random& random, const StandIns&) { return MixedCaseText(b, random); },
    [](std::string_view b, char, const Settings& s, Random&, const StandIns& standIns) {
      return XlatText(b, s.xlatTable, standIns);
    },
    [](std::string_view b, char, const Settings&, Random&, const StandIns&) { return Rot13Text(b); },
    [](std::string_view b, char previous, const Settings&, Random&, const StandIns&) {
      // The byte before the block is put in front so that a leading blank has a left neighbour,
      // then cut off again: 'x' and " y" become "x y", then "x-y", and "-y" is returned.
      return SpacesToDashes(previous + std::string(b)).substr(1);
    },
};

}  // namespace

std::string MessageTransform::Apply(std::string_view block) {
  // A status beyond the table gives a plain copy instead of an index out of range.
  std::string result = status_ < kMessageStatusCount
                           ? kStatusTransforms[status_](block, previous_, settings_, random_, standIns_)
                           : std::string(block);
  // Taken before the Hebrew filter runs, so a blank at a block's start is judged as it would be
  // inside a block, by 8Dh and not by its replacement. With a comma as the filter character, the
  // blank would otherwise be kept only at a seam.
  if (!result.empty()) previous_ = result.back();
  if (settings_.hebrewFilter)
    std::replace(result.begin(), result.end(), static_cast<char>(kHebrewByte), settings_.hebrewFilterChar);
  return result;
}

void MessageTransform::PassUnchanged(std::string_view bytes) {
  if (!bytes.empty()) previous_ = bytes.back();
}

void FilterMessage(std::string_view messageFile, const RunOptions& options, const RunState& state,
                   const Settings& settings, FilterTools tools) {
  if (options.importMode) return;
  NoticeScope notice(tools.ui, kFilterNotice);
  TransformMessage(messageFile, state.messageStatus, settings, tools.random, state.standIns, tools.console);
}

void TransformMessage(std::string_view messageFile, std::uint8_t status, const Settings& settings, Random& random,
                      const StandIns& standIns, Console& console) {
  // Opening for writing is what tells a read-only message apart, even though
  // the new content reaches the file through a replacement.
  files::ByteFile message;
  if (message.Open(messageFile, files::ByteFile::Mode::kReadWrite) != files::kOk) {
    console.WriteLine(" Error, couldn't open " + VisibleText(messageFile));
    SwitchOffCrashReport();
    EndProgram(kExitAborted);
  }
  MessageTransform transform(status, settings, random, standIns);
  // Asked only after the open, so a read-only message ends the program even when nothing is to
  // change. Returning here means no replacement is begun.
  if (!transform.changes()) return;

  std::vector<ByteRange> blocks;
  if (files::ErrorCode error = FindBlockRanges(messageFile, blocks); error != files::kOk) RaiseRuntimeError(error);
  files::Replacement replacement;
  if (files::ErrorCode error = replacement.Begin(messageFile); error != files::kOk) RaiseRuntimeError(error);
  std::array<char, kFilterBlockSize> block;
  std::uint64_t offset = 0;  // of block[0] in the message
  auto nextBlock = blocks.begin();
  for (;;) {
    std::size_t got = 0;
    if (files::ErrorCode error = message.Read(block.data(), block.size(), &got); error != files::kOk)
      RaiseRuntimeError(error);
    if (got == 0) break;
    // Split where encoded blocks begin and end: their bytes go out untouched.
    for (std::size_t at = 0; at < got;) {
      while (nextBlock != blocks.end() && nextBlock->end <= offset + at) ++nextBlock;
      const bool inside = nextBlock != blocks.end() && nextBlock->begin <= offset + at;
      // The piece ends at the next border or at the end of the read bytes. With a range from 2040
      // to 5079, the first read is cut into 2040 and 8 bytes, the second is one piece, and the
      // third is cut after 983.
      const std::uint64_t until = nextBlock == blocks.end() ? UINT64_MAX : inside ? nextBlock->end : nextBlock->begin;
      // The size is at least 1, since ranges ending at or before this position were skipped and a
      // range not yet entered begins after it. Without that the loop would stand still.
      const std::size_t size = static_cast<std::size_t>(std::min<std::uint64_t>(got - at, until - (offset + at)));
      const std::string_view piece(block.data() + at, size);
      if (inside) {
        replacement.out().Write(piece);
        // A blank right after an encoded block is judged by that block's last byte, so the
        // transform must hear of bytes it does not change.
        transform.PassUnchanged(piece);
      } else {
        replacement.out().Write(transform.Apply(piece));
      }
      at += size;
    }
    offset += got;
  }
  message.Close();
  if (files::ErrorCode error = replacement.Commit(); error != files::kOk) RaiseRuntimeError(error);
}

}  // namespace wrf
