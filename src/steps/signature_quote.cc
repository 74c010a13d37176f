// The signature under the reply, the quote header at its top, their link lines, and the question for a missing
// signature.
#include "steps/signature_quote.h"

#include <array>
#include <cstdint>
#include <vector>

#include "base/short_string.h"
#include "base/text_utils.h"
#include "encoding/block_lines.h"
#include "platform/crash.h"
#include "steps/message_rewrite.h"
#include "steps/reply_charset.h"

namespace wrf {
namespace {

// The lines before the marker are kept at this width.
constexpr std::size_t kKeptLineWidth = 90;
constexpr std::size_t kMarkerLines = 3;
// The marker and the one character after it.
constexpr std::size_t kMarkerLength = kQuoteMarker.size() + 1;

// The "~" fields of the marker line, in order, with their widths.
struct QuoteField {
  // A pointer to member, so one table can direct FillMessageInfo to write into whichever
  // MessageInfo it is given.
  std::string MessageInfo::*field;
  std::size_t width;
};
// The order is the format: entry i takes field i + 1 of the marker line, so moving an entry
// changes which fact lands where.
constexpr std::array<QuoteField, 5> kQuoteFields = {{
    {&MessageInfo::fromName, 70},
    {&MessageInfo::toName, 70},
    {&MessageInfo::subject, 70},
    {&MessageInfo::quoteTime, 5},
    {&MessageInfo::quoteDate, 20},
}};

// The prompt lets 74 characters be typed, but the setting keeps the first 70 of them.
constexpr std::size_t kSignatureNameWidth = 70;
constexpr std::size_t kSignatureFieldWidth = 74;

// Only `name` is put in upper case, so `noneName` has to be in upper case already.
bool IsNone(std::string_view name, std::string_view noneName) { return name.empty() || UpperCase(name) == noneName; }

bool IsQuoteMarker(std::string_view line) { return StartsWithUpper(line, kQuoteMarker); }

// The next line (at most `limit` bytes); false at the end. A read error is a run-time error.
bool NextLine(files::TextReader& reader, std::string& line, std::size_t limit = kShortStringMax) {
  // ReadLine gives false both at the end and on a failure. Without the look at error(), a read
  // that breaks off would pass for a short message, and InsertQuoteHeader would commit a truncated
  // copy.
  if (reader.ReadLine(line, limit)) return true;
  if (reader.error() != files::kOk) RaiseRuntimeError(reader.error());
  return false;
}

void CommitOrRaise(files::Replacement& replacement) {
  if (files::ErrorCode error = replacement.Commit(); error != files::kOk) RaiseRuntimeError(error);
}

// The lines of a signature or quote header file, macros expanded, link lines followed, in the message's set.
void WriteDecorationLines(const std::vector<std::string>& lines, const MacroExpander& expandMacros,
                          const Settings& settings, RunState& state, files::TextWriter& out) {
  for (const std::string& line : lines) {
    // Macros are expanded before the link test, so a macro can produce a link line. The lines of
    // the linked file do not come back through this loop, so macros and link lines in them stay
    // plain text.
    std::string expanded = expandMacros(line);
    if (StartsWithUpper(expanded, kLinkPrefix))
      CopyLinkedFile(std::string_view(expanded).substr(kLinkPrefix.size()), settings.charset, state, out);
    else
      out.WriteLine(ForReply(expanded, state));
  }
}

void FillMessageInfo(std::string_view markerLine, MessageInfo& info) {
  // The marker is 9 characters, so 10 are dropped: "WRF-QUOTE:Al~Bo" leaves "Al~Bo". The min keeps
  // substr from throwing when the line is the bare marker.
  std::string_view fields = markerLine.substr(std::min(markerLine.size(), kMarkerLength));
  for (std::size_t i = 0; i < kQuoteFields.size(); ++i) {
    const QuoteField& field = kQuoteFields[i];
    // NthField counts from 1. A field the line lacks comes out empty, and a long one is cut:
    // "09:15:59" becomes "09:15".
    info.*field.field = CutTo(NthField(fields, '~', static_cast<std::uint8_t>(i + 1)), field.width);
  }
}

}  // namespace

void WriteSignature(std::string_view messageFile, const Settings& settings, const RunOptions& options, RunState& state,
                    const MacroExpander& expandMacros, Ui& ui) {
  // Cleared before anything can return or raise, so a value from an earlier call does not survive
  // a skipped signature.
  state.signatureWritten = false;
  if (IsNone(settings.signatureFile, kNoSignatureFile)) return;
  // For the null device the signature file is still read, and reported if it cannot be, but no
  // replacement is begun.
  const bool nullDevice = files::IsNullDevice(messageFile);
  files::Replacement replacement;
  if (!nullDevice) {
    files::ErrorCode error = options.importMode ? replacement.Begin(messageFile, state.messageLineEnd)
                                                : BeginAppending(messageFile, replacement, state.messageLineEnd);
    if (error != files::kOk) RaiseRuntimeError(error);
  }
  std::vector<std::string> signature;
  // The signature is read whole before a line of it is written. The replacement has already begun,
  // so a failure has to abandon it to keep the old message.
  if (ReadInsideLines(settings.signatureFile, settings.charset, state.standIns, signature) != files::kOk) {
    replacement.Abandon();
    ui.ErrorBox("Cannot open signature file! Skipped signature.");
    return;
  }
  if (!nullDevice) {
    WriteDecorationLines(signature, expandMacros, settings, state, replacement.out());
    CommitOrRaise(replacement);
  }
  state.signatureWritten = true;
}

void InsertQuoteHeader(std::string_view messageFile, const Settings& settings, const RunOptions& options,
                       MessageInfo& info, RunState& state, const MacroExpander& expandMacros, Ui& ui) {
  if (options.importMode || IsNone(settings.quoteFile, kNoQuoteFile)) return;
  const std::string name(messageFile);
  files::TextReader message;
  if (message.Open(messageFile) != files::kOk) {
    ui.ErrorBox("Error opening " + name + "!");
    return;
  }
  // Checked before the marker is looked for, so a missing quote file is reported even for a
  // message without a marker. A directory passes here and fails at ReadInsideLines.
  if (!files::Exists(settings.quoteFile)) {
    ui.ErrorBox("Error opening quote file " + settings.quoteFile + "!");
    return;
  }

  std::vector<std::string> kept;
  std::string line;
  bool marked = false;
  BlockLines blocks;  // a marker inside an encoded block is data
  // `marked` is tested before NextLine, so after a hit `line` still holds the marker and the
  // reader stands just behind it.
  for (std::size_t read = 0; read < kMarkerLines && !marked && NextLine(message, line); ++read) {
    marked = !blocks.Inside(line) && IsQuoteMarker(line);
    if (!marked) kept.push_back(CutTo(line, kKeptLineWidth));
  }
  if (!marked) return;
  // The info has to be filled before the header is written, because the macros in the header read
  // it.
  FillMessageInfo(ToInside(line, state.replyCharset, state.standIns), info);

  files::Replacement replacement;
  if (replacement.Begin(messageFile) != files::kOk) {
    ui.ErrorBox("Cannot open temporal file TEMP.WRF!");
    return;
  }
  files::TextWriter& out = replacement.out();
  for (const std::string& keptLine : kept) out.WriteLine(keptLine);
  std::vector<std::string> quote;
  // The kept lines are already in the replacement here; abandoning it drops them and leaves the
  // message as it was.
  if (ReadInsideLines(settings.quoteFile, settings.charset, state.standIns, quote) != files::kOk) {
    replacement.Abandon();
    ui.ErrorBox("Cannot open " + settings.quoteFile + "!");
    return;
  }
  WriteDecorationLines(quote, expandMacros, settings, state, out);
  // The rest of the message comes through whole, however long its lines.
  while (NextLine(message, line, std::string::npos)) {
    // Inside comes first so that it sees each line in order, and it is the same `blocks` that saw
    // the opening lines. A marker line outside a block is dropped.
    if (blocks.Inside(line) || !IsQuoteMarker(line)) out.WriteLine(line);
  }
  CommitOrRaise(replacement);
}

void CopyLinkedFile(std::string_view name, CharsetSetting charset, RunState& state, files::TextWriter& out) {
  if (name.empty()) return;
  std::vector<std::string> lines;
  // A link that cannot be read is skipped without a message, so only its own line is missing from
  // the result.
  if (ReadInsideLines(name, charset, state.standIns, lines) != files::kOk) return;
  for (const std::string& line : lines) out.WriteLine(ForReply(line, state));
}

bool SignatureFileMissing(const Settings& settings) {
  return !IsNone(settings.signatureFile, kNoSignatureFile) && !files::Exists(settings.signatureFile);
}

void AskForSignatureFile(Settings& settings, Ui& ui) {
  if (ui.quiet()) return;
  QuestionSpec question{
      DialogId::kSignatureMissing,
      {"", "  Cannot find signature file!", "   Enter new signature file?", "         [Y]es    [N]o  ?        "},
      "YN",
      /*resetIdle=*/false};
  if (ui.Ask(question) != 'Y') return;
  PromptSpec prompt{DialogId::kSignatureFile};
  prompt.text = CutTo(settings.signatureFile, kSignatureFieldWidth);
  prompt.maxLength = kSignatureFieldWidth;
  prompt.allowed = kFileNameCharacters;
  prompt.upperCase = true;
  prompt.pickerMask = "*.SIG";
  PromptAnswer answer = ui.Prompt(prompt);
  // An entry that was not accepted is ignored, even if text was typed.
  if (answer.accepted) settings.signatureFile = CutTo(answer.text, kSignatureNameWidth);
  ui.HideCursor();
}

}  // namespace wrf
