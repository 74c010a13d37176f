// The pass over the whole message that applies the chosen message status and the Hebrew filter.
#include "steps/message_filter.h"

#include <algorithm>

#include "base/short_string.h"
#include "base/text_utils.h"
#include "records/notice_scope.h"
#include "platform/crash.h"
#include "platform/exit.h"
#include "platform/files.h"
#include "steps/transforms.h"

namespace wrf {
namespace {

constexpr NoticeSpec kFilterNotice{DialogId::kMessageFilter, "  Using O filter/changing msg..", "Using hebrew filter on message."};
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
    [](std::string_view b, char, const Settings& s, Random&, const StandIns& standIns) { return XlatText(b, s.xlatTable, standIns); },
    [](std::string_view b, char, const Settings&, Random&, const StandIns&) { return Rot13Text(b); },
    [](std::string_view b, char previous, const Settings&, Random&, const StandIns&) {
      return SpacesToDashes(previous + std::string(b)).substr(1);
    },
};

}  // namespace

std::string MessageTransform::Apply(std::string_view block) {
  std::string result = status_ < kMessageStatusCount
                           ? kStatusTransforms[status_](block, previous_, settings_, random_, standIns_)
                           : std::string(block);
  if (!result.empty()) previous_ = result.back();
  if (settings_.hebrewFilter)
    std::replace(result.begin(), result.end(), static_cast<char>(kHebrewByte), settings_.hebrewFilterChar);
  return result;
}

void FilterMessage(std::string_view messageFile, const RunOptions& options, const RunState& state,
                   const Settings& settings, FilterTools tools) {
  if (options.importMode) return;
  NoticeScope notice(tools.ui, kFilterNotice);
  TransformMessage(messageFile, state.messageStatus, settings, tools.random, state.standIns, tools.console);
}

void TransformMessage(std::string_view messageFile, std::uint8_t status, const Settings& settings, Random& random,
                      const StandIns& standIns,
                      Console& console) {
  // Opening for writing is what tells a read-only message apart, even though
  // the new content reaches the file through a replacement.
  files::ByteFile message;
  if (message.Open(messageFile, files::ByteFile::Mode::kReadWrite) != files::kOk) {
    console.WriteLine(" Error, couldn't open " + std::string(messageFile));
    SwitchOffCrashReport();
    EndProgram(kExitAborted);
  }
  MessageTransform transform(status, settings, random, standIns);
  if (!transform.changes()) return;

  files::Replacement replacement;
  if (files::ErrorCode error = replacement.Begin(messageFile); error != files::kOk) RaiseRuntimeError(error);
  std::array<char, kFilterBlockSize> block;
  for (;;) {
    std::size_t got = 0;
    if (files::ErrorCode error = message.Read(block.data(), block.size(), &got); error != files::kOk)
      RaiseRuntimeError(error);
    if (got == 0) break;
    replacement.out().Write(transform.Apply({block.data(), got}));
  }
  message.Close();
  if (files::ErrorCode error = replacement.Commit(); error != files::kOk) RaiseRuntimeError(error);
}

}  // namespace wrf
