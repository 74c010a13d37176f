// The message's character set, what is written into it, and the files of texts read for it.
#include "steps/reply_charset.h"

#include "base/short_string.h"
#include "platform/crash.h"

namespace wrf {
namespace {

// Enough bytes of one line for 255 characters of UTF-8.
constexpr std::size_t kFileLineMax = 4 * kShortStringMax;

}  // namespace

Charset FindReplyCharset(std::string_view messageFile, CharsetSetting setting, Charset locale) {
  std::string bytes, line;
  files::TextReader reader;
  if (setting == CharsetSetting::kAuto && reader.Open(messageFile) == files::kOk)
    while (reader.ReadLine(line, std::string::npos)) bytes += line;
  return ReplyCharset(setting, bytes, locale);
}

std::string ForReply(std::string_view inside, RunState& state) {
  return FromInside(inside, state.replyCharset, state.standIns, &state.unwritable);
}

void ShowUnwritable(Ui& ui, int count, Charset charset) {
  ShowNotice(ui, UnwritableNotice(count, charset));
}

void ReportUnwritable(RunState& state, Ui& ui) {
  if (state.unwritable > 0) ShowUnwritable(ui, state.unwritable, state.replyCharset);
  state.unwritable = 0;
}

files::ErrorCode ReadInsideLines(std::string_view name, CharsetSetting setting, StandIns& standIns,
                                 std::vector<std::string>& lines,
                                 Charset* charset) {
  lines.clear();
  files::TextReader reader;
  if (files::ErrorCode error = reader.Open(name); error != files::kOk) return error;
  std::string bytes, line;
  while (reader.ReadLine(line, kFileLineMax)) (bytes += line) += '\n';
  if (reader.error() != files::kOk) RaiseRuntimeError(reader.error());
  InsideText inside = FileToInside(bytes, setting, standIns);
  if (charset) *charset = inside.charset;
  const std::string& text = inside.text;
  for (std::size_t start = 0, end; start < text.size(); start = end + 1) {
    end = text.find('\n', start);
    lines.push_back(CutInside(std::string_view(text).substr(start, end - start), kShortStringMax, standIns));
  }
  return files::kOk;
}

}  // namespace wrf
