// The message's character set, what is written into it, and the files of texts read for it.
#include "steps/reply_charset.h"

#include <algorithm>

#include "base/short_string.h"
#include "platform/crash.h"

namespace wrf {
namespace {

// Enough bytes of one line for 255 characters of UTF-8.
constexpr std::size_t kFileLineMax = 4 * kShortStringMax;
// A message's set is judged this many bytes of a line at a time.
constexpr std::size_t kJudgedPiece = 65536;

}  // namespace

Charset FindReplyCharset(std::string_view messageFile, CharsetSetting setting, Charset locale) {
  files::TextReader reader;
  if (setting != CharsetSetting::kAuto || reader.Open(messageFile) != files::kOk)
    return ReplyCharset(setting, {}, locale);
  // The text of the lines, one after the other, is judged a piece at a time,
  // so a huge line costs no memory: a sequence cut by a piece's end is judged
  // with the next piece.
  std::string pending, piece;
  bool high = false, valid = true, more = false;
  auto judge = [&](std::size_t whole) {
    const std::string_view bytes(pending.data(), whole);
    high =
        high || std::any_of(bytes.begin(), bytes.end(), [](char c) { return static_cast<unsigned char>(c) >= 0x80; });
    valid = valid && IsValidUtf8(bytes);
    pending.erase(0, whole);
  };
  for (bool started = reader.ReadLineStart(piece, kJudgedPiece, &more); started && valid;
       started = more ? reader.ReadLineMore(piece, kJudgedPiece, &more)
                      : reader.ReadLineStart(piece, kJudgedPiece, &more)) {
    pending += piece;
    judge(Utf8CutWidth(pending, pending.size()));
  }
  if (valid) judge(pending.size());
  // As ReplyCharset judges the bytes: the locale's set for ASCII only.
  if (!valid) return Charset::kCp437;
  return high ? Charset::kUtf8 : locale;
}

std::string ForReply(std::string_view inside, RunState& state) {
  return FromInside(inside, state.replyCharset, state.standIns, &state.unwritable);
}

void ShowUnwritable(Ui& ui, int count, Charset charset) { ui.NoticeBox(UnwritableNotice(count, charset)); }

void ReportUnwritable(RunState& state, Ui& ui) {
  if (state.unwritable > 0) ShowUnwritable(ui, state.unwritable, state.replyCharset);
  state.unwritable = 0;
}

files::ErrorCode ReadInsideLines(std::string_view name, CharsetSetting setting, StandIns& standIns,
                                 std::vector<std::string>& lines, Charset* charset) {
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
