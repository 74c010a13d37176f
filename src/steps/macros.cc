// Built-in macros (@NAME@, @D@ ...) in taglines and headers, and the user's text macros in the message.
#include "steps/macros.h"

#include <algorithm>

#include "base/short_string.h"
#include "base/text_utils.h"
#include "encoding/block_lines.h"
#include "platform/crash.h"
#include "platform/files.h"
#include "steps/reply_charset.h"
#include "text/charset.h"

namespace wrf {
namespace {

// The values of one expansion: the sources and the moment it happens.
struct MacroValues {
  const MacroSources& sources;
  DateTime now;
  const std::string& userName() const { return sources.settings.userName; }
  const MessageInfo& message() const { return sources.message; }
};

struct BuiltInMacro {
  std::string_view token;
  std::string (*value)(const MacroValues&);
};

// In the order of replacement: a value put in by one token is searched by the later ones.
constexpr BuiltInMacro kBuiltInMacros[] = {
    {"@D@", [](const MacroValues& v) { return DateTextWithMonth(v.now); }},
    {"@T@", [](const MacroValues& v) { return LongTimeText(v.now); }},
    {"@DM@", [](const MacroValues& v) { return MonthName(v.now); }},
    {"@DY@", [](const MacroValues& v) { return YearText(v.now); }},
    {"@DD@", [](const MacroValues& v) { return DayName(v.now); }},
    {"@NAME@", [](const MacroValues& v) { return v.userName(); }},
    {"@FIRST@", [](const MacroValues& v) { return FirstNamePart(v.userName()); }},
    {"@LAST@", [](const MacroValues& v) { return LastNamePart(v.userName()); }},
    {"@ECHO@", [](const MacroValues& v) { return v.sources.options.echoId; }},
    {"@QUOTETIME@", [](const MacroValues& v) { return v.message().quoteTime; }},
    {"@QUOTEDATE@", [](const MacroValues& v) { return v.message().quoteDate; }},
    {"@SUBJECT@", [](const MacroValues& v) { return v.message().subject; }},
    {"@TO@", [](const MacroValues& v) { return v.message().toName; }},
    {"@TOLAST@", [](const MacroValues& v) { return LastNamePart(v.message().toName); }},
    {"@TOFIRST@", [](const MacroValues& v) { return FirstNamePart(v.message().toName); }},
    {"@FROM@", [](const MacroValues& v) { return v.message().fromName; }},
    {"@FROMLAST@", [](const MacroValues& v) { return LastNamePart(v.message().fromName); }},
    {"@FROMFIRST@", [](const MacroValues& v) { return FirstNamePart(v.message().fromName); }},
    {"@Z@", [](const MacroValues& v) { return v.sources.state.zinger; }},
};

constexpr char kHebrewLetter = static_cast<char>(0x8D);
// A ">" at this position or earlier marks a quoted line.
constexpr std::size_t kQuoteMarkLastPosition = 14;

// The rest of a line longer than 255 characters is copied in pieces of this size.
constexpr std::size_t kLongLinePiece = 65536;

constexpr NoticeSpec kCheckingForMacros{DialogId::kMacroCheck, "     Checking for macros...    ",
                                        "Checking for macros."};

}  // namespace

std::string ExpandMacros(std::string_view text, const MacroSources& sources) {
  const MacroValues values{sources, sources.clock.Now()};
  std::string result(text);
  for (const BuiltInMacro& macro : kBuiltInMacros) {
    if (result.find(macro.token) != std::string::npos) result = ReplaceAll(result, macro.token, macro.value(values));
  }
  return result;
}

std::string ExpandTagline(std::string_view stored, const MacroSources& sources) {
  std::string text = ExpandMacros(stored, sources);
  if (!sources.settings.hebrewFilter) return text;
  std::vector<bool> inPair = StandInBytes(text, sources.state.standIns);  // a pair's second byte may be 8Dh too
  for (std::size_t i = 0; i < text.size(); ++i)
    if (text[i] == kHebrewLetter && !inPair[i]) text[i] = sources.settings.hebrewFilterChar;
  return text;
}

std::string FirstNamePart(std::string_view name) { return std::string(name.substr(0, name.find(' '))); }

std::string LastNamePart(std::string_view name) {
  std::size_t blank = name.find(' ');
  return blank == std::string_view::npos ? std::string() : std::string(name.substr(blank + 1));
}

bool IsQuotedLine(std::string_view line, const Settings& settings) {
  if (settings.macroQuote) return false;
  std::size_t mark = line.find('>');
  return mark != std::string_view::npos && mark < kQuoteMarkLastPosition;
}

void ApplyTextMacros(std::string& line, const std::vector<TextMacro>& macros) {
  for (const TextMacro& macro : macros) line = ReplaceAllIgnoringCase(line, macro.name, macro.value);
}

void ExpandTextMacros(std::string_view messageFile, const Settings& settings, const RunOptions& options,
                      RunState& state, Ui& ui) {
  if (settings.textMacros.empty() || options.importMode) return;
  ui.OpenNotice(kCheckingForMacros);
  files::TextReader reader;
  files::Replacement replacement;
  if (reader.Open(messageFile) != files::kOk) {
    ui.CloseNotice();
    return;
  }
  if (replacement.Begin(messageFile) != files::kOk) {
    // A reply that cannot be rewritten (a read-only directory, say) keeps its text, and the run
    // goes on to add its tagline.
    ui.CloseNotice();
    ShowNotice(ui, "Cannot write " + std::string(messageFile) + " ! Skipped text macros.");
    return;
  }
  files::TextWriter& out = replacement.out();
  BlockLines blocks;
  std::string head, rest;
  bool more = false;
  while (reader.ReadLineStart(head, kShortStringMax, &more)) {
    // The macros see a line as the format reads it, its first 255 characters;
    // the rest of a longer line comes through as it is, a piece at a time, so
    // a huge line costs no memory. An encoded block keeps every byte.
    std::size_t seen = more && state.replyCharset == Charset::kUtf8 ? Utf8CutWidth(head, head.size()) : head.size();
    std::string_view text = std::string_view(head).substr(0, seen);
    if (blocks.Inside(head)) {
      out.Write(text);
    } else {
      // The macros work on inside text; a line they leave alone keeps its bytes.
      std::string inside = ToInside(text, state.replyCharset, state.standIns);
      std::string expanded = inside;
      if (!IsQuotedLine(inside, settings)) ApplyTextMacros(expanded, settings.textMacros);
      out.Write(expanded == inside ? std::string(text) : ForReply(expanded, state));
    }
    out.Write(std::string_view(head).substr(seen));
    while (more && reader.ReadLineMore(rest, kLongLinePiece, &more)) out.Write(rest);
    out.WriteLine();
  }
  if (reader.error() != files::kOk) RaiseRuntimeError(reader.error());
  reader.Close();
  if (files::ErrorCode error = replacement.Commit(); error != files::kOk) RaiseRuntimeError(error);
  ui.CloseNotice();
  ui.HideCursor();
}

}  // namespace wrf
